// The focus handlers, driven as a person: type into a field, move on with Tab or a click, and see
// the message, the old value back in the box and the focus where the person put it.
#include "validation/check_fixture.h"

namespace tessary::wizard::testing {
namespace {

class FocusTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    // Express mode starts off for every test here; the one test that needs it turns it on again
    // after this setup.
    SetExpress(false);
    FillValidSettings();
    // The flag starts true so each test can see what a handler did to it: a valid change clears
    // it, while a refusal or an untouched field leaves it true.
    config().state.SettingsSaved = true;
  }
  // Shows the page and makes the control reachable whatever the page's switches say.
  forms::Control& Reach(int page, const std::string& name, int index = kSingle) {
    // Going to the page first puts the control on screen before it is enabled and focused.
    GoToPage(page);
    forms::Control* control = config().Find(name, index);
    // Walks up the container() chain and enables the control and every frame holding it, so a
    // switch that greys out a frame cannot stop the focus; the control must exist, as it is
    // dereferenced below.
    for (forms::Control* c = control; c; c = c->container()) c->SetEnabled(true);
    return *control;
  }
  // Typed views of a control by name and index; Combo has no index because every combo box used
  // here is single.
  forms::TextBox& Box(const std::string& name, int index = kSingle) { return C<forms::TextBox>(name, index); }
  forms::ComboBox& Combo(const std::string& name) { return C<forms::ComboBox>(name); }
  bool Saved() { return config().state.SettingsSaved; }
  // Moves the focus away as a click into another control does, without the click.
  void LeaveField() { person::Focus(C<forms::CommandButton>("CloseButton")); }
};

// Every field with a focus handler, its page and field-table row.
struct Field {
  // kSingle for a control that is not part of an indexed set, else the set element.
  const char* name;
  int index;
  // The page that Reach shows before touching the control.
  int page;
  // Index into kFieldRows, which gives the field's kind, label and default for the expected
  // message.
  int row;
};
// Fifty-four entries, one per field with a focus handler; the count is asserted below and fixes
// how many messages the first test expects.
const Field kFields[] = {
    {"IPText", kSingle, 3, 0},          {"MaskText", kSingle, 3, 1},        {"GatewayText", kSingle, 3, 2},
    {"accnText", 1, 6, 30},             {"acnmsText", 1, 6, 31},            {"accnText", 2, 6, 33},
    {"acnmsText", 2, 6, 34},            {"accnText", 3, 6, 36},             {"acnmsText", 3, 6, 37},
    {"accnText", 4, 6, 39},             {"acnmsText", 4, 6, 40},            {"tr1cnText", kSingle, 7, 42},
    {"tr1nmsText", kSingle, 7, 43},     {"tr2cnText", kSingle, 7, 46},      {"tr2nmsText", kSingle, 7, 47},
    {"tr3cnText", kSingle, 7, 50},      {"tr3nmsText", kSingle, 7, 51},     {"tr4cnText", kSingle, 7, 54},
    {"tr4nmsText", kSingle, 7, 55},     {"sysNameText", kSingle, 8, 22},    {"sysConText", kSingle, 8, 23},
    {"sysLocText", kSingle, 8, 24},     {"FullDate", kSingle, 8, 26},       {"SysTime", kSingle, 8, 27},
    {"LogoutTime", kSingle, 9, 14},     {"AdminUsername", kSingle, 9, 16},  {"AdminPassword", kSingle, 9, 17},
    {"txtMD5Auth", 0, 9, 18},           {"UserUsername", kSingle, 9, 19},   {"UserPassword", kSingle, 9, 20},
    {"txtMD5Auth", 1, 9, 21},           {"ContactName", 1, 10, 58},         {"ContactName", 2, 10, 60},
    {"ContactName", 3, 10, 62},         {"ContactName", 4, 10, 64},         {"Probe1HiTmpVal", kSingle, 11, 66},
    {"Probe1LoTmpVal", kSingle, 11, 68}, {"Probe1HiHumVal", kSingle, 11, 70}, {"Probe1LoHumVal", kSingle, 11, 72},
    {"Probe2HiTmpVal", kSingle, 11, 74}, {"Probe2LoTmpVal", kSingle, 11, 76}, {"Probe2HiHumVal", kSingle, 11, 78},
    {"Probe2LoHumVal", kSingle, 11, 80}, {"Filename", kSingle, 12, 28},     {"TelnetPortText", kSingle, 13, 11},
    {"HttpPort", kSingle, 13, 13},      {"TftpAddress", kSingle, 14, 4},    {"FtpAddress", kSingle, 14, 5},
    {"FtpUsername", kSingle, 14, 6},    {"FtpPassword", kSingle, 14, 7},    {"FtpServerPort", kSingle, 14, 9},
    {"sendUsername", 1, 19, 6},         {"sendPassword", 1, 19, 7},         {"sendPort", 1, 19, 9},
};

TEST_F(FocusTest, EveryFieldRefusesABadValueWithItsRowsMessageAndPutsTheOldOneBack) {
  // Guards the box count checked at the end of the test, which assumes exactly one message per
  // field.
  ASSERT_EQ(std::size(kFields), 54u);
  for (const Field& field : kFields) {
    const FieldRow& row = kFieldRows[field.row];
    // Names the field as name(index) in any failure inside this iteration.
    SCOPED_TRACE(std::string(field.name) + "(" + std::to_string(field.index) + ")");
    forms::Control& control = Reach(field.page, field.name, field.index);
    bool combo = control.kind() == forms::Kind::kComboBox;
    // A combo box gets a number as its old value ("4" for the auto-logout row, "20" otherwise); a
    // text box gets "before".
    const std::string old = combo ? (row.kind == kCheckAutoLogout ? "4" : "20") : "before";
    Put(field.name, field.index, old);
    std::string bad, message;
    // Picks a value the row's kind refuses and the message it brings: an empty text for text rows,
    // port "1" for the three port kinds, and "7" or "999" for the rest.
    switch (row.kind) {
      case kCheckText:
        bad = "";
        // The MD5 phrase rows 18 and 21 add the length hint to the default in the message, for
        // example "ochre gate signal or use a phrase with length > 14".
        message = Invalid(row.label, "", row.default_value +
                                             std::string(field.row == 18 || field.row == 21
                                                             ? " or use a phrase with length > 14" : ""));
        break;
      case kCheckFtpPort:
      case kCheckTelnetPort:
      case kCheckWebPort:
        bad = "1";
        message = InvalidPort(row.label, bad, row.default_value);
        break;
      default:
        bad = row.kind == kCheckAutoLogout ? "7" : "999";
        message = Invalid(row.label, bad, row.default_value);
    }
    ASSERT_TRUE(person::Type(control, bad));
    // While the focus is still in the field, the refused text stays in the box; the message is
    // expected from the handler that runs on leaving.
    EXPECT_EQ(Text(field.name, field.index), bad);
    ui_->ExpectBox(message);
    LeaveField();
    // Leaving puts the old value back.
    EXPECT_EQ(Text(field.name, field.index), old);
    // The focus stays on the control that took it.
    EXPECT_EQ(config().focused(), &C<forms::CommandButton>("CloseButton"));
    // A refusal leaves the settings marked saved.
    EXPECT_TRUE(Saved());
  }
  // 54 fields give 54 boxes, so no field showed a second message or none at all.
  EXPECT_EQ(ui_->boxes().size(), 54u);
}

TEST_F(FocusTest, TabAwayFromABadValueShowsTheMessageAndLeavesTheFocusWhereThePersonMovedIt) {
  Reach(8, "sysNameText");
  ASSERT_TRUE(person::Type(Box("sysNameText"), ""));
  ui_->ExpectBox(Invalid("System Name", "", "Unknown"));
  // Tab moves the focus in tab order, so it lands on sysConText, the next box on the page.
  ASSERT_TRUE(person::Tab(config()));
  EXPECT_EQ(Box("sysNameText").text(), "Unknown");
  EXPECT_EQ(config().focused(), &Box("sysConText"));
  // Field refusals use the critical icon.
  EXPECT_EQ(ui_->boxes().back().icon, forms::Icon::kCritical);
  // A click into another box after a bad value: the box it went to keeps the focus.
  ASSERT_TRUE(person::Type(Box("sysConText"), ""));
  ui_->ExpectBox(Invalid("System Contact", "", "Unknown"));
  ASSERT_TRUE(person::Click(Box("sysLocText")));
  // A click works the same way as Tab: the clicked box keeps the focus, and the refused box gets
  // its old value back.
  EXPECT_EQ(config().focused(), &Box("sysLocText"));
  EXPECT_EQ(Box("sysConText").text(), "Unknown");
  EXPECT_TRUE(Saved());
}

TEST_F(FocusTest, GotFocusKeepsTheOldValueInTheFieldsSlot) {
  Reach(8, "sysNameText");
  // Put sets the text directly, so no handler runs until the box gets the focus.
  Put("sysNameText", "Rack 7");
  ASSERT_TRUE(person::Focus(Box("sysNameText")));
  // Entering the system name box copies its text into the SNMP record field, which serves as the
  // old value.
  EXPECT_EQ(config().records.SnmpMiscRecord.Name, "Rack 7");
  Reach(9, "AdminPassword");
  Put("AdminPassword", "secret");
  ASSERT_TRUE(person::Focus(Box("AdminPassword")));
  // The admin password's old value goes into a slot of its own in the validation state, not into a
  // record.
  EXPECT_EQ(config().validation.OldAdminPassword, "secret");
  // The auto-logout combo stores the item code, not the text, so a later refusal brings back the
  // text for that code.
  ASSERT_TRUE(person::Focus(Combo("LogoutTime")));
  EXPECT_EQ(config().records.SystemRecord.AutoLogout, 2);  // "3" minutes
  Reach(11, "Probe2HiHumVal");
  Put("Probe2HiHumVal", "70");
  ASSERT_TRUE(person::Focus(Combo("Probe2HiHumVal")));
  // A threshold's old value is kept as a number in the probe record.
  EXPECT_EQ(config().records.DashwellProbeRecord.Probe2HighHumidityThreshold, 70);
  EXPECT_TRUE(Saved());
}

TEST_F(FocusTest, EnteringAndLeavingWithoutTypingKeepsTheSettingsSaved) {
  for (const Field& field : kFields) {
    if (field.page == 19) continue;  // the transfer page's boxes come with their own test
    forms::Control& control = Reach(field.page, field.name, field.index);
    // Entering and leaving an untouched field must show no message, not even for the values filled
    // in by setup.
    ASSERT_TRUE(person::Focus(control)) << field.name;
    LeaveField();
    EXPECT_TRUE(Saved()) << field.name;
  }
  // None of the 50 fields visited showed a message.
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(FocusTest, AValidChangeClearsSettingsSavedAndLetterCaseCounts) {
  Reach(8, "sysNameText");
  ASSERT_TRUE(person::Type(Box("sysNameText"), "unknown"));
  person::Tab(config());
  // "unknown" differs from the old value only in case; it is still taken as a change, so the box
  // keeps it and the flag clears.
  EXPECT_EQ(Box("sysNameText").text(), "unknown");
  EXPECT_FALSE(Saved());
  // A refused value afterwards leaves the flag as it is.
  config().state.SettingsSaved = true;
  Reach(14, "FtpServerPort");
  // 5021 is taken with no message expected, so the flag, set true again just above, goes false
  // once more.
  ASSERT_TRUE(person::Type(Box("FtpServerPort"), "5021"));
  LeaveField();
  EXPECT_FALSE(Saved());
}

TEST_F(FocusTest, DateAndTimeCompareTheirNormalisedForm) {
  // Both boxes are reached so that both are enabled and Tab from the date lands on the time.
  Reach(8, "FullDate");
  Reach(8, "SysTime");
  ASSERT_TRUE(person::Type(Box("FullDate"), "1-1-99"));
  person::Tab(config());
  // The accepted date is rewritten month/day/four-digit year: "1-1-99" becomes "01/01/1999".
  EXPECT_EQ(Box("FullDate").text(), "01/01/1999");
  EXPECT_EQ(config().focused(), &Box("SysTime"));
  ASSERT_TRUE(person::Type(Box("SysTime"), "12:00"));
  LeaveField();
  EXPECT_EQ(Box("SysTime").text(), "12:00:00");
  // The rewritten date and time match the old values, so neither counts as a change and the flag
  // stays true.
  EXPECT_TRUE(Saved());
  ASSERT_TRUE(person::Type(Box("FullDate"), "2/29/2004"));
  LeaveField();
  // 2004 is a leap year, so 29 February is taken; it differs from the old date, so the flag
  // clears.
  EXPECT_EQ(Box("FullDate").text(), "02/29/2004");
  EXPECT_FALSE(Saved());
  config().state.SettingsSaved = true;
  ASSERT_TRUE(person::Type(Box("FullDate"), "2/29/2005"));
  // 2005 has no 29 February; the message shows the row's default "01/01/99" while the box gets
  // back the last accepted date.
  ui_->ExpectBox(Invalid("Date", "2/29/2005", "01/01/99"));
  LeaveField();
  EXPECT_EQ(Box("FullDate").text(), "02/29/2004");
  EXPECT_TRUE(Saved());
}

TEST_F(FocusTest, ExpressModeRefusesAZeroAddressEvenWhenItWasTheOldValue) {
  // In express mode an all-zero address is refused even if it is the field's old value.
  SetExpress(true);
  Reach(3, "IPText");
  Put("IPText", "0.0.0.0");
  // Entering twice shows the message twice: the refusal does not mark the field as already
  // reported.
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(person::Focus(Box("IPText")));
    ui_->ExpectBox(Express("System IP Address"));
    LeaveField();
    EXPECT_EQ(Box("IPText").text(), "0.0.0.0");
  }
  ASSERT_TRUE(person::Type(Box("IPText"), "10.1.1.1"));
  LeaveField();
  EXPECT_FALSE(Saved());
  // Only the two zero-address messages were shown; the valid address brought none.
  EXPECT_EQ(ui_->boxes().size(), 2u);
}

TEST_F(FocusTest, LogoutTimeKeepsItsCode) {
  Reach(9, "LogoutTime");
  // With an empty text the combo holds no item text, so the code from setup stays in place.
  Put("LogoutTime", "");
  // A text that is none of the items keeps code 2, so a refusal brings back "3".
  ASSERT_TRUE(person::Type(Combo("LogoutTime"), "7"));
  ui_->ExpectBox(Invalid("Auto Logout", "7", "3"));
  LeaveField();
  EXPECT_EQ(Combo("LogoutTime").text(), "3");
  // A refusal keeps the flag, even though the box went from empty text to "3".
  EXPECT_TRUE(Saved());
  ASSERT_TRUE(person::Focus(Combo("LogoutTime")));
  LeaveField();
  // Entering and leaving with "3" unchanged is no change.
  EXPECT_TRUE(Saved());
  ASSERT_TRUE(person::Choose(Combo("LogoutTime"), 6));  // "10"
  LeaveField();
  EXPECT_EQ(Combo("LogoutTime").text(), "10");
  EXPECT_FALSE(Saved());
}

TEST_F(FocusTest, ThresholdsCompareNumbersAndComeBackInPlainDecimal) {
  Reach(11, "Probe1HiTmpVal");
  Put("Probe1HiTmpVal", "60");
  // "060" is the same number as the old 60, so it is no change, and the record keeps 60.
  ASSERT_TRUE(person::Type(Combo("Probe1HiTmpVal"), "060"));
  LeaveField();
  EXPECT_TRUE(Saved());
  EXPECT_EQ(config().records.DashwellProbeRecord.Probe1HighTempThreshold, 60);
  // 4294967356 is 2^32 + 60.
  ASSERT_TRUE(person::Type(Combo("Probe1HiTmpVal"), "4294967356"));  // would wrap to 60
  // The refusal is by range, so the message still shows the text as typed.
  ui_->ExpectBox(Invalid("Environment Probe 1 High Temperature Threshold", "4294967356", "60"));
  LeaveField();
  EXPECT_EQ(Combo("Probe1HiTmpVal").text(), "60");
  // A different valid number clears the flag.
  ASSERT_TRUE(person::Type(Combo("Probe1HiTmpVal"), "30"));
  LeaveField();
  EXPECT_FALSE(Saved());
}

TEST_F(FocusTest, AThresholdThatIsNoByteLeavesTheRecordAsItWas) {
  Reach(11, "Probe1LoHumVal");
  // The record is set directly, apart from the box, so the test can see that a refused text leaves
  // it untouched.
  config().records.DashwellProbeRecord.Probe1LowHumidityThreshold = 40;
  // Letters, a number one past the byte range, an overlong number, an empty text and a negative
  // number: each is refused.
  for (const char* text : {"abc", "256", "99999999999999999999", "", "-1"}) {
    Put("Probe1LoHumVal", text);
    ASSERT_TRUE(person::Focus(Combo("Probe1LoHumVal")));
    EXPECT_EQ(config().records.DashwellProbeRecord.Probe1LowHumidityThreshold, 40) << text;
    // The message uses the row's default "10", not the record's 40.
    ui_->ExpectBox(Invalid("Environment Probe 1 Low Humidity Threshold", text, "10"));
    LeaveField();
    // The box gets back the number from the record, not the refused text.
    EXPECT_EQ(Combo("Probe1LoHumVal").text(), "40");
  }
}

TEST_F(FocusTest, Md5PhrasesOfFourteenAreRefusedAndFifteenTaken) {
  Reach(9, "txtMD5Auth", 1);
  // "14 characters!" is exactly 14 characters long: 2 + 1 + 10 + 1.
  ASSERT_TRUE(person::Type(Box("txtMD5Auth", 1), "14 characters!"));
  ui_->ExpectBox(Invalid("Device Manager MD5 Authentication Phrase", "14 characters!",
                         "ochre gate signal or use a phrase with length > 14"));
  LeaveField();
  // The refused phrase is replaced by the phrase that was there before.
  EXPECT_EQ(Box("txtMD5Auth", 1).text(), "ochre gate signal");
  ASSERT_TRUE(person::Type(Box("txtMD5Auth", 1), "15 characters!!"));
  LeaveField();
  // A 15-character phrase is kept as typed, and the change clears the flag.
  EXPECT_EQ(Box("txtMD5Auth", 1).text(), "15 characters!!");
  EXPECT_FALSE(Saved());
}

TEST_F(FocusTest, TransferPageOldValuesAreKeptOnEntryAndChangesClearSettingsSaved) {
  // Put sets element 1 of the transfer page's boxes without running a handler.
  Put("sendPort", 1, "5021");
  Put("sendUsername", 1, "apc");
  // Next keeps the three texts before any has had the focus; any index means element 1.
  sendUsername_GotFocus(config(), 0);
  sendPassword_GotFocus(config(), 1);
  sendPort_GotFocus(config(), 7);
  EXPECT_EQ(config().validation.OldSendUsername, "apc");
  // "rvt" is the password put there by FillValidSettings; the handler copied it as it stood.
  EXPECT_EQ(config().validation.OldSendPassword, "rvt");
  EXPECT_EQ(config().validation.OldSendPort, "5021");
  Reach(19, "sendPort", 1);
  // The transfer port conflicts with the card's Web port by number.
  ASSERT_TRUE(person::Type(Box("sendPort", 1), "0080"));
  // The port message adds the conflict after the typed value and keeps the row's default "21".
  ui_->ExpectBox(InvalidPort("FTP Server Port", "0080(Can not have the same port number as the Web port(80))", "21"));
  LeaveField();
  // The box gets back the value kept on entry by sendPort_GotFocus above.
  EXPECT_EQ(Box("sendPort", 1).text(), "5021");
  EXPECT_TRUE(Saved());
  ASSERT_TRUE(person::Type(Box("sendPassword", 1), "other"));
  LeaveField();
  // A changed password is taken and clears the flag.
  EXPECT_FALSE(Saved());
}

TEST_F(FocusTest, BoxesThatFeedARecordTakeAtMost254CharactersWithoutControlCharacters) {
  Reach(8, "sysNameText");
  ASSERT_TRUE(person::Type(Box("sysNameText"), std::string(300, 'n')));
  // Typed text beyond the box's maximum of 254 characters is dropped.
  EXPECT_EQ(Box("sysNameText").text(), std::string(254, 'n'));
  // Pasted text loses its line breaks, tabs and escapes; Latin-1 letters and .ini-refused ones stay.
  ASSERT_TRUE(person::Type(Box("sysNameText"), "a\tb\r\nc\x1B\x7F\x85 ?\\`~\xE9"));
  // Of "a\tb\r\nc\x1B\x7F\x85 ?\\`~\xE9" only the tab, CR, LF, ESC, DEL and 0x85 go; the rest
  // stay, \xE9 included.
  EXPECT_EQ(Box("sysNameText").text(), "abc ?\\`~\xE9");
  ASSERT_TRUE(person::PressKey(config(), forms::kKeyBack));
  // Backspace is still let through and removes the last character.
  EXPECT_EQ(Box("sysNameText").text(), "abc ?\\`~");
  LeaveField();
  EXPECT_FALSE(Saved());
  // The same limits hold for every text box that feeds a record or a file.
  struct Ref {
    // The control's name.
    const char* name;
    // The control's index.
    int index;
    // The page to show first.
    int page;
  };
  // One box from each page with text boxes, pages 23 and 26 included, which have no focus
  // handlers.
  const Ref boxes[] = {{"IPText", kSingle, 3},   {"accnText", 3, 6},     {"tr2cnText", kSingle, 7},
                       {"txtMD5Auth", 0, 9},     {"ContactName", 4, 10}, {"Filename", kSingle, 12},
                       {"HttpPort", kSingle, 13}, {"FtpPassword", kSingle, 14}, {"sendUsername", 1, 19},
                       {"sendIp", kSingle, 19},  {"BootpTCPIP", 1, 23},  {"Description", 2, 26}};
  for (const Ref& ref : boxes) {
    SCOPED_TRACE(ref.name);
    Reach(ref.page, ref.name, ref.index);
    EXPECT_EQ(Box(ref.name, ref.index).max_length(), 254u);
    // RaiseKeyPress takes the key by reference; a swallowed key comes back as 0.
    int ascii = '\n';
    Box(ref.name, ref.index).RaiseKeyPress(ascii);
    EXPECT_EQ(ascii, 0);
    // An ordinary letter comes back unchanged.
    ascii = 'x';
    Box(ref.name, ref.index).RaiseKeyPress(ascii);
    EXPECT_EQ(ascii, 'x');
  }
}

}  // namespace
}  // namespace tessary::wizard::testing
