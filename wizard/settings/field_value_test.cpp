// SetFieldValue: a summary row's value placed into its page control whatever its check says, the
// refusal recorded silently, the send mark selecting the field's list item; and a whole settings
// list file read back onto the pages field by field.
#include <cstdio>
#include <fstream>

#include "files/settings_list.h"
#include "settings/field_value.h"
#include "validation/check_fixture.h"
#include "validation/field_table.h"

namespace tessary::wizard::testing {
namespace {

class FieldValue : public CheckTest {
 protected:
  // Field k with its field-table row's kind, default and label, as a settings-list walk calls it.
  int Set(int field, const std::string& value, const std::string& mark = "YES") {
    config().summary.SummaryValue[field] = value;
    config().summary.SummarySelect[field] = mark;
    const ErrorInfo& row = config().ErrInfo[field - 1];
    return SetFieldValue(config(), field, row.Kind, row.Default, row.Label);
  }
  bool Selected(const char* list, int item) { return C<forms::ListBox>(list).Selected(item); }
  int CompareCount() { return config().validation.CompareCount; }
  int ErrorCount() { return config().validation.ErrorCount; }
};

// Kinds with a field each: the value reaches the control as it stands, passed or refused, and only
// a refusal leaves an entry (label, value, default) in the comparison table.
TEST_F(FieldValue, ValueIsPlacedWhateverTheCheckSays) {
  struct Case {
    int field;
    const char* value;
    int result;
    const char* control;
  } cases[] = {
      {23, "Rack 7", 0, "sysNameText"},         // text
      {23, "", 1, "sysNameText"},
      {1, "10.1.2.3", 0, "IPText"},             // IP address
      {1, "10.1.2", 1, "IPText"},
      {44, "300.1.1.1", 1, "tr1nmsText"},
      {67, "45", 0, "Probe1HiTmpVal"},          // temperature threshold
      {67, "61", 1, "Probe1HiTmpVal"},
      {71, "9", 1, "Probe1HiHumVal"},           // humidity threshold
      {71, "90", 0, "Probe1HiHumVal"},
      {15, "10", 0, "LogoutTime"},              // auto logout
      {15, "6", 1, "LogoutTime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " '" + c.value + "'");
    const ErrorInfo& row = config().ErrInfo[c.field - 1];
    const int before = CompareCount();
    EXPECT_EQ(Set(c.field, c.value), c.result);
    EXPECT_EQ(Text(c.control), c.value);
    EXPECT_EQ(config().summary.SummaryValue[c.field], c.value) << "the table keeps its value";
    ASSERT_EQ(CompareCount(), before + c.result);
    if (c.result == 1) {
      EXPECT_EQ(config().validation.CompareName[before], row.Label);
      EXPECT_EQ(config().validation.CompareSent[before], c.value);
      EXPECT_EQ(config().validation.CompareCard[before], row.Default);
    }
  }
  EXPECT_EQ(ErrorCount(), 0) << "every send mark was good";
  EXPECT_TRUE(ui_->boxes().empty()) << "the check is silent";
}

// The send mark as the settings-list reader leaves it ("YES", "NO ") or as the file holds it
// ("yes", "no "); anything else clears the item and goes to the error table.
TEST_F(FieldValue, SendMarkSelectsTheListItem) {
  struct Case {
    const char* mark;
    bool selected;
    int result;
  } cases[] = {
      {"YES", true, 0}, {"yes", true, 0}, {"NO ", false, 0}, {"no ", false, 0},
      {"no", false, 0}, {"Yes", false, 1}, {"YES ", false, 1}, {"", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.mark + "'");
    C<forms::ListBox>("lstSystem").SetSelected(8, !c.selected);
    const int before = ErrorCount();
    EXPECT_EQ(Set(23, "Rack 7", c.mark), c.result);
    EXPECT_EQ(Selected("lstSystem", 8), c.selected);
    EXPECT_EQ(config().summary.SummarySelect[23], c.mark) << "the table keeps the reader's case";
    ASSERT_EQ(ErrorCount(), before + c.result);
    if (c.result == 1) {
      EXPECT_EQ(config().validation.ErrorField[before], "System Name");
      EXPECT_EQ(config().validation.ErrorValue[before], c.mark);
      EXPECT_EQ(config().validation.ErrorDefault[before], "'yes' or 'no'");
    }
  }
  EXPECT_EQ(CompareCount(), 0);
  EXPECT_EQ(Text("sysNameText"), "Rack 7");
}

// The row comes from the field number alone: counters left by a summary rebuild neither move it
// nor change.
TEST_F(FieldValue, AccessTypeSelectsOneOptionOfItsRow) {
  struct Case {
    const char* word;
    const char* option;  // null: the row keeps its options
    int result;
  } cases[] = {
      {"noaccess", "acnaOption", 0}, {"read", "acreOption", 0},   {"write", "acweOption", 0},
      {"disabled", "acreOption", 1}, {"enabled", "acweOption", 1}, {"Read", nullptr, 1},
      {"", nullptr, 1},
  };
  const char* options[] = {"acreOption", "acweOption", "acnaOption"};
  SummaryTable& t = config().summary;
  t.SummaryCommunityCount = 8;
  t.SummaryRow = 8;
  t.SummaryAccessTypeCount = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    for (int row = 1; row <= 4; ++row) C<forms::OptionButton>("acreOption", row).SetValue(true);
    C<forms::OptionButton>("acnaOption", 2).SetValue(true);
    EXPECT_EQ(Set(36, c.word), c.result);  // access type of row 2
    for (const char* option : options) {
      const bool expected = c.option ? option == std::string(c.option) : option == std::string("acnaOption");
      EXPECT_EQ(C<forms::OptionButton>(option, 2).value(), expected) << option;
    }
    for (int row : {1, 3, 4}) EXPECT_TRUE(C<forms::OptionButton>("acreOption", row).value()) << "row " << row;
    EXPECT_TRUE(Selected("lstSnmp", 6));
  }
  EXPECT_EQ(t.SummaryCommunityCount, 8);
  EXPECT_EQ(t.SummaryRow, 8);
  EXPECT_EQ(t.SummaryAccessTypeCount, 8);
  // No access made the row's community and address unusable: the option's own click handler ran.
  Set(36, "noaccess");
  EXPECT_FALSE(C<forms::TextBox>("acnmsText", 2).enabled());
  Set(36, "write");
  EXPECT_TRUE(C<forms::TextBox>("acnmsText", 2).enabled());

  // Community and address of row 3 go to row 3's boxes.
  EXPECT_EQ(Set(37, "grounds"), 0);
  EXPECT_EQ(Set(38, "10.0.0.9"), 0);
  EXPECT_EQ(Text("accnText", 3), "grounds");
  EXPECT_EQ(Text("acnmsText", 3), "10.0.0.9");
  EXPECT_TRUE(Selected("lstSnmp", 7));
  EXPECT_TRUE(Selected("lstSnmp", 8));
}

TEST_F(FieldValue, PortShowsTheNumberItStartsWith) {
  struct Case {
    const char* value;
    const char* shown;
    int result;
  } cases[] = {
      {"0021", "21", 0},   {"21", "21", 0},     {"", "0", 1}, {"ftp", "0", 1}, {"6000x", "6000", 1},
      {"000", "0", 1},     {"99999999999999999999999", "99999999999999999999999", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.value + "'");
    EXPECT_EQ(Set(10, c.value), c.result);
    EXPECT_EQ(Text("FtpServerPort"), c.shown);
  }
}

// A port equal to another service's box is refused with the conflict in the comparison table; the
// summary table keeps the value as read and the box shows it.
TEST_F(FieldValue, PortConflictDoesNotChangeTheTable) {
  Put("HttpPort", "8080");
  EXPECT_EQ(Set(12, "8080"), 1);
  EXPECT_EQ(Text("TelnetPortText"), "8080");
  EXPECT_EQ(config().summary.SummaryValue[12], "8080");
  ASSERT_EQ(CompareCount(), 1);
  EXPECT_EQ(config().validation.CompareSent[0], "8080(Can not have the same port number as the Web port(8080))");
}

TEST_F(FieldValue, CheckBoxesAndAuthenticationRunTheirHandlers) {
  EXPECT_EQ(Set(45, "disabled"), 0);
  EXPECT_EQ(C<forms::CheckBox>("tr1teCheck").value(), 0);
  EXPECT_FALSE(C<forms::TextBox>("tr1nmsText").enabled()) << "the trap switch's toggle ran";
  EXPECT_EQ(Set(45, "enabled"), 0);
  EXPECT_EQ(C<forms::CheckBox>("tr1teCheck").value(), 1);
  EXPECT_TRUE(C<forms::TextBox>("tr1nmsText").enabled());
  EXPECT_EQ(Set(45, "on"), 1);
  EXPECT_EQ(C<forms::CheckBox>("tr1teCheck").value(), 0);

  // Field 26 has no list item; ticking it fills date and time from the PC clock, and the next two
  // fields then overwrite them.
  C<forms::CheckBox>("setCurDateTime").SetValue(0);
  Put("FullDate", "x");
  EXPECT_EQ(Set(26, "enabled", ""), 0);
  EXPECT_EQ(C<forms::CheckBox>("setCurDateTime").value(), 1);
  EXPECT_NE(Text("FullDate"), "x");
  EXPECT_EQ(Set(27, "03/04/2025"), 0);
  EXPECT_EQ(Text("FullDate"), "03/04/2025");

  EXPECT_EQ(Set(16, "disabled"), 0);
  EXPECT_EQ(Text("chkMD5Auth"), "Basic");
  EXPECT_FALSE(C<forms::TextBox>("txtMD5Auth", 0).enabled());
  EXPECT_EQ(Set(16, "enabled"), 0);
  EXPECT_EQ(Text("chkMD5Auth"), "MD5");
  EXPECT_TRUE(C<forms::TextBox>("txtMD5Auth", 0).enabled());
  EXPECT_EQ(Set(16, "MD5"), 1);
  EXPECT_EQ(Text("chkMD5Auth"), "");
  EXPECT_TRUE(C<forms::TextBox>("txtMD5Auth", 0).enabled()) << "an empty mode changes nothing";
  EXPECT_TRUE(ui_->boxes().empty());

  // Clearing the FTP server switch warns, as a person's click does.
  ui_->ExpectBox(
      "Warning:  Disabling the FTP Server Access will prevent you from \r\n"
      "\tusing this configuration Wizard for future remote downloads.");
  EXPECT_EQ(Set(9, "disabled"), 0);
  EXPECT_EQ(C<forms::CheckBox>("FtpServerActive").value(), 0);
}

TEST_F(FieldValue, FieldOutsideTheTableChangesNothing) {
  for (int field : {0, 83, -1, 100}) {
    config().summary.SummaryValue[1] = "1.2";
    EXPECT_EQ(SetFieldValue(config(), field, kCheckIpAddress, "0.0.0.0", "System IP Address"), 0);
  }
  EXPECT_NE(Text("IPText"), "1.2");
  EXPECT_EQ(CompareCount(), 0);
  EXPECT_EQ(ErrorCount(), 0);
}

// Pages to the summary, the summary to a settings list file, the file read back and every field
// placed again: the pages give the same summary, values and send marks alike.
TEST_F(FieldValue, SettingsListFileComesBackOntoThePages) {
  SetExpress(false);
  FillValidSettings();
  config().state.VersionLabel = kSettingsListHeader;  // the version a list is written with
  C<forms::CheckBox>("setCurDateTime").SetValue(0);
  Put("IPText", "10.20.30.40");
  Put("HttpPort", "8080");
  Put("accnText", 2, "grounds");
  C<forms::OptionButton>("acweOption", 1).SetValue(true);
  C<forms::OptionButton>("acnaOption", 3).SetValue(true);
  C<forms::CheckBox>("tr2ateCheck").SetValue(0);
  Put("Probe1HiTmpVal", "45");
  for (const char* list : {"lstNetwork", "lstSystem", "lstSnmp", "lstDashwell"}) {
    auto& box = C<forms::ListBox>(list);
    for (int i = 0; i < box.ListCount(); ++i) box.SetSelected(i, i % 3 != 1);
  }
  ShowSummary(config());
  const SummaryTable before = config().summary;
  const std::string path = ::testing::TempDir() + "/field-value-" + std::to_string(getpid()) + ".csv";
  std::ofstream(path, std::ios::binary) << SettingsListText(before);

  // Other values on the pages and in the table, then the file read back.
  Put("IPText", "10.9.9.9");
  C<forms::OptionButton>("acreOption", 1).SetValue(true);
  C<forms::CheckBox>("tr2ateCheck").SetValue(1);
  Put("Probe1HiTmpVal", "30");
  C<forms::ListBox>("lstSnmp").SetSelected(1, true);
  ShowSummary(config());
  ASSERT_EQ(ReadSettingsListFile(config(), path), 0);
  std::remove(path.c_str());

  std::vector<int> refused;
  for (int field = kFirstSettingsField; field <= kLastSettingsField; ++field) {
    const ErrorInfo& row = config().ErrInfo[field - 1];
    if (SetFieldValue(config(), field, row.Kind, row.Default, row.Label) != 0) refused.push_back(field);
  }
  // The summary words the authentication as the combo shows it ("Basic"), which the field's
  // on/off check refuses and the placing turns into an empty text.
  EXPECT_EQ(refused, std::vector<int>{16});
  EXPECT_EQ(ErrorCount(), 0);

  Put("chkMD5Auth", before.SummaryValue[16]);
  ShowSummary(config());
  for (int field = kFirstSettingsField; field <= kLastSettingsField; ++field) {
    EXPECT_EQ(config().summary.SummaryValue[field], before.SummaryValue[field]) << "field " << field;
    EXPECT_EQ(config().summary.SummarySelect[field], before.SummarySelect[field]) << "field " << field;
  }
  EXPECT_EQ(Text("IPText"), "10.20.30.40");
  EXPECT_TRUE(C<forms::OptionButton>("acweOption", 1).value());
  EXPECT_TRUE(ui_->boxes().empty());
}

}  // namespace
}  // namespace tessary::wizard::testing
