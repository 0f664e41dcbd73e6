// Reads single fields and stored field-enable strings out of Merrion's structure memory through its
// exports, one field per request, so a test names every field by its struct member.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "merrion.h"

namespace quillet_test {

template <class Record>
struct MerrionApi;

#define QUILLET_TEST_API(Record, Get, Enable, Marks)         \
  template <>                                               \
  struct MerrionApi<Record> {                               \
    static constexpr const char* name = #Record;            \
    static constexpr int marks = Marks;                     \
    static int get(Record* r) { return Get(r); }            \
    static int enable(Record* r) { return Enable(r); }      \
  };
QUILLET_TEST_API(NetworkSetup, ZNIKGetNetworkSetup, ZNIKGetNetworkEnable, 19)
QUILLET_TEST_API(SystemSetup, ZNIKGetSystemSetup, ZNIKGetSystemEnable, 16)
QUILLET_TEST_API(SnmpAccess, ZNIKGetSnmpAccess, ZNIKGetSnmpAccessEnable, 12)
QUILLET_TEST_API(SnmpTrap, ZNIKGetSnmpTrap, ZNIKGetSnmpTrapEnable, 16)
QUILLET_TEST_API(SnmpMisc, ZNIKGetSnmpMisc, ZNIKGetSnmpMiscEnable, 3)
QUILLET_TEST_API(DashwellContact, ZNIKGetDashwellContact, ZNIKGetDashwellContactEnable, 8)
QUILLET_TEST_API(DashwellProbe, ZNIKGetDashwellProbe, ZNIKGetDashwellProbeEnable, 16)
#undef QUILLET_TEST_API

// The stored field-enable string of one instance of a record.
template <class Record>
std::string storedEnable(std::uint8_t instance) {
  char buffer[256] = {};
  Record record{};
  record.Instance = instance;
  record.Enable = buffer;
  MerrionApi<Record>::enable(&record);
  return buffer;
}

inline std::string onlyMark(int position, int marks) {
  std::string pattern(static_cast<std::size_t>(marks), 'O');
  pattern[static_cast<std::size_t>(position)] = 'X';
  return pattern + "E";
}

// The stored value of one field, asked for alone.
template <class Record>
std::string storedValue(char* Record::*member, int position, std::uint8_t instance) {
  std::string pattern = onlyMark(position, MerrionApi<Record>::marks);
  char buffer[256] = {};
  Record record{};
  record.Instance = instance;
  record.Enable = pattern.data();
  record.*member = buffer;
  MerrionApi<Record>::get(&record);
  return buffer;
}

template <class Record>
std::string storedValue(unsigned char Record::*member, int position, std::uint8_t instance) {
  std::string pattern = onlyMark(position, MerrionApi<Record>::marks);
  Record record{};
  record.Instance = instance;
  record.Enable = pattern.data();
  record.*member = 0xEE;
  MerrionApi<Record>::get(&record);
  return std::to_string(record.*member);
}

// One field of Merrion's store: which record, mark position and instance, and how to read it.
struct StoredField {
  std::string record;
  int position;
  std::uint8_t instance;
  std::function<std::string()> value;
};

template <class Record, class Member>
StoredField field(Member Record::*member, int position, std::uint8_t instance = 0) {
  return {MerrionApi<Record>::name, position, instance,
          [=] { return storedValue<Record>(member, position, instance); }};
}

// The stored strings of every record instance that Quillet hands over, by "record/instance".
inline std::vector<std::pair<std::string, std::string>> storedEnables() {
  return {{"NetworkSetup/0", storedEnable<NetworkSetup>(0)},
          {"SystemSetup/0", storedEnable<SystemSetup>(0)},
          {"SystemSetup/1", storedEnable<SystemSetup>(1)},
          {"SnmpAccess/0", storedEnable<SnmpAccess>(0)},
          {"SnmpTrap/0", storedEnable<SnmpTrap>(0)},
          {"SnmpMisc/0", storedEnable<SnmpMisc>(0)},
          {"DashwellContact/0", storedEnable<DashwellContact>(0)},
          {"DashwellProbe/0", storedEnable<DashwellProbe>(0)}};
}

}  // namespace quillet_test
