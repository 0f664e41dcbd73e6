// Check_Error on a started wizard: the rule and exact message of every check kind, express mode and
// its zero-address count, the MD5 length rule, port conflicts, and the silent send-mark test.
#include "validation/check_fixture.h"

namespace tessary::wizard::testing {
namespace {

// Tests Check_Error both as the page checks call it, with messages shown, and silently, with the
// summary row's send mark also tested. Each test starts from the fixture's started wizard with
// express mode off and the three service-port boxes at their defaults. RunCases makes one call per
// case and checks the result, the number of boxes shown and the critical icon. The direct calls
// check what the call changes: the value grown in place by a port conflict, the zero-address
// count, the error and compare tables, and the date and time boxes.
const std::string kLabel = "Field";
const std::string kMd5Label = "Administrator MD5 Authentication Phrase";

// One call's expectation: an empty message means the value passes with result 0 and no box;
// otherwise that exact text must be shown and the result is 1.
struct Case {
  int kind;
  std::string value;
  std::string message;  // "" the value passes
};

class FieldCheckTest : public CheckTest {
 protected:
  // The port boxes get their own defaults so that no port case meets a conflict unless a test
  // changes a box, and express mode is off so the zero address passes.
  void SetUp() override {
    CheckTest::SetUp();
    SetExpress(false);
    Put("HttpPort", "80");
    Put("TelnetPortText", "23");
    Put("FtpServerPort", "21");
  }

  // Each case with its expected box: result, message and icon.
  void RunCases(const std::vector<Case>& cases, const std::string& label = kLabel) {
    for (const Case& c : cases) {
      SCOPED_TRACE("kind " + std::to_string(c.kind) + " \"" + c.value + '"');
      // Taking the count before each call lets the assertion demand exactly one new box for a
      // refused case and none for a passing one; the ASSERT ends the loop at the first mismatch.
      size_t shown = ui_->boxes().size();
      if (!c.message.empty()) ui_->ExpectBox(c.message);
      EXPECT_EQ(Check(c.kind, c.value, label), c.message.empty() ? 0 : 1);
      ASSERT_EQ(ui_->boxes().size(), shown + (c.message.empty() ? 0 : 1));
      if (!c.message.empty()) {
        EXPECT_EQ(ui_->boxes().back().icon, forms::Icon::kCritical);
      }
    }
  }
  // Both use "dflt", the default text that Check passes when no other is given.
  static std::string Bad(const std::string& value) { return Invalid(kLabel, value, "dflt"); }
  static std::string BadPort(const std::string& value) { return InvalidPort(kLabel, value, "dflt"); }
};

// 254 characters pass and 255 are refused, so the text rule's length limit lies between them; CR,
// LF and tab are refused as well.
TEST_F(FieldCheckTest, TextTakesAnyNonEmptyTextARecordCanCarry) {
  RunCases({
      {kCheckText, "x", ""},
      {kCheckText, " ?\\`~ kept", ""},  // refused by the .ini grammar, taken by the card
      {kCheckText, std::string(254, 'a'), ""},
      {kCheckText, "", Bad("")},
      {kCheckText, std::string(255, 'a'), Bad(std::string(255, 'a'))},
      {kCheckText, "two\r\nlines", Bad("two\r\nlines")},
      {kCheckText, "tab\there", Bad("tab\there")},
  });
}

// The MD5 rule applies only when the label equals one of the two phrase labels in ErrInfo. For the
// empty phrase the length refusal comes after the text refusal and replaces its message kind, so
// the phrase message is the one shown.
TEST_F(FieldCheckTest, Md5PhrasesNeedFifteenCharacters) {
  auto message = [&](const std::string& value) {
    return Invalid(kMd5Label, value, "dflt or use a phrase with length > 14");
  };
  RunCases({{kCheckText, "fourteen chars", message("fourteen chars")},
            {kCheckText, "fifteen chars!!", ""},
            {kCheckText, "", message("")}},  // an empty phrase gets the phrase message
           kMd5Label);
  // The same 14 characters pass under a label that is not a phrase label.
  RunCases({{kCheckText, "Device Manager", ""}}, "Device Manager User Name");
  RunCases({{kCheckText, "short", Invalid("Device Manager MD5 Authentication Phrase", "short",
                                          "dflt or use a phrase with length > 14")}},
           "Device Manager MD5 Authentication Phrase");
}

// Outside express mode the zero address and leading zeros pass, and the zero-address count must
// not move.
TEST_F(FieldCheckTest, AddressesOutsideExpressMode) {
  int16_t zeros = config().validation.ZeroAddressCount;
  RunCases({
      {kCheckIpAddress, "0.0.0.0", ""},
      {kCheckIpAddress, "010.001.000.001", ""},
      {kCheckIpAddress, "1.2.3", Bad("1.2.3")},
      {kCheckIpAddress, "1.2.3.00255", Bad("1.2.3.00255")},
      {kCheckIpAddress, "256.1.1.1", Bad("256.1.1.1")},
  });
  EXPECT_EQ(config().validation.ZeroAddressCount, zeros);
}

TEST_F(FieldCheckTest, ExpressModeRefusesAndCountsTheZeroAddress) {
  SetExpress(true);
  config().validation.ZeroAddressCount = 0;
  RunCases({
      {kCheckIpAddress, "0.0.0.0", Express(kLabel)},
      {kCheckIpAddress, "1.2.3", Express(kLabel)},  // too short counts as zero: one message only
      {kCheckIpAddress, "10.0.0.1", ""},
      {kCheckIpAddress, "1.2.3.256", Bad("1.2.3.256")},
  });
  EXPECT_EQ(config().validation.ZeroAddressCount, 2);
}

// "060" passes the temperature range because InRange compares numbers, but "010" fails auto logout
// because OneOf compares words. 4294967356 is 2^32 + 60 and 18446744073709551626 is 2^64 + 10, so
// each lands in range if the number wraps. Kinds 12 and -1 reach the default case, which refuses
// with no message kind and so shows "Unknown error!".
TEST_F(FieldCheckTest, WordsNumbersAndChoices) {
  RunCases({
      {kCheckEnabled, "enabled", ""},       {kCheckEnabled, "disabled", ""},
      {kCheckEnabled, "Enabled", Bad("Enabled")},
      {kCheckAccessType, "noaccess", ""},   {kCheckAccessType, "none", Bad("none")},
      {kCheckTemperature, "0", ""},         {kCheckTemperature, "60", ""},
      {kCheckTemperature, "060", ""},       {kCheckTemperature, "61", Bad("61")},
      {kCheckTemperature, "-1", Bad("-1")}, {kCheckTemperature, "1.5", Bad("1.5")},
      {kCheckTemperature, "", Bad("")},
      // Would wrap to 60 in a 32-bit conversion.
      {kCheckTemperature, "4294967356", Bad("4294967356")},
      {kCheckHumidity, "9", Bad("9")},      {kCheckHumidity, "10", ""},
      {kCheckHumidity, "90", ""},           {kCheckHumidity, "91", Bad("91")},
      {kCheckHumidity, "18446744073709551626", Bad("18446744073709551626")},
      {kCheckAutoLogout, "10", ""},         {kCheckAutoLogout, "8", ""},
      {kCheckAutoLogout, "6", Bad("6")},    {kCheckAutoLogout, "010", Bad("010")},
      {kCheckAutoLogout, "", Bad("")},
      {12, "x", "Unknown error!"},          {-1, "x", "Unknown error!"},
  });
}

// A refused date or time leaves its box as it was. An accepted one writes its normal form into the
// box and leaves the caller's value unchanged.
TEST_F(FieldCheckTest, DatesAndTimesPassNormalisedIntoTheirBoxes) {
  Put("FullDate", "before");
  Put("SysTime", "before");
  RunCases({{kCheckDate, "02/30/2004", Bad("02/30/2004")}, {kCheckTime, "25:00:00", Bad("25:00:00")}});
  EXPECT_EQ(Text("FullDate"), "before");
  EXPECT_EQ(Text("SysTime"), "before");
  std::string date = "12-25-2003", time = "13:45";
  EXPECT_EQ(Check_Error(config(), kCheckDate, date, true, false, kLabel, "dflt", 0), 0);
  EXPECT_EQ(Check_Error(config(), kCheckTime, time, true, false, kLabel, "dflt", 0), 0);
  EXPECT_EQ(date, "12-25-2003");
  EXPECT_EQ(time, "13:45");
  EXPECT_EQ(Text("FullDate"), "12/25/2003");
  EXPECT_EQ(Text("SysTime"), "13:45:00");
  EXPECT_EQ(CheckDate(config(), "1/2/2000"), 0);
  EXPECT_EQ(Text("FullDate"), "01/02/2000");
  EXPECT_EQ(CheckTime(config(), "5"), 1);
  EXPECT_EQ(Text("SysTime"), "13:45:00");
}

// "021" equals the default as a number; " 21" is not all digits and "123456" is longer than five
// characters. A Telnet value of 21 meets the FTP box, which holds 21 from SetUp.
TEST_F(FieldCheckTest, PortsTakeTheirDefaultOrFiveThousandUp) {
  RunCases({
      {kCheckFtpPort, "21", ""},           {kCheckFtpPort, "021", ""},
      {kCheckFtpPort, "5000", ""},         {kCheckFtpPort, "65535", ""},
      {kCheckFtpPort, "4999", BadPort("4999")},
      {kCheckFtpPort, "65536", BadPort("65536")},
      {kCheckFtpPort, "22", BadPort("22")},
      {kCheckFtpPort, "123456", BadPort("123456")},
      {kCheckFtpPort, "", BadPort("")},    {kCheckFtpPort, " 21", BadPort(" 21")},
      {kCheckTelnetPort, "23", ""},        {kCheckTelnetPort, "21", BadPort("21" + std::string(
                                               "(Can not have the same port number as the Ftp Server port(21))"))},
      {kCheckWebPort, "80", ""},           {kCheckWebPort, "8080", ""},
      {kCheckWebPort, "79", BadPort("79")},
  });
}

// A conflict appends the other box's phrase and text to the value, so the message shows the longer
// value. Boxes are compared in the rule's order before the range test, so the first match wins,
// even over a port's own default.
TEST_F(FieldCheckTest, PortConflictsCompareNumbersAndExtendTheValue) {
  const std::string web = "(Can not have the same port number as the Web port(";
  const std::string telnet = "(Can not have the same port number as the Telnet port(";
  const std::string ftp = "(Can not have the same port number as the Ftp Server port(";
  // The FTP server port (and the transfer page's port, which uses its rule) against Web, then Telnet.
  std::string value = "23";
  ui_->ExpectBox(BadPort("23" + telnet + "23))"));
  EXPECT_EQ(Check_Error(config(), kCheckFtpPort, value, true, false, kLabel, "dflt", 0), 1);
  EXPECT_EQ(value, "23" + telnet + "23))");
  value = "080";
  ui_->ExpectBox(BadPort("080" + web + "80))"));
  EXPECT_EQ(Check_Error(config(), kCheckFtpPort, value, true, false, kLabel, "dflt", 0), 1);
  // A Telnet port equal to the Web box is refused with the Web phrase even when it is its default.
  Put("HttpPort", "023");
  value = "23";
  ui_->ExpectBox(BadPort("23" + web + "023))"));
  EXPECT_EQ(Check_Error(config(), kCheckTelnetPort, value, true, false, kLabel, "dflt", 0), 1);
  // A Web port equal to both other boxes reports the Telnet one only.
  Put("TelnetPortText", "8080");
  Put("FtpServerPort", "8080");
  value = "8080";
  ui_->ExpectBox(BadPort("8080" + telnet + "8080))"));
  EXPECT_EQ(Check_Error(config(), kCheckWebPort, value, true, false, kLabel, "dflt", 0), 1);
  // Boxes that hold no number conflict with nothing.
  Put("TelnetPortText", "");
  Put("FtpServerPort", "x21");
  value = "5021";
  EXPECT_EQ(Check_Error(config(), kCheckWebPort, value, true, false, kLabel, "dflt", 0), 0);
  EXPECT_EQ(value, "5021");
  // Four refusals above showed one box each; the last call showed none.
  EXPECT_EQ(ui_->boxes().size(), 4u);
}

// With the display off no box is ever shown, and a field whose value passes can still fail on its
// summary row's mark.
TEST_F(FieldCheckTest, SilentChecksAlsoNeedTheSummaryRowsSendMark) {
  auto silent = [&](int kind, std::string value, int row, bool add_table = false) {
    return Check_Error(config(), kind, value, false, add_table, kLabel, "dflt", row);
  };
  // Row 0 holds the heading (empty before the summary is built): refused even for a good value.
  EXPECT_EQ(silent(kCheckText, "good", 0), 1);
  config().summary.SummarySelect[0] = "Send";
  EXPECT_EQ(silent(kCheckText, "good", 0), 1);
  // Marks are matched exactly: "no " with its trailing space is taken, but "yes " and other cases
  // are not.
  for (const char* mark : {"yes", "no", "no "}) {
    config().summary.SummarySelect[5] = mark;
    EXPECT_EQ(silent(kCheckText, "good", 5), 0) << mark;
    EXPECT_EQ(silent(kCheckText, "", 5), 1) << mark;
  }
  for (const char* mark : {"YES", "NO ", "Yes", "yes ", ""}) {
    config().summary.SummarySelect[5] = mark;
    EXPECT_EQ(silent(kCheckText, "good", 5), 1) << '"' << mark << '"';
  }
  EXPECT_EQ(silent(kCheckText, "good", 26), 0);  // row 26's mark is never asked for
  // Rows outside the summary table read as an empty mark, which is refused.
  EXPECT_EQ(silent(kCheckText, "good", -1), 1);
  EXPECT_EQ(silent(kCheckText, "good", 101), 1);
  // Express mode counts silently refused zero addresses too.
  SetExpress(true);
  config().validation.ZeroAddressCount = 0;
  config().summary.SummarySelect[1] = "yes";
  EXPECT_EQ(silent(kCheckIpAddress, "0.0.0.0", 1), 1);
  EXPECT_EQ(config().validation.ZeroAddressCount, 1);
  EXPECT_TRUE(ui_->boxes().empty());
}

// The first call adds only an error entry, for the mark "YES", because "good" passes. The second
// has a good mark but a refused humidity value, so it adds only a compare entry.
TEST_F(FieldCheckTest, AddTableRecordsRefusedValuesAndMarks) {
  auto silent = [&](int kind, std::string value, int row) {
    return Check_Error(config(), kind, value, false, true, kLabel, "dflt", row);
  };
  config().summary.SummarySelect[7] = "YES";
  EXPECT_EQ(silent(kCheckText, "good", 7), 1);
  config().summary.SummarySelect[7] = "yes";
  EXPECT_EQ(silent(kCheckHumidity, "95", 7), 1);
  const ValidationState& v = config().validation;
  ASSERT_EQ(v.ErrorCount, 1);
  EXPECT_EQ(v.ErrorField[0], kLabel);
  EXPECT_EQ(v.ErrorValue[0], "YES");
  EXPECT_EQ(v.ErrorDefault[0], "'yes' or 'no'");
  ASSERT_EQ(v.CompareCount, 1);
  EXPECT_EQ(v.CompareName[0], kLabel);
  EXPECT_EQ(v.CompareSent[0], "95");
  EXPECT_EQ(v.CompareCard[0], "dflt");
  EXPECT_TRUE(ui_->boxes().empty());
}

}  // namespace
}  // namespace tessary::wizard::testing
