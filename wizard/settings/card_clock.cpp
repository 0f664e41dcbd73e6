/*
 * Parses "hh:mm:ss" times and "mm/dd/yyyy" dates and compares a card's clock with a page's. Both
 * comparisons take the signed gap from page to card the shorter way round a 24-hour dial, and read
 * only the card time's first eight characters. TimeDiffers holds that gap against the allowance,
 * and DateMatches uses it to carry the page's date one day forward or back across midnight.
 */
#include "settings/card_clock.h"

#include <chrono>
#include <cstdio>
#include <strings.h>

namespace tessary::wizard {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

// Two decimal digits at `at`, or -1.
int TwoDigits(const std::string& text, size_t at) {
  if (at + 2 > text.size()) return -1;
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

std::optional<std::chrono::year_month_day> ParseDate(const std::string& text) {
  // Slashes must sit at 2 and 5, and each part must be two digits, with the year read as two
  // two-digit halves.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const int month = TwoDigits(text, 0), day = TwoDigits(text, 3);
  const int century = TwoDigits(text, 6), years = TwoDigits(text, 8);
  if (month < 0 || day < 0 || century < 0 || years < 0) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(century * 100 + years),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // ok() rejects month 13 or a day past the month's end, so 02/29/2023 fails while 02/29/2024
  // passes.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string FormatDate(const std::chrono::year_month_day& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

// The card's time as the comparison reads it: its first eight characters.
std::string CardClockText(const std::string& card_time) { return card_time.substr(0, 8); }

// Seconds from the page's time to the card's, the shorter way round the clock: -43199 to 43200.
int ShortestDifference(int page, int card) {
  // The double modulo keeps d in 0..86399 even when the gap is negative: page 86399 and card 1
  // give (-86398 % 86400 + 86400) % 86400 = 2.
  int d = ((card - page) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  // Past half a day, the other way round is shorter: page 1 and card 86399 give 86398, which
  // becomes -2. A gap of exactly 43200 stays positive.
  if (d > kSecondsPerDay / 2) d -= kSecondsPerDay;
  return d;
}

}  // namespace

std::optional<int> SecondsOfDay(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const int h = TwoDigits(text, 0), m = TwoDigits(text, 3), s = TwoDigits(text, 6);
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

bool TimeDiffers(const std::string& page_time, const std::string& card_time) {
  const std::optional<int> page = SecondsOfDay(page_time);
  const std::optional<int> card = SecondsOfDay(CardClockText(card_time));
  if (!page || !card) return true;
  const int d = ShortestDifference(*page, *card);
  return d > kClockAllowanceSeconds || d < -kClockAllowanceSeconds;
}

bool DateMatches(const std::string& page_date, const std::string& card_date, const std::string& page_time,
                 const std::string& card_time) {
  // The size check adds equal length, which strcasecmp over c_str does not test on its own,
  // because it stops at a NUL.
  if (strcasecmp(page_date.c_str(), card_date.c_str()) == 0 && page_date.size() == card_date.size())
    return true;
  const std::optional<int> page = SecondsOfDay(page_time);
  const std::optional<int> card = SecondsOfDay(CardClockText(card_time));
  const std::optional<std::chrono::year_month_day> date = ParseDate(page_date);
  if (!page || !card || !date) return false;
  // reached is the page time moved by the gap, and a value outside 0..86399 means midnight lay
  // between the two times. Page 86399 and card 1 give 86399 + 2 = 86401, so days = 1.
  const int reached = *page + ShortestDifference(*page, *card);
  int days = 0;
  if (reached >= kSecondsPerDay) days = 1;
  else if (reached < 0) days = -1;
  if (days == 0) return false;
  const std::chrono::year_month_day shifted{std::chrono::sys_days(*date) + std::chrono::days(days)};
  // The comparison is exact, letter case included, against FormatDate's zero-padded form:
  // 12/31/2023 shifted by one day gives 01/01/2024.
  return card_date == FormatDate(shifted);
}

}  // namespace tessary::wizard
