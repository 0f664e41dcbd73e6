// The exports that meet Merrion: Quillet's records become Merrion's record structs, whose text
// fields point into Quillet's own buffers, and go through Merrion's Set and Get exports.
#include <array>
#include <cstring>

#include "merrion.h"
#include "quillet.h"
#include "records.hpp"

namespace quillet {
namespace {

// Pairs a position, shared by the part's enable string and text slots, with a char* member of a
// Merrion record; bind points that member at part.text[position].
template <class Record>
struct TextField {
  std::uint8_t position;
  char* Record::*member;
};

// The same for byte members, which bind copies from part.byte[position] and fetchFrom copies back.
template <class Record>
struct ByteField {
  std::uint8_t position;
  unsigned char Record::*member;
};

// Which member of a Merrion record each mark position is.
template <class Record>
struct Layout;

// Texts and bytes share one position numbering, and no position appears in both lists: 0-2, 9, 10
// and 12-15 plus 18 are texts, and 3-8, 11, 16 and 17 are bytes. The ports are texts here.
template <>
struct Layout<NetworkSetup> {
  static constexpr TextField<NetworkSetup> texts[] = {
      {0, &NetworkSetup::SystemIP},  {1, &NetworkSetup::SubnetMask}, {2, &NetworkSetup::DefaultGateway},
      {9, &NetworkSetup::TelnetPort}, {10, &NetworkSetup::WebPort},   {12, &NetworkSetup::FtpServerPort},
      {13, &NetworkSetup::Spare13},  {14, &NetworkSetup::Spare14},   {15, &NetworkSetup::Spare15},
      {18, &NetworkSetup::Spare18}};
  static constexpr ByteField<NetworkSetup> bytes[] = {
      {3, &NetworkSetup::BootpEnabled},       {4, &NetworkSetup::SnmpAccessEnabled},
      {5, &NetworkSetup::TelnetAccessEnabled}, {6, &NetworkSetup::WebAccessEnabled},
      {7, &NetworkSetup::Spare7},             {8, &NetworkSetup::Spare8},
      {11, &NetworkSetup::FtpServerAccessEnabled}, {16, &NetworkSetup::Spare16},
      {17, &NetworkSetup::Spare17}};
};

// AutoLogout at 2 and Authentication at 9 are the only non-spare bytes; Date and Time at 7 and 8
// are texts.
template <>
struct Layout<SystemSetup> {
  static constexpr TextField<SystemSetup> texts[] = {
      {0, &SystemSetup::UserName},           {1, &SystemSetup::Password},
      {3, &SystemSetup::TftpRemoteIP},       {4, &SystemSetup::FtpRemoteIP},
      {5, &SystemSetup::FtpRemoteUserName},  {6, &SystemSetup::FtpRemotePassword},
      {7, &SystemSetup::Date},               {8, &SystemSetup::Time},
      {10, &SystemSetup::AuthPhrase},        {11, &SystemSetup::Filename},
      {13, &SystemSetup::Spare13},           {14, &SystemSetup::Spare14}};
  static constexpr ByteField<SystemSetup> bytes[] = {{2, &SystemSetup::AutoLogout},
                                                     {9, &SystemSetup::Authentication},
                                                     {12, &SystemSetup::Spare12},
                                                     {15, &SystemSetup::Spare15}};
};

// Positions restart at 0 in each part: communities 0-3, NMS addresses 4-7 and access types 8-11.
template <>
struct Layout<SnmpAccess> {
  static constexpr TextField<SnmpAccess> texts[] = {
      {0, &SnmpAccess::AccessControl1Community}, {1, &SnmpAccess::AccessControl2Community},
      {2, &SnmpAccess::AccessControl3Community}, {3, &SnmpAccess::AccessControl4Community},
      {4, &SnmpAccess::AccessControl1NMSIP},     {5, &SnmpAccess::AccessControl2NMSIP},
      {6, &SnmpAccess::AccessControl3NMSIP},     {7, &SnmpAccess::AccessControl4NMSIP}};
  static constexpr ByteField<SnmpAccess> bytes[] = {
      {8, &SnmpAccess::AccessControl1AccessType}, {9, &SnmpAccess::AccessControl2AccessType},
      {10, &SnmpAccess::AccessControl3AccessType}, {11, &SnmpAccess::AccessControl4AccessType}};
};

template <>
struct Layout<SnmpTrap> {
  static constexpr TextField<SnmpTrap> texts[] = {
      {0, &SnmpTrap::TrapReceiver1Community}, {1, &SnmpTrap::TrapReceiver2Community},
      {2, &SnmpTrap::TrapReceiver3Community}, {3, &SnmpTrap::TrapReceiver4Community},
      {4, &SnmpTrap::TrapReceiver1NMSIP},     {5, &SnmpTrap::TrapReceiver2NMSIP},
      {6, &SnmpTrap::TrapReceiver3NMSIP},     {7, &SnmpTrap::TrapReceiver4NMSIP}};
  static constexpr ByteField<SnmpTrap> bytes[] = {
      {8, &SnmpTrap::TrapReceiver1Enabled},   {9, &SnmpTrap::TrapReceiver2Enabled},
      {10, &SnmpTrap::TrapReceiver3Enabled},  {11, &SnmpTrap::TrapReceiver4Enabled},
      {12, &SnmpTrap::TrapReceiver1AuthTrap}, {13, &SnmpTrap::TrapReceiver2AuthTrap},
      {14, &SnmpTrap::TrapReceiver3AuthTrap}, {15, &SnmpTrap::TrapReceiver4AuthTrap}};
};

template <>
struct Layout<SnmpMisc> {
  static constexpr TextField<SnmpMisc> texts[] = {
      {0, &SnmpMisc::Contact}, {1, &SnmpMisc::Name}, {2, &SnmpMisc::Location}};
  // A zero-length built-in array is not allowed, so an empty std::array keeps bind's byte loop
  // valid for a record without bytes.
  static constexpr std::array<ByteField<SnmpMisc>, 0> bytes{};
};

template <>
struct Layout<DashwellContact> {
  static constexpr TextField<DashwellContact> texts[] = {
      {0, &DashwellContact::Contact1Name}, {1, &DashwellContact::Contact2Name},
      {2, &DashwellContact::Contact3Name}, {3, &DashwellContact::Contact4Name}};
  static constexpr ByteField<DashwellContact> bytes[] = {
      {4, &DashwellContact::Contact1ZoneTrap}, {5, &DashwellContact::Contact2ZoneTrap},
      {6, &DashwellContact::Contact3ZoneTrap}, {7, &DashwellContact::Contact4ZoneTrap}};
};

template <>
struct Layout<DashwellProbe> {
  // Likewise for probes, which have byte fields only.
  static constexpr std::array<TextField<DashwellProbe>, 0> texts{};
  static constexpr ByteField<DashwellProbe> bytes[] = {
      {0, &DashwellProbe::Probe1HighTempThreshold},      {1, &DashwellProbe::Probe2HighTempThreshold},
      {2, &DashwellProbe::Probe1LowTempThreshold},       {3, &DashwellProbe::Probe2LowTempThreshold},
      {4, &DashwellProbe::Probe1HighHumidityThreshold},  {5, &DashwellProbe::Probe2HighHumidityThreshold},
      {6, &DashwellProbe::Probe1LowHumidityThreshold},   {7, &DashwellProbe::Probe2LowHumidityThreshold},
      {8, &DashwellProbe::Probe1HighTempTrap},           {9, &DashwellProbe::Probe2HighTempTrap},
      {10, &DashwellProbe::Probe1LowTempTrap},           {11, &DashwellProbe::Probe2LowTempTrap},
      {12, &DashwellProbe::Probe1HighHumidityTrap},      {13, &DashwellProbe::Probe2HighHumidityTrap},
      {14, &DashwellProbe::Probe1LowHumidityTrap},       {15, &DashwellProbe::Probe2LowHumidityTrap}};
};

// A Merrion record over one of Quillet's parts: the enable string and the text buffers are
// Quillet's own, the bytes are copies.
template <class Record>
Record bind(PartRecord& part, std::uint8_t instance) {
  // Value-initialized, so every member that no layout lists stays zero or null.
  Record record{};
  record.Instance = instance;
  // Enable and the text members point at the part's own arrays, not at copies; only the bytes are
  // copied, which is why fetchFrom copies back bytes and never texts.
  record.Enable = part.enable;
  for (const auto& field : Layout<Record>::texts) record.*field.member = part.text[field.position];
  for (const auto& field : Layout<Record>::bytes) record.*field.member = part.byte[field.position];
  return record;
}

// Binds the part with the given instance and returns the Merrion Set export's result unchanged.
template <class Record>
int handTo(int (*set)(const Record*), Part part, std::uint8_t instance) {
  Record record = bind<Record>(records().part(part), instance);
  return set(&record);
}

// Asks Merrion for the fields `pattern` marks; the pattern becomes the part's enable string.
template <class Record>
int fetchFrom(int (*get)(Record*), Part part, std::uint8_t instance, const char* pattern) {
  PartRecord& stored = records().part(part);
  // strncpy with the explicit terminator keeps enable zero-terminated even for a pattern longer
  // than kEnableSize - 1; a shorter pattern is zero-padded.
  std::strncpy(stored.enable, pattern, kEnableSize - 1);
  stored.enable[kEnableSize - 1] = '\0';
  // Bound after the copy, so record.Enable carries the new pattern to Merrion.
  Record record = bind<Record>(stored, instance);
  int result = get(&record);
  // Every byte field is written back, marked or not; a byte that Merrion leaves alone returns with
  // the value bind copied in.
  for (const auto& field : Layout<Record>::bytes) stored.byte[field.position] = record.*field.member;
  return result;
}

}  // namespace
}  // namespace quillet

extern "C" {

QUILLET_API int InitZNIKStructures(void) {
  // Merrion's result is ignored; the answer is always 0.
  ZNIKInitialize(0);
  return 0;
}

QUILLET_API int SetAllStructures(void) {
  using quillet::Part;
  // Only the network result is kept. The other seven parts are handed over even when the network
  // record is refused, and their results are dropped.
  int network = quillet::handTo(ZNIKSetNetworkSetup, Part::Network, 0);
  quillet::handTo(ZNIKSetSystemSetup, Part::SystemAdmin, 0);
  // The device manager goes through the same record type and export as the administrator, told
  // apart by instance 1.
  quillet::handTo(ZNIKSetSystemSetup, Part::SystemDevice, 1);
  quillet::handTo(ZNIKSetSnmpAccess, Part::SnmpAccess, 0);
  quillet::handTo(ZNIKSetSnmpTrap, Part::SnmpTrap, 0);
  quillet::handTo(ZNIKSetSnmpMisc, Part::SnmpMisc, 0);
  quillet::handTo(ZNIKSetDashwellContact, Part::DashwellContact, 0);
  quillet::handTo(ZNIKSetDashwellProbe, Part::DashwellProbe, 0);
  // Only a result of exactly 1 from ZNIKSetNetworkSetup gives 1; any other value gives 0.
  return network == 1 ? 1 : 0;
}

QUILLET_API int GetAllStructures(void) {
  using quillet::Part;
  // Each pattern character marks the layout position at its index, and only "X" fields are
  // requested. Here 0-6 and 9-12 are requested, 7 and 8 are "O", and the "E" sits at 13, so 13-18
  // are not requested.
  quillet::fetchFrom(ZNIKGetNetworkSetup, Part::Network, 0, "XXXXXXXOOXXXXE");
  // Twelve "X" marks request positions 0-11, which leaves the spares at 12-15 unrequested.
  quillet::fetchFrom(ZNIKGetSystemSetup, Part::SystemAdmin, 0, "XXXXXXXXXXXXE");
  // The device manager's account has only its name, password and phrase.
  quillet::fetchFrom(ZNIKGetSystemSetup, Part::SystemDevice, 1, "XXOOOOOOOOXOE");
  // The SNMP and Dashwell patterns have one "X" for each position their layout lists: 12, 16, 3, 8
  // and 16.
  quillet::fetchFrom(ZNIKGetSnmpAccess, Part::SnmpAccess, 0, "XXXXXXXXXXXXE");
  quillet::fetchFrom(ZNIKGetSnmpTrap, Part::SnmpTrap, 0, "XXXXXXXXXXXXXXXXE");
  quillet::fetchFrom(ZNIKGetSnmpMisc, Part::SnmpMisc, 0, "XXXE");
  quillet::fetchFrom(ZNIKGetDashwellContact, Part::DashwellContact, 0, "XXXXXXXXE");
  quillet::fetchFrom(ZNIKGetDashwellProbe, Part::DashwellProbe, 0, "XXXXXXXXXXXXXXXXE");
  // The Get results are ignored; always 0.
  return 0;
}

}  // extern "C"
