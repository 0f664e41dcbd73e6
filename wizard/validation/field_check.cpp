// The one field check every caller goes through: the rule of a check kind, its message, the
// express-mode refusal of the zero address and the send-mark test of a summary row.
#include <array>
#include <cstdint>

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "validation/tables.h"
#include "validation/value_checks.h"

namespace tessary::wizard {

namespace {

// Which message a refusal brings.
enum class ErrorKind { kNone, kText, kCheckBox, kPort, kExpress, kMd5 };

constexpr size_t kMd5MinimumLength = 15;
constexpr uint32_t kHighestPort = 65535;
constexpr uint32_t kLowestFreePort = 5000;

struct Range {
  uint32_t low, high;
};

struct OtherPort {
  const char* box;
  const char* phrase;
};
constexpr const char* kWebPhrase = "(Can not have the same port number as the Web port(";
constexpr const char* kTelnetPhrase = "(Can not have the same port number as the Telnet port(";
constexpr const char* kFtpPhrase = "(Can not have the same port number as the Ftp Server port(";

// A service port: its own default and the two other services' boxes, in the order they are compared.
struct PortRule {
  int kind;
  uint32_t default_port;
  std::array<OtherPort, 2> others;
};
constexpr PortRule kPortRules[] = {
    {kCheckFtpPort, 21, {{{"HttpPort", kWebPhrase}, {"TelnetPortText", kTelnetPhrase}}}},
    {kCheckTelnetPort, 23, {{{"HttpPort", kWebPhrase}, {"FtpServerPort", kFtpPhrase}}}},
    {kCheckWebPort, 80, {{{"TelnetPortText", kTelnetPhrase}, {"FtpServerPort", kFtpPhrase}}}},
};

constexpr const char* kLogoutMinutes[] = {"1", "2", "3", "4", "5", "8", "10"};
constexpr const char* kEnabledWords[] = {"enabled", "disabled"};
constexpr const char* kAccessWords[] = {"read", "write", "noaccess"};
constexpr const char* kSendMarks[] = {"no", "yes", "no "};
// The summary row whose send mark is never tested.
constexpr int kUnmarkedSummaryRow = 26;

template <size_t N>
bool OneOf(const std::string& value, const char* const (&words)[N]) {
  for (const char* word : words)
    if (value == word) return true;
  return false;
}

bool InRange(const std::string& value, Range range) {
  if (!AllDigits(value)) return false;
  uint32_t n = DigitsValue(value);
  return n >= range.low && n <= range.high;
}

bool ExpressMode(const ConfigForm& f) { return f.Get<forms::OptionButton>("UserType", 0).value(); }

// The port rule; a conflict extends the caller's value with the other box's phrase and text. The
// ports are compared as numbers, so "80" and "080" are one port.
bool PortAccepted(const ConfigForm& f, const PortRule& rule, std::string& value) {
  if (value.empty() || value.size() > 5 || !AllDigits(value)) return false;
  uint32_t n = DigitsValue(value);
  for (const OtherPort& other : rule.others) {
    const std::string& text = f.Get<forms::TextBox>(other.box).text();
    if (AllDigits(text) && DigitsValue(text) == n) {
      value += other.phrase + text + "))";
      return false;
    }
  }
  return n <= kHighestPort && (n >= kLowestFreePort || n == rule.default_port);
}

bool IsMd5Label(const ConfigForm& f, const std::string& label) {
  if (label.empty()) return false;  // the table's labels are empty until the form has loaded
  return label == f.ErrInfo[kRowAdminPhrase].Label || label == f.ErrInfo[kRowUserPhrase].Label;
}

// The rule of one kind: the message it calls for, kNone when the value passes. A kind outside the
// table is refused without a message kind of its own.
ErrorKind ApplyRule(ConfigForm& f, int kind, std::string& value, const std::string& label, bool& refused) {
  ErrorKind error = ErrorKind::kNone;
  refused = false;
  auto refuse = [&](ErrorKind k) {
    error = k;
    refused = true;
  };
  switch (kind) {
    case kCheckIpAddress:
      if (CheckIpAddress(value) != 0) refuse(ErrorKind::kText);
      if (ExpressMode(f) && Check_AddressZero(value)) {
        refuse(ErrorKind::kExpress);
        // Only the network page's check resets the count; focus handlers may add to it for long.
        if (f.validation.ZeroAddressCount < INT16_MAX) ++f.validation.ZeroAddressCount;
      }
      break;
    case kCheckText:
      if (IsEmptyText(value) || !IsFieldText(value)) refuse(ErrorKind::kText);
      if (IsMd5Label(f, label) && value.size() < kMd5MinimumLength) refuse(ErrorKind::kMd5);
      break;
    case kCheckEnabled:
      if (!OneOf(value, kEnabledWords)) refuse(ErrorKind::kCheckBox);
      break;
    case kCheckAccessType:
      if (!OneOf(value, kAccessWords)) refuse(ErrorKind::kCheckBox);
      break;
    case kCheckTemperature:
      if (!InRange(value, {0, 60})) refuse(ErrorKind::kText);
      break;
    case kCheckHumidity:
      if (!InRange(value, {10, 90})) refuse(ErrorKind::kText);
      break;
    case kCheckFtpPort:
    case kCheckTelnetPort:
    case kCheckWebPort:
      for (const PortRule& rule : kPortRules)
        if (rule.kind == kind && !PortAccepted(f, rule, value)) refuse(ErrorKind::kPort);
      break;
    case kCheckAutoLogout:
      if (!OneOf(value, kLogoutMinutes)) refuse(ErrorKind::kText);
      break;
    case kCheckDate:
      if (CheckDate(f, value) != 0) refuse(ErrorKind::kText);
      break;
    case kCheckTime:
      if (CheckTime(f, value) != 0) refuse(ErrorKind::kText);
      break;
    default:
      refused = true;
  }
  return error;
}

void ShowCritical(ConfigForm& f, const std::string& text) {
  f.app().MsgBox(text, forms::Buttons::kOk, forms::Icon::kCritical);
}

}  // namespace

void DisplayErrorMsgBox(ConfigForm& f, const std::string& Field, const std::string& CurValue,
                        const std::string& DefaultValue) {
  ShowCritical(f, "Invalid " + Field + ":  " + CurValue + "\r\nThe default is " + DefaultValue +
                      " or click Help for details.");
}

void DisplayErrorPorts(ConfigForm& f, const std::string& Field, const std::string& CurValue,
                       const std::string& DefaultValue) {
  ShowCritical(f, "Invalid " + Field + " port number:  " + CurValue + "\r\nUse the default, " + DefaultValue +
                      " or a number that is greater than 4999 and less than 65536.  Click Help for details.");
}

int Check_Error(ConfigForm& f, int SubTypeNumber, std::string& Value, bool DisplayError, bool AddTable,
                const std::string& SubTypeName, const std::string& DefaultValue, int arrayposition) {
  bool refused = false;
  ErrorKind error = ApplyRule(f, SubTypeNumber, Value, SubTypeName, refused);

  // A silent check also asks that the field's summary row carries a send mark. A position outside
  // the summary table has no mark.
  bool mark_refused = false;
  if (!DisplayError) {
    bool in_table = arrayposition >= 0 && arrayposition < static_cast<int>(kSummaryRows);
    std::string mark = in_table ? f.summary.SummarySelect[arrayposition] : std::string();
    if (!OneOf(mark, kSendMarks) && arrayposition != kUnmarkedSummaryRow) {
      mark_refused = true;
      if (AddTable) AddErrorEntry(f, SubTypeName, mark, "'yes' or 'no'");
    }
  }

  if (DisplayError && refused) {
    switch (error) {
      case ErrorKind::kText:
      case ErrorKind::kCheckBox:
        DisplayErrorMsgBox(f, SubTypeName, Value, DefaultValue);
        break;
      case ErrorKind::kPort:
        DisplayErrorPorts(f, SubTypeName, Value, DefaultValue);
        break;
      case ErrorKind::kExpress:
        ShowCritical(f, "Use a valid " + SubTypeName + " other than the default of '0.0.0.0'!");
        break;
      case ErrorKind::kMd5:
        DisplayErrorMsgBox(f, SubTypeName, Value, DefaultValue + " or use a phrase with length > 14");
        break;
      case ErrorKind::kNone:
        ShowCritical(f, "Unknown error!");
        break;
    }
  }
  if (AddTable && refused) AddCompareEntry(f, SubTypeName, Value, DefaultValue);
  return refused || mark_refused ? 1 : 0;
}

}  // namespace tessary::wizard
