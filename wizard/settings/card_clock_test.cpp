// The card's date and time against the page's after a transmission.
#include "settings/card_clock.h"

#include <gtest/gtest.h>

namespace tessary::wizard {
namespace {

// Midnight is 0 and the last second is 86399. Rejected are hour 24, a minute or second of 60, a
// one-digit hour, other separators, letters and a trailing space, because only exactly eight
// characters parse.
TEST(SecondsOfDay, ReadsOnlyATimeOfDay) {
  EXPECT_EQ(SecondsOfDay("00:00:00"), 0);
  EXPECT_EQ(SecondsOfDay("23:59:59"), 86399);
  for (const char* bad : {"", "24:00:00", "12:60:00", "12:00:60", "1:02:03", "12-00-00", "ab:cd:ef", "12:00:00 "})
    EXPECT_FALSE(SecondsOfDay(bad).has_value()) << '"' << bad << '"';
}

// Each row holds a page time, a card time and whether TimeDiffers should report a difference.
struct TimeCase {
  const char* page;
  const char* card;
  bool differs;
};

class TimeComparison : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeComparison, ShortestWayRoundTheClockEitherDirection) {
  EXPECT_EQ(TimeDiffers(GetParam().page, GetParam().card), GetParam().differs)
      << GetParam().page << " against " << GetParam().card;
}

// A gap of 2 passes and a gap of 3 fails, in either direction. Across midnight, 23:59:59 to
// 00:00:01 is a gap of 2, while 23:59:58 to 00:00:01 is 3. Twelve hours apart gives exactly 43200,
// which is over the allowance.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeComparison,
    ::testing::Values(TimeCase{"12:00:00", "12:00:00", false}, TimeCase{"12:00:00", "12:00:02", false},
                      TimeCase{"12:00:00", "12:00:03", true}, TimeCase{"12:00:02", "12:00:00", false},
                      TimeCase{"12:00:03", "12:00:00", true},  // a card clock behind the page
                      TimeCase{"23:59:59", "00:00:01", false}, TimeCase{"00:00:01", "23:59:59", false},
                      TimeCase{"23:59:58", "00:00:01", true}, TimeCase{"00:00:00", "12:00:00", true},
                      // Only the card's first eight characters count.
                      TimeCase{"08:30:00", "08:30:01 extra", false},
                      // A text that is no time of day is a difference.
                      TimeCase{"08:30:00", "", true}, TimeCase{"08:30:00", "noon", true},
                      TimeCase{"", "08:30:00", true}, TimeCase{"25:00:00", "25:00:00", true}));

// Each row holds both dates, both times and whether DateMatches should accept the card's date.
struct DateCase {
  const char* page_date;
  const char* card_date;
  const char* page_time;
  const char* card_time;
  bool matches;
};

class DateComparison : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateComparison, NeighbouringDayOnlyAcrossMidnight) {
  const DateCase& c = GetParam();
  EXPECT_EQ(DateMatches(c.page_date, c.card_date, c.page_time, c.card_time), c.matches)
      << c.page_date << ' ' << c.page_time << " against " << c.card_date << ' ' << c.card_time;
}

// The date shifts forward across a year end, into a leap day and past a non-leap February, and
// back across a year start. At noon a one-second gap gives 43201, so there is no shift and 03/05
// fails. A shift moves exactly one day, so 01/02/2024 and 12/30/2023 fail, as do an unparsable
// card time and an unparsable page date.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateComparison,
    ::testing::Values(DateCase{"03/04/2024", "03/04/2024", "12:00:00", "12:00:00", true},
                      DateCase{"03/04/2024", "03/05/2024", "12:00:00", "12:00:01", false},
                      DateCase{"12/31/2023", "01/01/2024", "23:59:59", "00:00:01", true},
                      DateCase{"02/28/2024", "02/29/2024", "23:59:59", "00:00:00", true},
                      DateCase{"02/28/2023", "03/01/2023", "23:59:59", "00:00:00", true},
                      DateCase{"01/01/2024", "12/31/2023", "00:00:00", "23:59:59", true},
                      // No midnight between the two times: another date is a difference.
                      DateCase{"12/31/2023", "01/01/2024", "23:59:50", "23:59:52", false},
                      // Across midnight, but not the neighbouring day.
                      DateCase{"12/31/2023", "01/02/2024", "23:59:59", "00:00:01", false},
                      DateCase{"12/31/2023", "12/30/2023", "23:59:59", "00:00:01", false},
                      DateCase{"12/31/2023", "01/01/2024", "23:59:59", "garbage", false},
                      DateCase{"not a date", "01/01/2024", "23:59:59", "00:00:01", false}));

}  // namespace
}  // namespace tessary::wizard
