// The focus handlers of the settings fields: GotFocus keeps the value a field holds, LostFocus checks
// the new one, puts the old one back when it is refused and marks the settings unsaved when a valid
// value differs. The boxes that feed a record or a file also take only what a record can carry.
#include <set>
#include <string>

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "records/conversions.h"
#include "validation/field_controls.h"
#include "validation/value_checks.h"

namespace tessary::wizard {

namespace {

// Where a field keeps its old value: a text (a record's field or a string of its own), the
// auto-logout code of the system record, or a threshold byte of the probe record.
enum class Slot { kText, kLogout, kThreshold };
using TextSlot = std::string& (*)(ConfigForm&);
using ByteSlot = unsigned char& (*)(ConfigForm&);

struct FocusField {
  const char* name;
  int index;
  int row;  // field-table row: label, default and check kind
  Slot slot;
  TextSlot text = nullptr;
  ByteSlot byte = nullptr;
};

#define RECORD(member) Slot::kText, [](ConfigForm& f) -> std::string& { return f.records.member; }
#define OWN(member) Slot::kText, [](ConfigForm& f) -> std::string& { return f.validation.member; }
#define PROBE(member) \
  Slot::kThreshold, nullptr, [](ConfigForm& f) -> unsigned char& { return f.records.DashwellProbeRecord.member; }

const FocusField kFocusFields[] = {
    {"IPText", kSingle, 0, RECORD(NetworkRecord.SystemIP)},
    {"MaskText", kSingle, 1, RECORD(NetworkRecord.SubnetMask)},
    {"GatewayText", kSingle, 2, RECORD(NetworkRecord.DefaultGateway)},
    {"accnText", 1, 30, RECORD(SnmpAccessRecord.AccessControl1Community)},
    {"acnmsText", 1, 31, RECORD(SnmpAccessRecord.AccessControl1NMSIP)},
    {"accnText", 2, 33, RECORD(SnmpAccessRecord.AccessControl2Community)},
    {"acnmsText", 2, 34, RECORD(SnmpAccessRecord.AccessControl2NMSIP)},
    {"accnText", 3, 36, RECORD(SnmpAccessRecord.AccessControl3Community)},
    {"acnmsText", 3, 37, RECORD(SnmpAccessRecord.AccessControl3NMSIP)},
    {"accnText", 4, 39, RECORD(SnmpAccessRecord.AccessControl4Community)},
    {"acnmsText", 4, 40, RECORD(SnmpAccessRecord.AccessControl4NMSIP)},
    {"tr1cnText", kSingle, 42, RECORD(SnmpTrapRecord.TrapReceiver1Community)},
    {"tr1nmsText", kSingle, 43, RECORD(SnmpTrapRecord.TrapReceiver1NMSIP)},
    {"tr2cnText", kSingle, 46, RECORD(SnmpTrapRecord.TrapReceiver2Community)},
    {"tr2nmsText", kSingle, 47, RECORD(SnmpTrapRecord.TrapReceiver2NMSIP)},
    {"tr3cnText", kSingle, 50, RECORD(SnmpTrapRecord.TrapReceiver3Community)},
    {"tr3nmsText", kSingle, 51, RECORD(SnmpTrapRecord.TrapReceiver3NMSIP)},
    {"tr4cnText", kSingle, 54, RECORD(SnmpTrapRecord.TrapReceiver4Community)},
    {"tr4nmsText", kSingle, 55, RECORD(SnmpTrapRecord.TrapReceiver4NMSIP)},
    {"sysNameText", kSingle, 22, RECORD(SnmpMiscRecord.Name)},
    {"sysConText", kSingle, 23, RECORD(SnmpMiscRecord.Contact)},
    {"sysLocText", kSingle, 24, RECORD(SnmpMiscRecord.Location)},
    {"FullDate", kSingle, 26, RECORD(SystemRecord.Date)},
    {"SysTime", kSingle, 27, RECORD(SystemRecord.Time)},
    {"LogoutTime", kSingle, 14, Slot::kLogout},
    {"AdminUsername", kSingle, 16, OWN(OldAdminUsername)},
    {"AdminPassword", kSingle, 17, OWN(OldAdminPassword)},
    {"txtMD5Auth", 0, 18, OWN(OldAdminPhrase)},
    {"UserUsername", kSingle, 19, OWN(OldUserUsername)},
    {"UserPassword", kSingle, 20, OWN(OldUserPassword)},
    {"txtMD5Auth", 1, 21, OWN(OldUserPhrase)},
    {"ContactName", 1, 58, RECORD(DashwellContactRecord.Contact1Name)},
    {"ContactName", 2, 60, RECORD(DashwellContactRecord.Contact2Name)},
    {"ContactName", 3, 62, RECORD(DashwellContactRecord.Contact3Name)},
    {"ContactName", 4, 64, RECORD(DashwellContactRecord.Contact4Name)},
    {"Probe1HiTmpVal", kSingle, 66, PROBE(Probe1HighTempThreshold)},
    {"Probe1LoTmpVal", kSingle, 68, PROBE(Probe1LowTempThreshold)},
    {"Probe1HiHumVal", kSingle, 70, PROBE(Probe1HighHumidityThreshold)},
    {"Probe1LoHumVal", kSingle, 72, PROBE(Probe1LowHumidityThreshold)},
    {"Probe2HiTmpVal", kSingle, 74, PROBE(Probe2HighTempThreshold)},
    {"Probe2LoTmpVal", kSingle, 76, PROBE(Probe2LowTempThreshold)},
    {"Probe2HiHumVal", kSingle, 78, PROBE(Probe2HighHumidityThreshold)},
    {"Probe2LoHumVal", kSingle, 80, PROBE(Probe2LowHumidityThreshold)},
    {"Filename", kSingle, 28, RECORD(SystemRecord.Filename)},
    {"TelnetPortText", kSingle, 11, RECORD(NetworkRecord.TelnetPort)},
    {"HttpPort", kSingle, 13, RECORD(NetworkRecord.WebPort)},
    {"TftpAddress", kSingle, 4, RECORD(SystemRecord.TftpRemoteIP)},
    {"FtpAddress", kSingle, 5, RECORD(SystemRecord.FtpRemoteIP)},
    {"FtpUsername", kSingle, 6, RECORD(SystemRecord.FtpRemoteUserName)},
    {"FtpPassword", kSingle, 7, RECORD(SystemRecord.FtpRemotePassword)},
    {"FtpServerPort", kSingle, 9, RECORD(NetworkRecord.FtpServerPort)},
    {"sendUsername", 1, 6, OWN(OldSendUsername)},
    {"sendPassword", 1, 7, OWN(OldSendPassword)},
    {"sendPort", 1, 9, OWN(OldSendPort)},
};

#undef RECORD
#undef OWN
#undef PROBE

// Text boxes without a focus handler that also feed a record or a file: the transfer page's address
// box, the BOOTP page's addresses and the card descriptions written to the response log.
struct BoxRef {
  const char* name;
  int index;
};
constexpr BoxRef kOtherRecordBoxes[] = {
    {"sendIp", kSingle},     {"BootpTCPIP", 0},  {"BootpTCPIP", 1},  {"BootpTCPIP", 2},
    {"Description", 0},      {"Description", 1}, {"Description", 2},
};

const FocusField* FindField(const std::string& name, int index) {
  for (const FocusField& field : kFocusFields)
    if (name == field.name && index == field.index) return &field;
  return nullptr;
}

void SetFieldText(ConfigForm& f, const FocusField& field, std::string text) {
  if (field.slot == Slot::kText) f.Get<forms::TextBox>(field.name, field.index).SetText(std::move(text));
  else f.Get<forms::ComboBox>(field.name, field.index).SetText(std::move(text));
}

void FieldGotFocus(ConfigForm& f, const FocusField& field) {
  std::string text = FieldText(f, field.name, field.index);
  switch (field.slot) {
    case Slot::kText:
      field.text(f) = text;
      break;
    case Slot::kLogout:
      f.records.SystemRecord.AutoLogout = LogoutWordToCode(text);
      break;
    case Slot::kThreshold:
      // Only a whole number that fits the byte replaces it; any other text leaves it as it was.
      if (AllDigits(text) && DigitsValue(text) <= 255) field.byte(f) = static_cast<unsigned char>(DigitsValue(text));
      break;
  }
}

void FieldLostFocus(ConfigForm& f, const FocusField& field) {
  const ErrorInfo& row = f.ErrInfo[field.row];
  std::string value = FieldText(f, field.name, field.index);
  bool refused = Check_Error(f, row.Kind, value, true, false, row.Label, row.Default, 0) == 1;
  // The date and time checks wrote their normalised form into the box: compare what it shows now.
  std::string now = FieldText(f, field.name, field.index);
  bool changed = false;
  switch (field.slot) {
    case Slot::kText: {
      const std::string& old = field.text(f);
      if (refused) SetFieldText(f, field, old);
      else changed = now != old;
      break;
    }
    case Slot::kLogout: {
      std::string old = LogoutCodeToWord(f.records.SystemRecord.AutoLogout);
      if (refused) SetFieldText(f, field, old);
      else changed = now != old;
      break;
    }
    case Slot::kThreshold: {
      unsigned char old = field.byte(f);
      if (refused) SetFieldText(f, field, std::to_string(old));
      else changed = DigitsValue(now) != old;
      break;
    }
  }
  if (changed) f.state.SettingsSaved = false;
}

void SendFieldGotFocus(ConfigForm& f, const char* name) {
  // The transfer page's boxes are one-element arrays: whatever the index, element 1 is meant.
  if (const FocusField* field = FindField(name, 1)) FieldGotFocus(f, *field);
}

// Length and characters of a box that feeds a record. Arrays get their key filter as a whole, so
// that a handler another group attaches to the array or an element later takes its place.
void LimitEntry(ConfigForm& f, const std::string& name, int index, std::set<std::string>& filtered_arrays) {
  f.Get<forms::TextBox>(name, index).SetMaxLength(kMaxFieldBytes);
  if (index == kSingle) {
    f.Get<forms::TextBox>(name).OnKeyPress([](int& ascii) { FilterFieldKey(ascii); });
  } else if (filtered_arrays.insert(name).second) {
    f.ArrayOf(name).OnKeyPress([](int, int& ascii) { FilterFieldKey(ascii); });
  }
}

}  // namespace

void sendUsername_GotFocus(ConfigForm& f, int) { SendFieldGotFocus(f, "sendUsername"); }
void sendPassword_GotFocus(ConfigForm& f, int) { SendFieldGotFocus(f, "sendPassword"); }
void sendPort_GotFocus(ConfigForm& f, int) { SendFieldGotFocus(f, "sendPort"); }

void AttachFieldHandlers(ConfigForm& f) {
  std::set<std::string> filtered_arrays;
  for (const FocusField& field : kFocusFields) {
    forms::Control* control = f.Find(field.name, field.index);
    control->On(forms::Event::kGotFocus, [&f, &field] { FieldGotFocus(f, field); });
    control->On(forms::Event::kLostFocus, [&f, &field] { FieldLostFocus(f, field); });
    if (field.slot == Slot::kText) LimitEntry(f, field.name, field.index, filtered_arrays);
  }
  for (const BoxRef& box : kOtherRecordBoxes) LimitEntry(f, box.name, box.index, filtered_arrays);
}

}  // namespace tessary::wizard
