// The value checks: accepted and refused values of every value kind, with the byte stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "checks.hpp"

namespace {

using Check = bool (*)(std::string_view, std::uint8_t&);

// One call to a check: a label for messages, the check itself, the input text and the byte
// expected.
struct ValueCase {
  const char* kind;
  Check check;
  const char* text;
  int expected;  // -1: refused
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.kind << " " << c.text; }

class ValueCases : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueCases, AcceptsOrRefuses) {
  const ValueCase& c = GetParam();
  // The byte starts at 0xEE, so a refused value can be seen leaving it alone and an accepted one
  // can be seen writing it.
  std::uint8_t value = 0xEE;
  bool accepted = c.check(c.text, value);
  if (c.expected < 0) {
    EXPECT_FALSE(accepted) << c.kind << " " << c.text;
    EXPECT_EQ(value, 0xEE) << "a refused value leaves the byte alone";
  } else {
    ASSERT_TRUE(accepted) << c.kind << " " << c.text;
    EXPECT_EQ(value, c.expected) << c.kind << " " << c.text;
  }
}

// Case does not matter. yes, enable and enabled give 1; no, disable and disabled give 0. "Enabled
// Traps" passes with words after it, but "yes please" is refused. Cut words such as "enabl", and
// other words such as "on" or "non", are refused.
INSTANTIATE_TEST_SUITE_P(
    OnOff, ValueCases,
    ::testing::Values(ValueCase{"onoff", quillet::checkOnOff, "yes", 1},
                      ValueCase{"onoff", quillet::checkOnOff, "YES", 1},
                      ValueCase{"onoff", quillet::checkOnOff, "enable", 1},
                      ValueCase{"onoff", quillet::checkOnOff, "Enabled Traps", 1},
                      ValueCase{"onoff", quillet::checkOnOff, "no", 0},
                      ValueCase{"onoff", quillet::checkOnOff, "disable", 0},
                      ValueCase{"onoff", quillet::checkOnOff, "DISABLED", 0},
                      ValueCase{"onoff", quillet::checkOnOff, "on", -1},
                      ValueCase{"onoff", quillet::checkOnOff, "enabl", -1},
                      ValueCase{"onoff", quillet::checkOnOff, "disabl", -1},
                      ValueCase{"onoff", quillet::checkOnOff, "yes please", -1},
                      ValueCase{"onoff", quillet::checkOnOff, "non", -1}));

// MD5 gives 1 and basic gives 0. The access words give read 0x20, write 0x21 and noaccess 0x22.
// "noaccess at all" passes with words after it, but "readonly", a cut word and the empty text are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Words, ValueCases,
    ::testing::Values(ValueCase{"auth", quillet::checkAuthentication, "MD5", 1},
                      ValueCase{"auth", quillet::checkAuthentication, "md5", 1},
                      ValueCase{"auth", quillet::checkAuthentication, "basic", 0},
                      ValueCase{"auth", quillet::checkAuthentication, "MD5x", -1},
                      ValueCase{"auth", quillet::checkAuthentication, "Bas", -1},
                      ValueCase{"access", quillet::checkAccess, "read", 0x20},
                      ValueCase{"access", quillet::checkAccess, "WRITE", 0x21},
                      ValueCase{"access", quillet::checkAccess, "NoAccess", 0x22},
                      ValueCase{"access", quillet::checkAccess, "noaccess at all", 0x22},
                      ValueCase{"access", quillet::checkAccess, "noacces", -1},
                      ValueCase{"access", quillet::checkAccess, "readonly", -1},
                      ValueCase{"access", quillet::checkAccess, "", -1}));

// Auto-logout accepts 1 to 10, and several inputs share a byte: 6, 7 and 8 give 5, and 9 and "010"
// give 6. 4294967297 is 2^32 + 1 and is refused. Temperature allows 0 to 60 and refuses 316, which
// is 60 + 256. Humidity allows 10 to 90 and refuses 266, which is 10 + 256.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ValueCases,
    ::testing::Values(ValueCase{"autologout", quillet::checkAutoLogout, "1", 0},
                      ValueCase{"autologout", quillet::checkAutoLogout, "5", 4},
                      ValueCase{"autologout", quillet::checkAutoLogout, "6", 5},
                      ValueCase{"autologout", quillet::checkAutoLogout, "7", 5},
                      ValueCase{"autologout", quillet::checkAutoLogout, "8", 5},
                      ValueCase{"autologout", quillet::checkAutoLogout, "9", 6},
                      ValueCase{"autologout", quillet::checkAutoLogout, "010", 6},
                      ValueCase{"autologout", quillet::checkAutoLogout, "0", -1},
                      ValueCase{"autologout", quillet::checkAutoLogout, "11", -1},
                      ValueCase{"autologout", quillet::checkAutoLogout, "4294967297", -1},
                      ValueCase{"temperature", quillet::checkTemperature, "0", 0},
                      ValueCase{"temperature", quillet::checkTemperature, "60", 60},
                      ValueCase{"temperature", quillet::checkTemperature, "61", -1},
                      ValueCase{"temperature", quillet::checkTemperature, "316", -1},
                      ValueCase{"humidity", quillet::checkHumidity, "10", 10},
                      ValueCase{"humidity", quillet::checkHumidity, "90", 90},
                      ValueCase{"humidity", quillet::checkHumidity, "9", -1},
                      ValueCase{"humidity", quillet::checkHumidity, "91", -1},
                      ValueCase{"humidity", quillet::checkHumidity, "266", -1},
                      ValueCase{"humidity", quillet::checkHumidity, "", -1}));

// A date text and whether it names a real day.
struct DateCase {
  const char* date;
  bool exists;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.date; }

class CalendarDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(CalendarDates, RefusesDaysThatDoNotExist) {
  EXPECT_EQ(quillet::checkCalendarDate(GetParam().date), GetParam().exists) << GetParam().date;
}

// 2000 and 2004 have February 29 but 1999 does not. April, June, September and November refuse day
// 31, and February refuses 30 and 31.
INSTANTIATE_TEST_SUITE_P(Days, CalendarDates,
                         ::testing::Values(DateCase{"1/31/1998", true}, DateCase{"2/28/1999", true},
                                           DateCase{"2/29/1999", false}, DateCase{"2/29/2000", true},
                                           DateCase{"2/29/2004", true}, DateCase{"2/30/2000", false},
                                           DateCase{"2/31/1999", false}, DateCase{"4/31/2000", false},
                                           DateCase{"04/30/2000", true}, DateCase{"6/31/2001", false},
                                           DateCase{"9/31/2001", false}, DateCase{"11/31/2001", false},
                                           DateCase{"12/31/2098", true}, DateCase{"7/31/2050", true}));

struct PortStep {
  std::uint8_t field;  // 9 Telnet, 10 Web, 12 FTP server
  const char* port;
  bool accepted;
};

void PrintTo(const PortStep& s, std::ostream* os) { *os << int{s.field} << ":" << s.port; }

class PortOrder : public ::testing::TestWithParam<std::vector<PortStep>> {};

// Each sequence uses a fresh PortCheck, and the steps run in order, so every step sees only the
// ports accepted before it.
TEST_P(PortOrder, ComparesWithEarlierPortsOnly) {
  quillet::PortCheck ports;
  int step = 0;
  for (const PortStep& s : GetParam()) {
    EXPECT_EQ(ports.accept(s.field, s.port), s.accepted) << "step " << step << " port " << s.port;
    ++step;
  }
}

// Each service accepts its own default (23, 80, 21) or a port from 5000 to 65535, but not another
// service's default. Leading zeros are ignored. A port that is refused is not remembered, so Web
// can take 5001 after losing 5000. Field 11 and an overlong number are refused.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PortOrder,
    ::testing::Values(
        std::vector<PortStep>{{9, "23", true}, {10, "80", true}, {12, "21", true}},
        std::vector<PortStep>{{9, "5000", true}, {10, "5000", false}, {12, "5000", false}, {10, "5001", true}},
        std::vector<PortStep>{{10, "5000", true}, {9, "5000", false}, {12, "5000", false}},
        std::vector<PortStep>{{12, "65535", true}, {9, "65535", false}, {10, "65535", false}},
        std::vector<PortStep>{{10, "23", false}, {9, "80", false}, {12, "22", false}, {9, "21", false}},
        std::vector<PortStep>{{9, "4999", false}, {9, "65536", false}, {9, "0", false}, {9, "00023", true}},
        // A service may change its own port; the other services then compare with the newer one.
        std::vector<PortStep>{{9, "6000", true}, {9, "6001", true}, {10, "6000", true}, {12, "6001", false}},
        std::vector<PortStep>{{9, "99999999999999999999", false}, {11, "80", false}}));

// A 254-character run of zeros ending in 80 is accepted; a 255-character run ending in 21 is
// refused even though 21 is FTP's default.
TEST(PortCheck, RefusesADigitRunLongerThanATextTravels) {
  quillet::PortCheck ports;
  EXPECT_TRUE(ports.accept(10, std::string(252, '0') + "80"));
  EXPECT_FALSE(ports.accept(12, std::string(253, '0') + "21"));
}

// Both outputs are zero-padded to fixed lengths with separators at index 2. The date must also
// pass checkCalendarDate, so the current year must lie inside that check's range.
TEST(LocalClock, FormatsDateAndTimeZeroPadded) {
  char date[16], time[16];
  quillet::localDate(date, sizeof date);
  quillet::localTime(time, sizeof time);
  EXPECT_EQ(std::string(date).size(), 10u);
  EXPECT_EQ(std::string(time).size(), 8u);
  EXPECT_TRUE(quillet::checkCalendarDate(date)) << date;
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(time[2], ':');
}

}  // namespace
