// The page validators: each checks its page's fields in a fixed order, one message per refused
// field, and answers 1 when any was refused (or a rule of the page failed), else 0.
#include <span>

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "validation/field_controls.h"

namespace tessary::wizard {

namespace {

// A page field: the control and the field-table row it is checked against.
struct PageField {
  // The control's name.
  const char* name;
  // kSingle for a single control, else the element of an indexed set.
  int index;
  // Index into f.ErrInfo, which gives the row's kind, label and default.
  int row;
};

// Array order is check order and so message order: all four NMS addresses, then all four
// communities.
constexpr PageField kSnmpAccessFields[] = {
    {"acnmsText", 1, 31}, {"acnmsText", 2, 34}, {"acnmsText", 3, 37}, {"acnmsText", 4, 40},
    {"accnText", 1, 30},  {"accnText", 2, 33},  {"accnText", 3, 36},  {"accnText", 4, 39},
};
// The trap receivers' addresses come before their communities, as on the access page.
constexpr PageField kSnmpReceiverFields[] = {
    {"tr1nmsText", kSingle, 43}, {"tr2nmsText", kSingle, 47}, {"tr3nmsText", kSingle, 51},
    {"tr4nmsText", kSingle, 55}, {"tr1cnText", kSingle, 42},  {"tr2cnText", kSingle, 46},
    {"tr3cnText", kSingle, 50},  {"tr4cnText", kSingle, 54},
};
// Time and date come first, then name, contact and location.
constexpr PageField kSnmpSystemFields[] = {
    {"SysTime", kSingle, 27},    {"FullDate", kSingle, 26},  {"sysNameText", kSingle, 22},
    {"sysConText", kSingle, 23}, {"sysLocText", kSingle, 24},
};
// Checked in this order: logout, admin name and password, then user password before user name,
// then both MD5 phrases.
constexpr PageField kSystemFields[] = {
    {"LogoutTime", kSingle, 14},   {"AdminUsername", kSingle, 16}, {"AdminPassword", kSingle, 17},
    {"UserPassword", kSingle, 20}, {"UserUsername", kSingle, 19},  {"txtMD5Auth", 0, 18},
    {"txtMD5Auth", 1, 21},
};
constexpr PageField kDashwellContactFields[] = {
    {"ContactName", 1, 58}, {"ContactName", 2, 60}, {"ContactName", 3, 62}, {"ContactName", 4, 64},
};
// The order is neither row order nor the same for both probes; the messages appear in this order.
constexpr PageField kDashwellThresholdFields[] = {
    {"Probe1HiTmpVal", kSingle, 66}, {"Probe1HiHumVal", kSingle, 70}, {"Probe1LoTmpVal", kSingle, 68},
    {"Probe1LoHumVal", kSingle, 72}, {"Probe2LoTmpVal", kSingle, 76}, {"Probe2HiHumVal", kSingle, 78},
    {"Probe2HiTmpVal", kSingle, 74}, {"Probe2LoHumVal", kSingle, 80},
};
constexpr PageField kTelnetPortFields[] = {{"TelnetPortText", kSingle, 11}};
constexpr PageField kWebPortFields[] = {{"HttpPort", kSingle, 13}};
constexpr PageField kTftpFtpFields[] = {
    {"TftpAddress", kSingle, 4}, {"FtpAddress", kSingle, 5},     {"FtpUsername", kSingle, 6},
    {"FtpPassword", kSingle, 7}, {"FtpServerPort", kSingle, 9},
};
constexpr PageField kFtpSetupFields[] = {{"sendUsername", 1, 6}, {"sendPassword", 1, 7}, {"sendPort", 1, 9}};
// IP, then gateway, then mask, although the mask row (1) comes before the gateway row (2).
constexpr PageField kNetworkFields[] = {{"IPText", kSingle, 0}, {"GatewayText", kSingle, 2}, {"MaskText", kSingle, 1}};

// Checks one field against its row with a copy of the control's text.
int CheckField(ConfigForm& f, const PageField& field, bool display_error) {
  // The row is taken from the form's own table, not from a copy.
  const ErrorInfo& row = f.ErrInfo[field.row];
  // The check works on a copy of the text, so nothing it does to value reaches the box.
  std::string value = FieldText(f, field.name, field.index);
  // Returns 1 for a refused field; the last three arguments are passed the same for every page
  // field.
  return Check_Error(f, row.Kind, value, display_error, false, row.Label, row.Default, 0);
}

// Every field is checked, even after a refusal, so each refused field shows its message in turn.
int CheckFields(ConfigForm& f, std::span<const PageField> fields, bool display_error = true) {
  // Starts at 0 and can only be set to 1, so one refusal fixes the answer while the rest still
  // run.
  int result = 0;
  for (const PageField& field : fields)
    if (CheckField(f, field, display_error) == 1) result = 1;
  return result;
}

}  // namespace

int Check_TCPIP(ConfigForm& f) {
  // The count is cleared before each run, so counts from earlier runs never add up.
  f.validation.ZeroAddressCount = 0;
  // The silent pass only counts the zero addresses refused in express mode.
  if (CheckFields(f, kNetworkFields, false) == 0) return 0;
  // ZeroAddressCount rises for a zero address and, as the tests show, for a malformed one; with
  // two or more, one combined message stands in for the field messages.
  if (f.validation.ZeroAddressCount >= 2) {
    f.app().MsgBox("Enter valid TCP/IP addresses other than the defaults.\r\nFormat: ddd.ddd.ddd.ddd (ddd = 0 to 255)");
    return 1;
  }
  // With fewer than two counted, the second pass repeats the checks with messages, so the one bad
  // field is named; this takes two calls to Check_Error per field.
  return CheckFields(f, kNetworkFields);
}

int Check_SnmpAccess(ConfigForm& f) { return CheckFields(f, kSnmpAccessFields); }
int Check_SnmpReceiver(ConfigForm& f) { return CheckFields(f, kSnmpReceiverFields); }
int Check_SnmpSystem(ConfigForm& f) { return CheckFields(f, kSnmpSystemFields); }
int Check_DashwellContact(ConfigForm& f) { return CheckFields(f, kDashwellContactFields); }
int Check_DashwellThreshold(ConfigForm& f) { return CheckFields(f, kDashwellThresholdFields); }
int Check_TelnetPort(ConfigForm& f) { return CheckFields(f, kTelnetPortFields); }
int Check_WebPort(ConfigForm& f) { return CheckFields(f, kWebPortFields); }
int Check_TftpFtp(ConfigForm& f) { return CheckFields(f, kTftpFtpFields); }

// Both checks run before the answer is formed, so the Web port's message still shows after a
// Telnet refusal.
int Check_Http(ConfigForm& f) {
  int telnet = Check_TelnetPort(f);
  int web = Check_WebPort(f);
  return telnet == 1 || web == 1 ? 1 : 0;
}

int Check_System(ConfigForm& f) {
  int result = CheckFields(f, kSystemFields);
  // Runs after the field checks whatever they answered, and compares exactly; two empty names are
  // equal and also give this message.
  if (f.Get<forms::TextBox>("AdminUsername").text() == f.Get<forms::TextBox>("UserUsername").text()) {
    f.app().MsgBox("The Administrator User Name and the Device Manager User Name can not have the same value.",
                   forms::Buttons::kOk, forms::Icon::kCritical);
    result = 1;
  }
  return result;
}

int Check_FtpSetup(ConfigForm& f) {
  // A refused login or port answers at once, so the address list is not checked and its message
  // never shows alongside a field message.
  if (CheckFields(f, kFtpSetupFields) == 1) return 1;
  // The list holds the addresses to send to; an empty list fails the page even with every field
  // valid.
  if (f.Get<forms::ListBox>("lstSendFtpIp").ListCount() == 0) {
    f.app().MsgBox("There is no IP address entered to send the configuration to, click Help for details.");
    return 1;
  }
  return 0;
}

int CheckAllPages(ConfigForm& f) {
  // The pages run in this order and the first that answers 1 ends the run, so later pages show no
  // messages; the transfer page is not in the list.
  static constexpr int (*kChecks[])(ConfigForm&) = {
      Check_TCPIP,        Check_Http,       Check_TftpFtp,         Check_SnmpSystem,       Check_SnmpAccess,
      Check_SnmpReceiver, Check_System,     Check_DashwellContact, Check_DashwellThreshold,
  };
  for (auto check : kChecks)
    if (check(f) == 1) return 1;
  return 0;
}

}  // namespace tessary::wizard
