/*
 * Describes each wizard record as a table of field descriptors that pairs its members with the
 * matching members of the library record of the same name, and uses those tables to give text
 * members their buffers. AllocateStructureMemory picks records by subpacket name or number and
 * fills their texts. SetSubpacketEnables builds each record's field-enable string from four list
 * boxes through per-record mark tables. SetManufactureSettings sends an emptied manufacture record
 * through CallWithRecord. The System subpacket and the enable builder both copy the System Enable
 * text into AdministratorEnable, so that copy follows whichever of them ran last.
 */
#include "records/records.h"

#include <algorithm>
#include <functional>

#include "app/binding.h"
#include "records/conversions.h"
#include "tessary/forms.h"

namespace tessary::wizard {

namespace {

// Each field is named once, so the wizard member and the library member cannot drift apart.
#define TEXT(field) FieldDescriptor<W, C>{.text = &W::field, .library_text = &C::field}
// Each expansion refers to W and C, so it only compiles inside a namespace that defines both
// aliases, as every table namespace below does.
#define BYTE(field) FieldDescriptor<W, C>{.byte = &W::field, .library_byte = &C::field}

namespace manufacture {
using W = ManufactureSetup;
using C = ::ManufactureSetup;
// AllocateTexts walks this table, so a text member left out of it keeps its old value after
// allocation.
constexpr FieldDescriptor<W, C> kFields[] = {
    BYTE(Instance), TEXT(Enable), TEXT(Text0),  TEXT(Text1),  TEXT(Text2),
    TEXT(Text3),    TEXT(Text4),  BYTE(Value5), BYTE(Value6), TEXT(VersionText)};
}  // namespace manufacture

namespace network {
using W = NetworkSetup;
using C = ::NetworkSetup;
constexpr FieldDescriptor<W, C> kFields[] = {
    BYTE(Instance),          TEXT(Enable),
    TEXT(SystemIP),          TEXT(SubnetMask),
    TEXT(DefaultGateway),    BYTE(BootpEnabled),
    BYTE(SnmpAccessEnabled), BYTE(TelnetAccessEnabled),
    BYTE(WebAccessEnabled),  BYTE(Spare7),
    BYTE(Spare8),            TEXT(TelnetPort),
    TEXT(WebPort),           BYTE(FtpServerAccessEnabled),
    TEXT(FtpServerPort),     TEXT(Spare13),
    TEXT(Spare14),           TEXT(Spare15),
    BYTE(Spare16),           BYTE(Spare17),
    TEXT(Spare18)};
}  // namespace network

namespace system_setup {
using W = SystemSetup;
using C = ::SystemSetup;
constexpr FieldDescriptor<W, C> kFields[] = {
    BYTE(Instance),          TEXT(Enable),      TEXT(UserName),          TEXT(Password),
    BYTE(AutoLogout),        TEXT(TftpRemoteIP), TEXT(FtpRemoteIP),      TEXT(FtpRemoteUserName),
    TEXT(FtpRemotePassword), TEXT(Date),        TEXT(Time),              BYTE(UsePcClock),
    BYTE(Authentication),    TEXT(AuthPhrase),  TEXT(Filename),          BYTE(Spare12),
    TEXT(Spare13),           TEXT(Spare14),     BYTE(Spare15)};
}  // namespace system_setup

namespace snmp_access {
using W = SnmpAccess;
using C = ::SnmpAccess;
constexpr FieldDescriptor<W, C> kFields[] = {
    BYTE(Instance),
    TEXT(Enable),
    TEXT(AccessControl1Community),
    TEXT(AccessControl2Community),
    TEXT(AccessControl3Community),
    TEXT(AccessControl4Community),
    TEXT(AccessControl1NMSIP),
    TEXT(AccessControl2NMSIP),
    TEXT(AccessControl3NMSIP),
    TEXT(AccessControl4NMSIP),
    BYTE(AccessControl1AccessType),
    BYTE(AccessControl2AccessType),
    BYTE(AccessControl3AccessType),
    BYTE(AccessControl4AccessType)};
}  // namespace snmp_access

namespace snmp_trap {
using W = SnmpTrap;
using C = ::SnmpTrap;
constexpr FieldDescriptor<W, C> kFields[] = {
    BYTE(Instance),
    TEXT(Enable),
    TEXT(TrapReceiver1Community),
    TEXT(TrapReceiver2Community),
    TEXT(TrapReceiver3Community),
    TEXT(TrapReceiver4Community),
    TEXT(TrapReceiver1NMSIP),
    TEXT(TrapReceiver2NMSIP),
    TEXT(TrapReceiver3NMSIP),
    TEXT(TrapReceiver4NMSIP),
    BYTE(TrapReceiver1Enabled),
    BYTE(TrapReceiver2Enabled),
    BYTE(TrapReceiver3Enabled),
    BYTE(TrapReceiver4Enabled),
    BYTE(TrapReceiver1AuthTrap),
    BYTE(TrapReceiver2AuthTrap),
    BYTE(TrapReceiver3AuthTrap),
    BYTE(TrapReceiver4AuthTrap)};
}  // namespace snmp_trap

namespace snmp_misc {
using W = SnmpMisc;
using C = ::SnmpMisc;
constexpr FieldDescriptor<W, C> kFields[] = {BYTE(Instance), TEXT(Enable), TEXT(Contact), TEXT(Name),
                                             TEXT(Location)};
}  // namespace snmp_misc

namespace dashwell_contact {
using W = DashwellContact;
using C = ::DashwellContact;
constexpr FieldDescriptor<W, C> kFields[] = {
    BYTE(Instance),         TEXT(Enable),           TEXT(Contact1Name),     TEXT(Contact2Name),
    TEXT(Contact3Name),     TEXT(Contact4Name),     BYTE(Contact1ZoneTrap), BYTE(Contact2ZoneTrap),
    BYTE(Contact3ZoneTrap), BYTE(Contact4ZoneTrap)};
}  // namespace dashwell_contact

namespace dashwell_probe {
using W = DashwellProbe;
using C = ::DashwellProbe;
constexpr FieldDescriptor<W, C> kFields[] = {
    BYTE(Instance),
    TEXT(Enable),
    BYTE(Probe1HighTempThreshold),
    BYTE(Probe2HighTempThreshold),
    BYTE(Probe1LowTempThreshold),
    BYTE(Probe2LowTempThreshold),
    BYTE(Probe1HighHumidityThreshold),
    BYTE(Probe2HighHumidityThreshold),
    BYTE(Probe1LowHumidityThreshold),
    BYTE(Probe2LowHumidityThreshold),
    BYTE(Probe1HighTempTrap),
    BYTE(Probe2HighTempTrap),
    BYTE(Probe1LowTempTrap),
    BYTE(Probe2LowTempTrap),
    BYTE(Probe1HighHumidityTrap),
    BYTE(Probe2HighHumidityTrap),
    BYTE(Probe1LowHumidityTrap),
    BYTE(Probe2LowHumidityTrap)};
}  // namespace dashwell_probe

#undef TEXT
#undef BYTE

// Every text member of the record, Enable included, becomes 256 NUL characters.
template <class W>
void AllocateTexts(W& record) {
  // Byte descriptors leave text unset, so they are skipped and Instance and the other byte members
  // keep their values.
  for (const auto& f : RecordTraits<W>::Fields())
    if (f.text) record.*f.text = std::string(kTextBufferSize, '\0');
}

// A subpacket is chosen by either its name or its number text, and the match is exact.
struct SubpacketName {
  const char* name;
  const char* number;
  void (*allocate)(Records&);
};

// In the order "all" walks them.
constexpr SubpacketName kSubpacketNames[] = {
    {"Manufacture", "0", [](Records& r) { AllocateTexts(r.ManufactureRecord); }},
    {"Network", "1", [](Records& r) { AllocateTexts(r.NetworkRecord); }},
    {"Snmp", "2",
     [](Records& r) {
       // The Snmp subpacket covers three records, so one name gives three records their buffers.
       AllocateTexts(r.SnmpAccessRecord);
       AllocateTexts(r.SnmpTrapRecord);
       AllocateTexts(r.SnmpMiscRecord);
     }},
    {"Dashwell", "3",
     [](Records& r) {
       AllocateTexts(r.DashwellContactRecord);
       AllocateTexts(r.DashwellProbeRecord);
     }},
    {"System", "4",
     [](Records& r) {
       AllocateTexts(r.SystemRecord);
       // The copy is taken after allocation, so AdministratorEnable also becomes the NUL-filled
       // buffer.
       r.AdministratorEnable = r.SystemRecord.Enable;
     }},
};
// Five subpackets, numbered 0 to 4; "all" walks this many numbers.
constexpr int kAllSubpackets = static_cast<int>(std::size(kSubpacketNames));

// Where a mark of a field-enable string comes from: an item of one of the four lists, or a field
// the wizard never carries.
enum class List { kNetwork, kSystem, kSnmp, kDashwell, kNever };
// item is an index into the list named by list; it is ignored for kNever.
struct Mark {
  List list;
  int item;
};
constexpr Mark N(int item) { return {List::kNetwork, item}; }
constexpr Mark Y(int item) { return {List::kSystem, item}; }
constexpr Mark S(int item) { return {List::kSnmp, item}; }
constexpr Mark D(int item) { return {List::kDashwell, item}; }
// Selected returns kFalse for this mark, so its position always shows "O" and never "X".
constexpr Mark kNeverMarked{List::kNever, 0};

// Marks in field order, one per mark position.
constexpr Mark kNetworkMarks[] = {N(0),  N(1),  N(2),         N(3),         S(0), N(10), N(12),
                                  kNeverMarked, kNeverMarked, N(11), N(13), N(8), N(9)};
// Access marks are grouped by field: position row for the community, 4+row for the NMS address,
// 8+row for the access type. For example, S(4) is row 2's community at position 1.
constexpr Mark kSnmpAccessMarks[] = {S(1), S(4), S(7), S(10), S(2), S(5), S(8), S(11),
                                     S(3), S(6), S(9), S(12)};
// Items 15, 19, 23, 27 select trap generation (TrapReceiverNEnabled), items 16, 20, 24, 28 the
// authentication traps (TrapReceiverNAuthTrap).
constexpr Mark kSnmpTrapMarks[] = {S(13), S(17), S(21), S(25), S(14), S(18), S(22), S(26),
                                   S(15), S(19), S(23), S(27), S(16), S(20), S(24), S(28)};
// Misc positions follow the record's order Contact, Name, Location, so they come from system items
// 9, 8 and 10 in that order.
constexpr Mark kSnmpMiscMarks[] = {Y(9), Y(8), Y(10)};
constexpr Mark kDashwellContactMarks[] = {D(0), D(2), D(4), D(6), D(1), D(3), D(5), D(7)};
// Even positions come from probe 1 and odd positions from probe 2, following the record's order.
// For example, D(16), Probe 2's high temperature threshold, is at position 1.
constexpr Mark kDashwellProbeMarks[] = {D(8), D(16), D(10), D(18), D(12), D(20), D(14), D(22),
                                        D(9), D(17), D(11), D(19), D(13), D(21), D(15), D(23)};
// The administrator instance; the device-manager items (lstSystem 5, 6, 7) are read elsewhere.
constexpr Mark kSystemMarks[] = {Y(2),  Y(3),  Y(0), N(4), N(5), N(6),
                                 N(7),  Y(11), Y(12), Y(1), Y(4), Y(13)};

// target returns a reference, so assigning to its result replaces the member in the record.
struct EnableString {
  std::string& (*target)(Records&);
  std::span<const Mark> marks;
};

// System is built last. Its finished string is then copied into AdministratorEnable.
constexpr EnableString kEnableStrings[] = {
    {[](Records& r) -> std::string& { return r.NetworkRecord.Enable; }, kNetworkMarks},
    {[](Records& r) -> std::string& { return r.SnmpAccessRecord.Enable; }, kSnmpAccessMarks},
    {[](Records& r) -> std::string& { return r.SnmpTrapRecord.Enable; }, kSnmpTrapMarks},
    {[](Records& r) -> std::string& { return r.SnmpMiscRecord.Enable; }, kSnmpMiscMarks},
    {[](Records& r) -> std::string& { return r.DashwellContactRecord.Enable; }, kDashwellContactMarks},
    {[](Records& r) -> std::string& { return r.DashwellProbeRecord.Enable; }, kDashwellProbeMarks},
    {[](Records& r) -> std::string& { return r.SystemRecord.Enable; }, kSystemMarks},
};

// The manufacture record is never carried: eight "E" for the selection, nine to empty the store.
constexpr const char* kManufactureUnselected = "EEEEEEEE";
// The emptied store uses one more "E" than the selection string.
constexpr const char* kManufactureEmpty = "EEEEEEEEE";

}  // namespace

// Record names both the wizard type and the global library type ::Record, so each wizard record
// pairs with the library type of the same name.
#define TESSARY_RECORD_FIELDS(Record, table)                                       \
  std::span<const FieldDescriptor<Record, ::Record>> RecordTraits<Record>::Fields() { \
    return table::kFields;                                                         \
  }
TESSARY_RECORD_FIELDS(ManufactureSetup, manufacture)
TESSARY_RECORD_FIELDS(NetworkSetup, network)
TESSARY_RECORD_FIELDS(SystemSetup, system_setup)
TESSARY_RECORD_FIELDS(SnmpAccess, snmp_access)
TESSARY_RECORD_FIELDS(SnmpTrap, snmp_trap)
TESSARY_RECORD_FIELDS(SnmpMisc, snmp_misc)
TESSARY_RECORD_FIELDS(DashwellContact, dashwell_contact)
TESSARY_RECORD_FIELDS(DashwellProbe, dashwell_probe)
#undef TESSARY_RECORD_FIELDS

int AllocateStructureMemory(Records& records, std::string& subpacketName) {
  // A single name is handled in one pass.
  int count = 1;
  if (subpacketName == "all") {
    count = kAllSubpackets;
    // "all" restarts from number "0" and lets the loop step through the number names.
    subpacketName = "0";
  }
  for (int handled = 0; handled < count; ++handled) {
    for (const SubpacketName& s : kSubpacketNames) {
      // A name that matches no entry allocates nothing and reports no error; the function still
      // returns 0.
      if (subpacketName == s.name || subpacketName == s.number) s.allocate(records);
    }
    // The name is rewritten after every pass, so a single name leaves "1". For "all" the passes go
    // from "0" to "4" and leave "5".
    subpacketName = std::to_string(handled + 1);
  }
  return 0;
}

int SetSubpacketEnables(Records& records, const forms::ListBox& lstNetwork, const forms::ListBox& lstSystem,
                        const forms::ListBox& lstSnmp, const forms::ListBox& lstDashwell) {
  // Only kTrue or kFalse comes back, so FlagToMark always yields "X" or "O" and never the empty
  // text.
  auto selected = [&](const Mark& mark) -> Boolean {
    switch (mark.list) {
      case List::kNetwork: return lstNetwork.Selected(mark.item) ? kTrue : kFalse;
      case List::kSystem: return lstSystem.Selected(mark.item) ? kTrue : kFalse;
      case List::kSnmp: return lstSnmp.Selected(mark.item) ? kTrue : kFalse;
      case List::kDashwell: return lstDashwell.Selected(mark.item) ? kTrue : kFalse;
      case List::kNever: break;
    }
    return kFalse;
  };

  // Manufacture gets eight "E" whatever is selected in the lists.
  records.ManufactureRecord.Enable = kManufactureUnselected;
  for (const EnableString& e : kEnableStrings) {
    std::string enable;
    for (const Mark& mark : e.marks) enable += FlagToMark(selected(mark));
    enable += "E";
    // A string that carries nothing becomes an empty record of the same length.
    if (enable.find('X') == std::string::npos) enable.assign(enable.size(), 'E');
    e.target(records) = std::move(enable);
  }
  // The copy follows the System string just built, so AdministratorEnable matches it.
  records.AdministratorEnable = records.SystemRecord.Enable;
  return 0;
}

int SetManufactureSettings(Records& records) {
  records.ManufactureRecord.Instance = 0;
  records.ManufactureRecord.Enable = kManufactureEmpty;
  // The record is sent with Instance 0 and an Enable of nine "E".
  int result = CallWithRecord(records.ManufactureRecord, MERRION(ZNIKSetManufactureSetup));
  // Only a result of exactly 1 is passed on; any other result becomes 0.
  return result == 1 ? 1 : 0;
}

}  // namespace tessary::wizard
