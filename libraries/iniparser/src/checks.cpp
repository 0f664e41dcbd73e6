/*
 * Turns scanned value texts into the bytes the grammar stores. On/off, authentication and access
 * words are matched against small rule tables with letter case ignored. Temperature, humidity and
 * auto-logout are decimal range checks, and dates get a month/day/year calendar test. Ports are
 * checked against the other services' ports held in a PortCheck for one parse. Every word and
 * range check leaves its output byte untouched when it refuses, and localDate and localTime format
 * the current local clock.
 */
#include "checks.hpp"

#include <cstdio>
#include <ctime>

namespace quillet {
namespace {

// ASCII-only lowering that does not depend on the C locale; every other byte passes unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Lengths are compared first, then byte by byte through lower(), so "YES" equals "yes" but "yess"
// does not.
bool equalsWord(std::string_view word, std::string_view expected) {
  if (word.size() != expected.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(word[i]) != lower(expected[i])) return false;
  }
  return true;
}

// The word must begin with the whole prefix: "enabled" matches "enable", while "en" does not.
bool startsWithWord(std::string_view word, std::string_view prefix) {
  return word.size() >= prefix.size() && equalsWord(word.substr(0, prefix.size()), prefix);
}

// Decimal value of a run of digits, held at a ceiling far above every range checked here.
unsigned decimal(std::string_view digits) {
  // A non-digit also yields kCeiling, so texts like "1a" or "-5" fail every range below, none of
  // which reaches 65536.
  constexpr unsigned kCeiling = 1000000;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return kCeiling;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Testing after each digit keeps value * 10 from overflowing: "9999999" stops at its seventh
    // digit with 1000000.
    if (value >= kCeiling) return kCeiling;
  }
  return value;
}

bool inRange(std::string_view digits, unsigned low, unsigned high, std::uint8_t& value) {
  unsigned v = decimal(digits);
  // decimal gives 0 for an empty text, so the empty test is what refuses "" for ranges starting at
  // 0, such as temperature.
  if (digits.empty() || v < low || v > high) return false;
  value = static_cast<std::uint8_t>(v);
  return true;
}

// A word that a value may be: the whole value, or (prefix) its beginning, letter case ignored.
struct WordRule {
  std::string_view word;
  // When true, any value beginning with word matches, so "disabled" gives 0.
  bool prefix;
  std::uint8_t value;
};

// Rules are tried in order and the first match wins; "no" must be the whole value, so "none" is
// refused.
constexpr WordRule kOnOffWords[] = {{"yes", false, 1}, {"enable", true, 1}, {"no", false, 0}, {"disable", true, 0}};
constexpr WordRule kAuthenticationWords[] = {{"MD5", false, 1}, {"Basic", false, 0}};
// Only "noaccess" is a prefix rule: "noaccessall" gives 0x22, but "reader" is refused.
constexpr WordRule kAccessWords[] = {{"read", false, 0x20}, {"write", false, 0x21}, {"noaccess", true, 0x22}};

template <std::size_t N>
bool matchWord(const WordRule (&rules)[N], std::string_view word, std::uint8_t& value) {
  for (const WordRule& rule : rules) {
    if (rule.prefix ? startsWithWord(word, rule.word) : equalsWord(word, rule.word)) {
      value = rule.value;
      return true;
    }
  }
  return false;
}

}  // namespace

bool checkOnOff(std::string_view word, std::uint8_t& value) { return matchWord(kOnOffWords, word, value); }

bool checkAuthentication(std::string_view word, std::uint8_t& value) {
  return matchWord(kAuthenticationWords, word, value);
}

bool checkAccess(std::string_view word, std::uint8_t& value) { return matchWord(kAccessWords, word, value); }

bool checkAutoLogout(std::string_view digits, std::uint8_t& code) {
  // Minutes 1 to 10 onto the card's codes for 1, 2, 3, 4, 5, 8 and 10 minutes.
  static constexpr std::uint8_t kCodes[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 6};
  std::uint8_t minutes = 0;
  if (!inRange(digits, 1, 10, minutes)) return false;
  // minutes is 1 to 10 here, so the index is 0 to 9; 6, 7 and 8 minutes give code 5, while 9 and
  // 10 give code 6.
  code = kCodes[minutes - 1];
  return true;
}

bool checkTemperature(std::string_view digits, std::uint8_t& value) {
  return inRange(digits, 0, 60, value);
}

bool checkHumidity(std::string_view digits, std::uint8_t& value) {
  return inRange(digits, 10, 90, value);
}

bool checkCalendarDate(std::string_view date) {
  std::size_t first = date.find('/');
  std::size_t second = date.find('/', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  // An empty or non-digit month or day becomes 0 or kCeiling and is refused by the tests below.
  unsigned month = decimal(date.substr(0, first));
  unsigned day = decimal(date.substr(first + 1, second - first - 1));
  unsigned year = decimal(date.substr(second + 1));
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // Gregorian rule: 2000 is leap, 1900 is not, so 2/29/2000 passes and 2/29/1900 is refused.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  unsigned last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

bool PortCheck::accept(std::uint8_t fieldId, std::string_view digits) {
  struct Service {
    std::uint8_t fieldId;
    unsigned wellKnown;
    // Member pointer to the port accepted for this service, so one loop can test and update any of
    // the three.
    unsigned PortCheck::*accepted;
  };
  static constexpr Service kServices[] = {
      {9, 23, &PortCheck::telnet_}, {10, 80, &PortCheck::web_}, {12, 21, &PortCheck::ftp_}};

  // Checked before decimal, which would read an empty text as 0.
  if (digits.empty() || digits.size() > kMaxTextLength) return false;
  unsigned value = decimal(digits);
  for (const Service& service : kServices) {
    if (service.fieldId != fieldId) continue;
    // The well-known port always passes, anything else only from 5000 to 65535: Telnet accepts 23
    // or 5000, but refuses 80.
    if (value != service.wellKnown && (value < 5000 || value > 65535)) return false;
    for (const Service& other : kServices) {
      // A port already accepted for another service is refused. The unset members hold 0, which no
      // accepted value can equal.
      if (&other != &service && this->*other.accepted == value) return false;
    }
    // A later port for the same service replaces the earlier one, and only the newest port counts
    // in later collision tests.
    this->*service.accepted = value;
    return true;
  }
  // A fieldId other than 9, 10 or 12 is refused.
  return false;
}

void localDate(char* out, std::size_t size) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900; the output is 10 characters plus the terminator.
  std::snprintf(out, size, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

void localTime(char* out, std::size_t size) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Eight characters; snprintf truncates to size - 1 if out is smaller.
  std::snprintf(out, size, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace quillet
