// Small tests of one text each. None shows a message; CheckTime and CheckDate also write the
// normalised value into their page box when the text passes.
#include "validation/value_checks.h"

#include <charconv>
#include <initializer_list>
#include <limits>
#include <vector>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

constexpr int kFirstYear = 1998;
constexpr int kLastYear = 2097;
// Two-digit years below this belong to this century.
constexpr int kTwoDigitYearPivot = 30;

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Numbers zero-padded to two digits each (the last to `last_width`), joined by `separator`: "07/04/1999".
std::string JoinPadded(std::initializer_list<uint32_t> values, char separator, size_t last_width) {
  std::string out;
  size_t left = values.size();
  for (uint32_t value : values) {
    const size_t width = --left == 0 ? last_width : 2;
    char digits[std::numeric_limits<uint32_t>::digits10 + 1];
    const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    if (!out.empty()) out.push_back(separator);
    if (n < width) out.append(width - n, '0');
    out.append(digits, n);
  }
  return out;
}

// A number of one to `max_digits` digits, or nothing.
std::optional<uint32_t> ShortNumber(std::string_view part, size_t max_digits) {
  if (part.size() > max_digits || !AllDigits(part)) return std::nullopt;
  return DigitsValue(part);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Replaces the first occurrence of `c` at or after `from` in `text` by "/"; npos when none.
size_t ReplaceNext(std::string& text, char c, size_t from) {
  size_t at = text.find(c, from);
  if (at != std::string::npos) text[at] = '/';
  return at;
}

// The two replacements of one separator, the first found in the unchanged text.
std::string ReplaceTwo(const std::string& text, char c) {
  std::string d = text;
  size_t at = ReplaceNext(d, c, 0);
  if (at != std::string::npos) ReplaceNext(d, c, at + 1);
  return d;
}

// The date text after its separator replacements: the first two dots, or when the text holds a dash
// the first two dashes, become "/". The dashes are replaced in the unchanged text, so a text that
// mixes "." and "-" keeps its dots.
std::string ReplaceDateSeparators(const std::string& text) {
  if (text.find('-') != std::string::npos) return ReplaceTwo(text, '-');
  return ReplaceTwo(text, '.');
}

}  // namespace

bool IsDigitCode(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigitCode(c)) return false;
  return true;
}

uint32_t DigitsValue(std::string_view digits) {
  constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
  uint32_t value = 0;
  for (char c : digits) {
    uint32_t digit = static_cast<uint32_t>(c - '0');
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<unsigned char> ByteValue(std::string_view text) {
  if (!AllDigits(text)) return std::nullopt;
  const uint32_t value = DigitsValue(text);
  if (value > 255) return std::nullopt;
  return static_cast<unsigned char>(value);
}

uint32_t LeadingNumber(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsDigitCode(text[n])) ++n;
  return DigitsValue(text.substr(0, n));
}

bool IsFieldKey(int ascii) {
  if (ascii == 8 || ascii == 13) return true;
  return ascii >= 32 && ascii <= 255 && ascii != 127 && !(ascii >= 128 && ascii < 160);
}

bool IsFieldText(std::string_view text) {
  if (text.size() > kMaxFieldBytes) return false;
  for (char c : text) {
    int code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 || (code >= 128 && code < 160)) return false;
  }
  return true;
}

std::optional<std::string> ReadTimeOfDay(std::string_view text) {
  std::vector<std::string_view> parts = Split(text, ':');
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  uint32_t limits[] = {23, 59, 59};
  uint32_t values[] = {0, 0, 0};
  for (size_t i = 0; i < parts.size(); ++i) {
    std::optional<uint32_t> v = ShortNumber(parts[i], 2);
    if (!v || *v > limits[i]) return std::nullopt;
    values[i] = *v;
  }
  return JoinPadded({values[0], values[1], values[2]}, ':', 2);
}

std::optional<std::string> ReadCalendarDate(std::string_view text) {
  std::vector<std::string_view> parts = Split(text, '/');
  if (parts.size() != 3) return std::nullopt;
  std::optional<uint32_t> month = ShortNumber(parts[0], 2), day = ShortNumber(parts[1], 2);
  if (!month || !day || parts[2].size() == 3) return std::nullopt;
  std::optional<uint32_t> year = ShortNumber(parts[2], 4);
  if (!year) return std::nullopt;
  if (parts[2].size() <= 2) *year += *year < kTwoDigitYearPivot ? 2000 : 1900;
  if (*month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || static_cast<int>(*day) > DaysInMonth(static_cast<int>(*month), static_cast<int>(*year)))
    return std::nullopt;
  return JoinPadded({*month, *day, *year}, '/', 4);
}

std::optional<std::string> NormalisedDate(const std::string& text) {
  std::string d = ReplaceDateSeparators(text);
  if (d.find('/') == std::string::npos && d.find('-') == std::string::npos) return std::nullopt;
  std::optional<std::string> r = ReadCalendarDate(d);
  if (!r) return std::nullopt;
  uint32_t year = DigitsValue(std::string_view(*r).substr(6));
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  return r;
}

std::optional<std::string> NormalisedTime(const std::string& text) {
  std::optional<std::string> t = ReadTimeOfDay(text);
  // Midnight is taken only when written out in full.
  if (!t || (*t == "00:00:00" && text != "00:00:00")) return std::nullopt;
  return t;
}

int CheckTime(ConfigForm& f, const std::string& time) {
  std::optional<std::string> t = NormalisedTime(time);
  if (!t) return 1;
  f.Get<forms::TextBox>("SysTime").SetText(*t);
  return 0;
}

int CheckDate(ConfigForm& f, const std::string& date) {
  std::optional<std::string> r = NormalisedDate(date);
  if (!r) return 1;
  f.Get<forms::TextBox>("FullDate").SetText(*r);
  return 0;
}

int CheckIpAddress(std::string address) {
  if (address.size() < 7) return 1;
  std::vector<std::string_view> parts = Split(address, '.');
  if (parts.size() != 4) return 1;
  for (std::string_view part : parts) {
    std::optional<uint32_t> value = ShortNumber(part, 3);
    if (!value || *value > 255) return 1;
  }
  return 0;
}

bool Check_AddressZero(std::string address) {
  if (isNum(address) == 0 || address.size() < 7) return true;
  address += ".";
  size_t at = 0;
  int zeros = 0;
  for (int part = 0; part < 4; ++part) {
    size_t dot = address.find('.', at);
    if (dot == std::string::npos) return true;
    if (LeadingNumber(std::string_view(address).substr(at, dot - at)) == 0) ++zeros;
    at = dot + 1;
  }
  return zeros == 4;
}

int IsEmptyText(const std::string& text) { return text.empty() ? 1 : 0; }

int isNum(const std::string& text) { return AllDigits(text) ? 0 : 1; }

}  // namespace tessary::wizard
