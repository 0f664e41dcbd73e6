// The field table: one row for every setting the wizard checks or summarises, with its check kind,
// the label every message and report uses, the default that error messages offer, and the page
// controls whose text is checked against the row. Rows are addressed by number (0 to 81).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tessary::wizard {

// How a field's value is checked.
enum CheckKind : int16_t {
  kCheckText = 0,         // any non-empty text (the two MD5 phrase rows: at least 15 characters)
  kCheckIpAddress = 1,    // a dotted address
  kCheckEnabled = 2,      // "enabled" or "disabled"
  kCheckAccessType = 3,   // "read", "write" or "noaccess"
  kCheckTemperature = 4,  // degrees C, 0 to 60
  kCheckHumidity = 5,     // % RH, 10 to 90
  kCheckFtpPort = 6,
  kCheckTelnetPort = 7,
  kCheckWebPort = 8,
  kCheckAutoLogout = 9,   // "1", "2", "3", "4", "5", "8" or "10"
  kCheckDate = 10,
  kCheckTime = 11,
};
inline constexpr int kCheckKindCount = 12;

struct ErrorInfo {
  int16_t Kind = 0;
  std::string Label;
  std::string Default;
};

inline constexpr size_t kErrorInfoRows = 82;
using ErrorInfoTable = std::array<ErrorInfo, kErrorInfoRows>;

// A main-form control: a single control (index -1) or an element of a control array.
struct ControlRef {
  const char* name = nullptr;  // null: no control
  int index = -1;
};

// One constant row: what InitializeErrorInfo writes, plus the controls checked against it (none
// for check boxes, option groups and trap switches).
struct FieldRow {
  CheckKind kind;
  const char* label;
  const char* default_value;
  std::array<ControlRef, 2> controls;
};

extern const std::array<FieldRow, kErrorInfoRows> kFieldRows;

// Rows that others name by number.
inline constexpr int kRowAdminPhrase = 18;
inline constexpr int kRowUserPhrase = 21;

// Writes all rows in order. Always 0.
int16_t InitializeErrorInfo(ErrorInfoTable& ErrInfo);

}  // namespace tessary::wizard
