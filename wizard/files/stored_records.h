// For tests: Merrion's structure memory read back through its exports, record by record, so that
// two states of the memory can be compared field for field.
#pragma once

#include <string>
#include <type_traits>

#include "app/binding.h"
#include "records/records.h"

namespace tessary::wizard::testing {

// Members that stand for a mark of the field-enable string (not Instance, Enable, or the system
// record's PC-clock switch, which has no field id), in mark order.
template <class W, class Visit>
void ForEachMarkedMember(Visit visit) {
  size_t mark = 0;
  for (const auto& field : RecordTraits<W>::Fields()) {
    if (field.text == &W::Enable || field.byte == &W::Instance) continue;
    if constexpr (std::is_same_v<W, SystemSetup>) {
      if (field.byte == &SystemSetup::UsePcClock) continue;
    }
    visit(mark++, field);
  }
}

template <class W>
size_t MarkCount() {
  size_t count = 0;
  ForEachMarkedMember<W>([&](size_t, const auto&) { ++count; });
  return count;
}

// The instance read from Merrion: with its stored marks and the fields they mark, or (every_field)
// every field with all marks set.
template <class W, class EnableFn, class GetFn>
W ReadRecord(unsigned char instance, bool every_field, EnableFn enable, GetFn get) {
  W record;
  record.Instance = instance;
  if (every_field) {
    record.Enable = std::string(MarkCount<W>(), 'X') + "E";
  } else {
    CallWithRecord(record, enable);
  }
  W filled;
  filled.Instance = instance;
  filled.Enable = record.Enable;
  CallWithRecord(filled, get);
  return filled;
}

// A copy that keeps only the fields `enable` marks "X", with `enable` as its marks.
template <class W>
W Masked(const W& full, const std::string& enable) {
  W kept;
  kept.Instance = full.Instance;
  kept.Enable = enable;
  ForEachMarkedMember<W>([&](size_t mark, const auto& field) {
    if (mark >= enable.size() || enable[mark] != 'X') return;
    if (field.text) {
      kept.*field.text = full.*field.text;
    } else {
      kept.*field.byte = full.*field.byte;
    }
  });
  return kept;
}

// The record as one line: its marks, then every member in order.
template <class W>
std::string Describe(const W& record) {
  std::string text = record.Enable;
  for (const auto& field : RecordTraits<W>::Fields()) {
    if (field.text == &W::Enable || field.byte == &W::Instance) continue;
    text += '|';
    text += field.text ? record.*field.text : std::to_string(record.*field.byte);
  }
  return text;
}

// Every record instance that a configuration file fills.
struct Configuration {
  NetworkSetup network;
  SystemSetup administrator, device_manager;
  SnmpAccess access;
  SnmpTrap traps;
  SnmpMisc misc;
  DashwellContact contacts;
  DashwellProbe probes;

  template <class Fn>
  void Each(Fn fn) {
    fn("network", network);
    fn("administrator", administrator);
    fn("device manager", device_manager);
    fn("snmp access", access);
    fn("snmp traps", traps);
    fn("snmp misc", misc);
    fn("contacts", contacts);
    fn("probes", probes);
  }
};

inline Configuration ReadConfiguration(bool every_field) {
  Configuration c;
  c.network = ReadRecord<NetworkSetup>(0, every_field, MERRION(ZNIKGetNetworkEnable), MERRION(ZNIKGetNetworkSetup));
  c.administrator = ReadRecord<SystemSetup>(0, every_field, MERRION(ZNIKGetSystemEnable), MERRION(ZNIKGetSystemSetup));
  c.device_manager = ReadRecord<SystemSetup>(1, every_field, MERRION(ZNIKGetSystemEnable), MERRION(ZNIKGetSystemSetup));
  c.access = ReadRecord<SnmpAccess>(0, every_field, MERRION(ZNIKGetSnmpAccessEnable), MERRION(ZNIKGetSnmpAccess));
  c.traps = ReadRecord<SnmpTrap>(0, every_field, MERRION(ZNIKGetSnmpTrapEnable), MERRION(ZNIKGetSnmpTrap));
  c.misc = ReadRecord<SnmpMisc>(0, every_field, MERRION(ZNIKGetSnmpMiscEnable), MERRION(ZNIKGetSnmpMisc));
  c.contacts = ReadRecord<DashwellContact>(0, every_field, MERRION(ZNIKGetDashwellContactEnable),
                                           MERRION(ZNIKGetDashwellContact));
  c.probes = ReadRecord<DashwellProbe>(0, every_field, MERRION(ZNIKGetDashwellProbeEnable),
                                       MERRION(ZNIKGetDashwellProbe));
  return c;
}

// What Merrion stores now: every record with its stored marks and the fields they mark.
inline Configuration StoredConfiguration() { return ReadConfiguration(false); }

inline std::string Describe(Configuration c) {
  std::string text;
  c.Each([&](const char* name, const auto& record) { text += std::string(name) + ": " + Describe(record) + "\n"; });
  return text;
}

// `full` cut down to the fields that `marks` carries.
inline Configuration Masked(Configuration full, Configuration marks) {
  std::string enables[8];
  int i = 0;
  marks.Each([&](const char*, const auto& record) { enables[i++] = record.Enable; });
  i = 0;
  full.Each([&](const char*, auto& record) { record = Masked(record, enables[i++]); });
  return full;
}

// Number of "X" marks in the stored strings.
inline size_t StoredMarks() {
  size_t marks = 0;
  StoredConfiguration().Each([&](const char*, const auto& record) {
    for (char c : record.Enable) marks += c == 'X' ? 1 : 0;
  });
  return marks;
}

}  // namespace tessary::wizard::testing
