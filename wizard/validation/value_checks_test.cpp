// The value checks on their own: tables of texts each check takes and refuses, and the readers of
// numbers, times and dates behind them.
#include "validation/value_checks.h"

#include <gtest/gtest.h>

#include <limits>

#include "forms/procedures.h"

namespace tessary::wizard {
namespace {

// One text and the int a check returns for it: 0 when taken, 1 when refused, as CheckIpAddress and
// isNum answer.
struct Case {
  const char* text;
  int result;
};

TEST(CheckIpAddress, TakesFourPartsOfOneToThreeDigitsEachAtMost255) {
  const Case cases[] = {
      {"1.2.3.4", 0},          {"0.0.0.0", 0},          {"255.255.255.255", 0}, {"010.001.000.001", 0},
      {"192.168.10.200", 0},   {"1.2.3", 1},            {"1.2.3.", 1},          {"1.1.1.", 1},
      {"1234.1.1.1", 1},       {"256.1.1.1", 1},        {"1.256.1.1", 1},       {"1.1.1.256", 1},
      {"1.1.1.1.1", 1},        {" 1.2.3.4", 1},         {"1.2.3.4 ", 1},        {"1..2.3.4", 1},
      {".1.2.3.4", 1},         {"1.2.3.00255", 1},      {"1.2.3.0004", 1},      {"a.b.c.d", 1},
      {"1.2.3.4x", 1},         {"-1.2.3.4", 1},         {"1.2.3.99999999999999999999", 1},
      {"", 1},                 {"1.2.3.4\r\n", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckIpAddress(c.text), c.result) << '"' << c.text << '"';
}

// The address is passed by value, so the caller's string is checked but never changed.
TEST(CheckIpAddress, LeavesTheCallersTextAsItWas) {
  std::string address = "10.20.30.40";
  EXPECT_EQ(CheckIpAddress(address), 0);
  EXPECT_EQ(address, "10.20.30.40");
}

TEST(Check_AddressZero, CountsAllZeroPartsAndShortOrUndottedTextsAsZero) {
  struct ZeroCase {
    const char* text;
    bool zero;
  };
  // 1234567 is all digits and 10.0.0 is under 7 characters, so both give true at once. 10.20.30
  // runs out of dots at its fourth part, and a.b.c.d has leading number 0 in each part. 0.0.0.0.5
  // counts only its first four parts. The 20-digit part saturates to UINT32_MAX, so only three
  // parts are zero.
  const ZeroCase cases[] = {
      {"0.0.0.0", true},     {"00.000.0.0", true}, {"0.0.0.1", false},  {"1.0.0.0", false},
      {"1234567", true},     {"", true},           {"10.0.0", true},    {"10.20.30", true},
      {"10.0.0.0", false},   {"0.0.0.0.5", true},  {"a.b.c.d", true},   {"99999999999999999999.0.0.0", false},
  };
  for (const ZeroCase& c : cases) EXPECT_EQ(Check_AddressZero(c.text), c.zero) << '"' << c.text << '"';
}

TEST(IsNumAndIsEmptyText, TestDigitsAndEmptinessOnly) {
  // isNum looks at characters only, so a 20-digit text too large for any integer still counts as
  // digits and returns 0.
  const Case digits[] = {{"", 1}, {"007", 0}, {"7a", 1}, {"-5", 1}, {" 5", 1}, {"5 ", 1}, {"1.5", 1},
                         {"12345678901234567890", 0}};
  for (const Case& c : digits) EXPECT_EQ(isNum(c.text), c.result) << '"' << c.text << '"';
  EXPECT_EQ(IsEmptyText(""), 1);
  EXPECT_EQ(IsEmptyText(" "), 0);
  EXPECT_EQ(IsEmptyText("x"), 0);
}

TEST(DigitsValue, SaturatesInsteadOfWrapping) {
  constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
  EXPECT_EQ(DigitsValue("0"), 0u);
  EXPECT_EQ(DigitsValue("065535"), 65535u);
  // For 4294967295 the last step compares 429496729 with (4294967295 - 5) / 10 = 429496729, which
  // is not greater, so the maximum is reached exactly. With a final 6 the bound drops to 429496728
  // and the value saturates.
  EXPECT_EQ(DigitsValue("4294967295"), kMax);
  EXPECT_EQ(DigitsValue("4294967296"), kMax);       // one past: would wrap to 0
  EXPECT_EQ(DigitsValue("4294967356"), kMax);       // would wrap to 60
  EXPECT_EQ(DigitsValue("99999999999999999999999"), kMax);
  EXPECT_EQ(LeadingNumber("12ab"), 12u);
  EXPECT_EQ(LeadingNumber("ab"), 0u);
  EXPECT_EQ(LeadingNumber(""), 0u);
}

TEST(NormalisedTime, TakesTwentyFourHourTimesAndRefusesDisguisedMidnight) {
  struct TimeCase {
    const char* text;
    const char* normalised;  // null: refused
  };
  // Parts of one digit are padded and missing seconds read as 00, so 9:5 becomes 09:05:00. 0:00
  // and 00:00 also read as midnight but differ from the full text 00:00:00, so NormalisedTime
  // refuses them.
  const TimeCase cases[] = {
      {"13:45", "13:45:00"},   {"00:00:00", "00:00:00"}, {"23:59:59", "23:59:59"}, {"1:02:03", "01:02:03"},
      {"9:5", "09:05:00"},     {"12:00:00", "12:00:00"}, {"5", nullptr},           {"25:00:00", nullptr},
      {"24:00:00", nullptr},   {"12:60:00", nullptr},    {"12:00:60", nullptr},    {"", nullptr},
      {"0:00", nullptr},       {"00:00", nullptr},       {"1:23:456", nullptr},    {"12:00:00:00", nullptr},
      {" 12:00", nullptr},     {"12:00 ", nullptr},      {"12:00 PM", nullptr},    {"12-00-00", nullptr},
      {"123:00", nullptr},     {"12:", nullptr},         {":30", nullptr},
  };
  for (const TimeCase& c : cases) {
    std::optional<std::string> t = NormalisedTime(c.text);
    // The streamed *t in the refused branch is evaluated only when EXPECT_FALSE fails, that is,
    // only when t holds a value.
    if (c.normalised) EXPECT_EQ(t.value_or("refused"), c.normalised) << '"' << c.text << '"';
    else EXPECT_FALSE(t.has_value()) << '"' << c.text << "\" gave " << *t;
  }
}

TEST(NormalisedDate, TakesMonthFirstCalendarDatesFrom1998To2097) {
  struct DateCase {
    const char* text;
    const char* normalised;  // null: refused
  };
  // A text with a dash has only its dashes replaced, so 12.25-2003 becomes 12.25/2003, splits into
  // two parts and is refused, while 12/25.2003 has its one dot replaced. 97 and 30 map to 1997 and
  // 1930, both before 1998. Three- and five-digit years fail the reader.
  const DateCase cases[] = {
      {"12/25/2003", "12/25/2003"}, {"12-25-2003", "12/25/2003"}, {"12.25.2003", "12/25/2003"},
      {"1/2/2000", "01/02/2000"},   {"01/01/99", "01/01/1999"},   {"01/01/98", "01/01/1998"},
      {"12/31/2097", "12/31/2097"}, {"01/01/1998", "01/01/1998"}, {"6/7/29", "06/07/2029"},
      {"02/29/2000", "02/29/2000"}, {"02/29/2004", "02/29/2004"}, {"12/25.2003", "12/25/2003"},
      {"12/25/1997", nullptr},      {"01/01/2098", nullptr},      {"01/01/97", nullptr},
      {"01/01/30", nullptr},        {"25/12/2003", nullptr},      {"13/01/2003", nullptr},
      {"00/10/2003", nullptr},      {"10/00/2003", nullptr},      {"02/30/2004", nullptr},
      {"04/31/2003", nullptr},      {"02/29/2001", nullptr},      {"02/29/2003", nullptr},
      {"06/31/2003", nullptr},      {"09/31/2003", nullptr},      {"11/31/2003", nullptr},
      {"12252003", nullptr},        {"", nullptr},                {"12,25,2003", nullptr},
      {"12/25", nullptr},           {"12/25/2003/1", nullptr},    {"12/25/203", nullptr},
      {"12/25/02003", nullptr},     {"012/25/2003", nullptr},     {" 12/25/2003", nullptr},
      {"12/25/2003 ", nullptr},     {"Dec/25/2003", nullptr},     {"12.25-2003", nullptr},
      {"12/25/99999999999999999999", nullptr},
  };
  for (const DateCase& c : cases) {
    std::optional<std::string> d = NormalisedDate(c.text);
    if (c.normalised) EXPECT_EQ(d.value_or("refused"), c.normalised) << '"' << c.text << '"';
    else EXPECT_FALSE(d.has_value()) << '"' << c.text << "\" gave " << *d;
  }
}

// 254 is kMaxFieldBytes. The codes 0xE9 and 0xFF lie above the C1 range 128 to 159 and pass.
TEST(IsFieldText, AllowsUpTo254BytesWithoutControlCharacters) {
  EXPECT_TRUE(IsFieldText(""));
  EXPECT_TRUE(IsFieldText(std::string(254, 'a')));
  EXPECT_FALSE(IsFieldText(std::string(255, 'a')));
  // What the .ini grammar refuses but the card takes stays allowed, Latin-1 letters too.
  EXPECT_TRUE(IsFieldText(" lead?\\`~ blank"));
  EXPECT_TRUE(IsFieldText("caf\xE9 \xFF"));
  // The NUL case is built with its length 3 so the NUL stays inside the text; 0x85 falls in the C1
  // range.
  const std::string bad[] = {"a\rb", "a\nb", "a\tb", std::string("a\0b", 3), "a\x7F", "a\x85", "\x1B"};
  for (const std::string& text : bad) EXPECT_FALSE(IsFieldText(text)) << text;
}

TEST(IsFieldKey, LetsEditingKeysThroughAndStopsControlCharacters) {
  // 8 and 13 pass as editing keys while tab (9) is refused. 0xA0 is the first code above the C1
  // range, and 256 is past the byte range.
  for (int ascii : {8, 13, 32, int{'a'}, int{'~'}, int{'?'}, int{'\\'}, 0xE9, 0xA0, 0xFF})
    EXPECT_TRUE(IsFieldKey(ascii)) << ascii;
  for (int ascii : {0, 9, 10, 27, 31, 127, 0x80, 0x9F, 256}) EXPECT_FALSE(IsFieldKey(ascii)) << ascii;
}

}  // namespace
}  // namespace tessary::wizard
