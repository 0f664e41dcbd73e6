// SetFieldValue: one row of the summary table back onto the pages. The row's value is checked
// silently, placed into its control the way the control shows it, and the row's send mark selects
// or clears the field's item in the settings-selection lists of page 15.
#include "settings/field_value.h"

#include <iterator>

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "pages/control_spec.h"
#include "records/conversions.h"

namespace tessary::wizard {

namespace {

// How a value reaches its control.
enum class Placing {
  kText,    // text box: the value as it stands
  kCombo,   // combo box: the value as it stands
  kPort,    // text box: the value, then the number it starts with in plain decimal
  kCheck,   // check box: ticked for "enabled", cleared for any other word
  kAuth,    // the authentication combo: "MD5", "Basic" or empty, then its click handler
  kAccess,  // the read, write and no-access options of access-control row `index`
};

struct Placement {
  Placing placing;
  const char* control;  // unused for kAccess
  int index;            // element number, kSingle for a single control
  const char* list;     // settings-selection list; null: the field has no item
  int item;
};

constexpr const char* kNet = "lstNetwork";
constexpr const char* kSys = "lstSystem";
constexpr const char* kSnmp = "lstSnmp";
constexpr const char* kEnv = "lstDashwell";

// Fields 1 to 82 in order.
constexpr Placement kFields[] = {
    {Placing::kText, "IPText", kSingle, kNet, 0},              // 1
    {Placing::kText, "MaskText", kSingle, kNet, 1},            // 2
    {Placing::kText, "GatewayText", kSingle, kNet, 2},         // 3
    {Placing::kCheck, "BootpCheck", kSingle, kNet, 3},         // 4
    {Placing::kText, "TftpAddress", kSingle, kNet, 4},         // 5
    {Placing::kText, "FtpAddress", kSingle, kNet, 5},          // 6
    {Placing::kText, "FtpUsername", kSingle, kNet, 6},         // 7
    {Placing::kText, "FtpPassword", kSingle, kNet, 7},         // 8
    {Placing::kCheck, "FtpServerActive", kSingle, kNet, 8},    // 9
    {Placing::kPort, "FtpServerPort", kSingle, kNet, 9},       // 10
    {Placing::kCheck, "TelnetCheck", kSingle, kNet, 10},       // 11
    {Placing::kPort, "TelnetPortText", kSingle, kNet, 11},     // 12
    {Placing::kCheck, "HttpActive", kSingle, kNet, 12},        // 13
    {Placing::kPort, "HttpPort", kSingle, kNet, 13},           // 14
    {Placing::kCombo, "LogoutTime", kSingle, kSys, 0},         // 15
    {Placing::kAuth, "chkMD5Auth", kSingle, kSys, 1},          // 16
    {Placing::kText, "AdminUsername", kSingle, kSys, 2},       // 17
    {Placing::kText, "AdminPassword", kSingle, kSys, 3},       // 18
    {Placing::kText, "txtMD5Auth", 0, kSys, 4},                // 19
    {Placing::kText, "UserUsername", kSingle, kSys, 5},        // 20
    {Placing::kText, "UserPassword", kSingle, kSys, 6},        // 21
    {Placing::kText, "txtMD5Auth", 1, kSys, 7},                // 22
    {Placing::kText, "sysNameText", kSingle, kSys, 8},         // 23
    {Placing::kText, "sysConText", kSingle, kSys, 9},          // 24
    {Placing::kText, "sysLocText", kSingle, kSys, 10},         // 25
    {Placing::kCheck, "setCurDateTime", kSingle, nullptr, 0},  // 26
    {Placing::kText, "FullDate", kSingle, kSys, 11},           // 27
    {Placing::kText, "SysTime", kSingle, kSys, 12},            // 28
    {Placing::kText, "Filename", kSingle, kSys, 13},           // 29
    {Placing::kCheck, "SNMPCheck", kSingle, kSnmp, 0},         // 30
    {Placing::kText, "accnText", 1, kSnmp, 1},                 // 31
    {Placing::kText, "acnmsText", 1, kSnmp, 2},                // 32
    {Placing::kAccess, nullptr, 1, kSnmp, 3},                  // 33
    {Placing::kText, "accnText", 2, kSnmp, 4},                 // 34
    {Placing::kText, "acnmsText", 2, kSnmp, 5},                // 35
    {Placing::kAccess, nullptr, 2, kSnmp, 6},                  // 36
    {Placing::kText, "accnText", 3, kSnmp, 7},                 // 37
    {Placing::kText, "acnmsText", 3, kSnmp, 8},                // 38
    {Placing::kAccess, nullptr, 3, kSnmp, 9},                  // 39
    {Placing::kText, "accnText", 4, kSnmp, 10},                // 40
    {Placing::kText, "acnmsText", 4, kSnmp, 11},               // 41
    {Placing::kAccess, nullptr, 4, kSnmp, 12},                 // 42
    {Placing::kText, "tr1cnText", kSingle, kSnmp, 13},         // 43
    {Placing::kText, "tr1nmsText", kSingle, kSnmp, 14},        // 44
    {Placing::kCheck, "tr1teCheck", kSingle, kSnmp, 15},       // 45
    {Placing::kCheck, "tr1ateCheck", kSingle, kSnmp, 16},      // 46
    {Placing::kText, "tr2cnText", kSingle, kSnmp, 17},         // 47
    {Placing::kText, "tr2nmsText", kSingle, kSnmp, 18},        // 48
    {Placing::kCheck, "tr2teCheck", kSingle, kSnmp, 19},       // 49
    {Placing::kCheck, "tr2ateCheck", kSingle, kSnmp, 20},      // 50
    {Placing::kText, "tr3cnText", kSingle, kSnmp, 21},         // 51
    {Placing::kText, "tr3nmsText", kSingle, kSnmp, 22},        // 52
    {Placing::kCheck, "tr3teCheck", kSingle, kSnmp, 23},       // 53
    {Placing::kCheck, "tr3ateCheck", kSingle, kSnmp, 24},      // 54
    {Placing::kText, "tr4cnText", kSingle, kSnmp, 25},         // 55
    {Placing::kText, "tr4nmsText", kSingle, kSnmp, 26},        // 56
    {Placing::kCheck, "tr4teCheck", kSingle, kSnmp, 27},       // 57
    {Placing::kCheck, "tr4ateCheck", kSingle, kSnmp, 28},      // 58
    {Placing::kText, "ContactName", 1, kEnv, 0},               // 59
    {Placing::kCheck, "ContactZone", 1, kEnv, 1},              // 60
    {Placing::kText, "ContactName", 2, kEnv, 2},               // 61
    {Placing::kCheck, "ContactZone", 2, kEnv, 3},              // 62
    {Placing::kText, "ContactName", 3, kEnv, 4},               // 63
    {Placing::kCheck, "ContactZone", 3, kEnv, 5},              // 64
    {Placing::kText, "ContactName", 4, kEnv, 6},               // 65
    {Placing::kCheck, "ContactZone", 4, kEnv, 7},              // 66
    {Placing::kCombo, "Probe1HiTmpVal", kSingle, kEnv, 8},     // 67
    {Placing::kCheck, "Probe1HiTmpTrap", kSingle, kEnv, 9},    // 68
    {Placing::kCombo, "Probe1LoTmpVal", kSingle, kEnv, 10},    // 69
    {Placing::kCheck, "Probe1LoTmpTrap", kSingle, kEnv, 11},   // 70
    {Placing::kCombo, "Probe1HiHumVal", kSingle, kEnv, 12},    // 71
    {Placing::kCheck, "Probe1HiHumTrap", kSingle, kEnv, 13},   // 72
    {Placing::kCombo, "Probe1LoHumVal", kSingle, kEnv, 14},    // 73
    {Placing::kCheck, "Probe1LoHumTrap", kSingle, kEnv, 15},   // 74
    {Placing::kCombo, "Probe2HiTmpVal", kSingle, kEnv, 16},    // 75
    {Placing::kCheck, "Probe2HiTmpTrap", kSingle, kEnv, 17},   // 76
    {Placing::kCombo, "Probe2LoTmpVal", kSingle, kEnv, 18},    // 77
    {Placing::kCheck, "Probe2LoTmpTrap", kSingle, kEnv, 19},   // 78
    {Placing::kCombo, "Probe2HiHumVal", kSingle, kEnv, 20},    // 79
    {Placing::kCheck, "Probe2HiHumTrap", kSingle, kEnv, 21},   // 80
    {Placing::kCombo, "Probe2LoHumVal", kSingle, kEnv, 22},    // 81
    {Placing::kCheck, "Probe2LoHumTrap", kSingle, kEnv, 23},   // 82
};
static_assert(std::size(kFields) == kLastSettingsField - kFirstSettingsField + 1, "one placement per field");

// The number a text starts with, in plain decimal: leading zeros dropped, "0" when the text starts
// with no digit. Works on the digits as text, so no length of input can overflow.
std::string LeadingNumber(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  size_t start = 0;
  while (start + 1 < end && text[start] == '0') ++start;
  return end == 0 ? "0" : text.substr(start, end - start);
}

// Selects one option of an access-control row by its word and clears the other two; a word that
// names no access type leaves the row as it is. "enabled" and "disabled" are the on/off words that
// stand for write and read; "read", "write" and "noaccess" are the words the summary, the settings
// list and the field check use for the same three options.
void PlaceAccess(ConfigForm& f, int row, const std::string& word) {
  const char* chosen = nullptr;
  if (word == "enabled" || word == "write") chosen = "acweOption";
  else if (word == "disabled" || word == "read") chosen = "acreOption";
  else if (word == "noaccess") chosen = "acnaOption";
  if (chosen == nullptr) return;
  for (const char* option : {"acreOption", "acweOption", "acnaOption"})
    if (option != chosen) f.Get<forms::OptionButton>(option, row).SetValue(false);
  f.Get<forms::OptionButton>(chosen, row).SetValue(true);
}

void Place(ConfigForm& f, const Placement& p, const std::string& value) {
  switch (p.placing) {
    case Placing::kText:
      f.Get<forms::TextBox>(p.control, p.index).SetText(value);
      break;
    case Placing::kCombo:
      f.Get<forms::ComboBox>(p.control, p.index).SetText(value);
      break;
    case Placing::kPort: {
      auto& box = f.Get<forms::TextBox>(p.control, p.index);
      box.SetText(value);
      box.SetText(LeadingNumber(box.text()));
      break;
    }
    case Placing::kCheck:
      // A new value runs the box's click handler, as a person's click would.
      f.Get<forms::CheckBox>(p.control, p.index).SetValue(EnabledWordToInt(value));
      break;
    case Placing::kAuth: {
      auto& combo = f.Get<forms::ComboBox>(p.control, p.index);
      combo.SetText(EnabledWordToAuthWord(value));
      combo.Raise(forms::Event::kClick);
      break;
    }
    case Placing::kAccess:
      PlaceAccess(f, p.index, value);
      break;
  }
}

// The settings-list reader hands the send marks back in the table's case ("YES", "NO "); the silent
// field check and the selection read them in the list file's own case ("yes", "no ").
std::string ListMark(const std::string& mark) {
  if (mark == "YES") return "yes";
  if (mark == "NO ") return "no ";
  return mark;
}

// Shows a summary row's send mark in the list's case for as long as it lives, then restores it, so
// that the check sees the mark as the file held it while the table keeps the reader's case.
class ListCaseMark {
 public:
  explicit ListCaseMark(std::string& mark) : mark_(mark), kept_(mark) { mark_ = ListMark(kept_); }
  ~ListCaseMark() { mark_ = kept_; }
  ListCaseMark(const ListCaseMark&) = delete;
  ListCaseMark& operator=(const ListCaseMark&) = delete;

 private:
  std::string& mark_;
  std::string kept_;
};

}  // namespace

int SetFieldValue(ConfigForm& f, int field, int SubTypeNumber, const std::string& DefaultValue,
                  const std::string& SubTypeName) {
  // The settings list was read into the summary table as a whole and its file closed by the
  // reader, so no file is left open here to close.
  if (field < kFirstSettingsField || field > kLastSettingsField) return 0;
  const Placement& p = kFields[field - kFirstSettingsField];
  SummaryTable& t = f.summary;

  const std::string value = t.SummaryValue[field];
  const bool send = YesNoToBool(ListMark(t.SummarySelect[field])) == kTrue;

  // The check works on a copy: a port conflict extends the text it is given, and the table keeps
  // the value as it was read.
  std::string checked = value;
  int result = 0;
  {
    ListCaseMark mark(t.SummarySelect[field]);
    result = Check_Error(f, SubTypeNumber, checked, false, true, SubTypeName, DefaultValue, field);
  }

  // Placed whatever the check said; the default only ever reaches the tables.
  Place(f, p, value);
  if (p.list != nullptr) f.Get<forms::ListBox>(p.list).SetSelected(p.item, send);
  return result;
}

}  // namespace tessary::wizard
