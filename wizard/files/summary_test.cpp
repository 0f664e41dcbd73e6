// The summary page: every row of the summary table against the pages of a full configuration, the
// send marks against the selection lists, and the page text as the .ini the table gives.
#include "files/summary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "files/ini_writer.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

// The version label that SetUp puts into the state; row 0's section is expected to carry exactly
// this text.
constexpr const char* kHeader = "Management Card v1.0.0";

// Starts the wizard from the "starting" fake folder and dismisses login with Cancel. Each test
// then gets its own start directory, where the summary writes its temporary .ini.
class SummaryTest : public WizardTest {
 protected:
  void SetUp() override {
    Open(FakeFolder("starting"));
    ASSERT_TRUE(gorlan_->Start());
    forms::person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
    // The process id in the name keeps parallel test runs from sharing a start directory.
    dir_ = ::testing::TempDir() + "/summary-" + std::to_string(getpid());
    mkdir(dir_.c_str(), 0755);
    // The summary writes kSummaryTempFile here, so tests can check that the file is gone
    // afterwards.
    config().state.StartDirectory = dir_;
    config().state.VersionLabel = kHeader;
  }
  void TearDown() override {
    // The base teardown runs before the start directory is removed with a quoted rm -rf.
    WizardTest::TearDown();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  // A text box receives its own name, or its name and element number. Text("accnText", 2) writes
  // "accnText2", so kValues reads as a list of control names.
  void Text(const std::string& name, int index = kSingle) {
    C<forms::TextBox>(name, index).SetText(index == kSingle ? name : name + std::to_string(index));
  }
  void Check(const std::string& name, int value, int index = kSingle) { C<forms::CheckBox>(name, index).SetValue(value); }
  void Combo(const std::string& name, const std::string& text) { C<forms::ComboBox>(name).SetText(text); }

  // Every field of the pages filled by code: text boxes hold their own name (and element number).
  void FillPages() {
    for (const char* name : {"IPText", "MaskText", "GatewayText", "TftpAddress", "FtpAddress", "FtpUsername",
                             "FtpPassword", "FtpServerPort", "TelnetPortText", "HttpPort", "AdminUsername",
                             "AdminPassword", "UserUsername", "UserPassword", "sysNameText", "sysConText",
                             "sysLocText", "FullDate", "SysTime", "Filename"}) {
      Text(name);
    }
    // Elements 0 and 1 reappear as rows 19 and 22, the two MD5 phrases.
    Text("txtMD5Auth", 0);
    Text("txtMD5Auth", 1);
    // Trap receiver k gets 1 and 0, shown as "enabled" and "disabled". ContactZone k%2 gives 1, 0,
    // 1, 0, so contacts 1 and 3 are enabled and 2 and 4 disabled.
    for (int k = 1; k <= 4; ++k) {
      Text("accnText", k);
      Text("acnmsText", k);
      Text("ContactName", k);
      Text("tr" + std::to_string(k) + "cnText");
      Text("tr" + std::to_string(k) + "nmsText");
      Check("tr" + std::to_string(k) + "teCheck", 1);
      Check("tr" + std::to_string(k) + "ateCheck", 0);
      Check("ContactZone", k % 2, k);
    }
    // BootpCheck 0 gives row 4 "disabled", FtpServerActive gives row 9 "enabled", and grayed
    // Telnet gives row 11 an empty value. setCurDateTime 0 gives row 26 "disabled".
    Check("BootpCheck", 0);
    Check("FtpServerActive", 1);
    Check("TelnetCheck", forms::CheckBox::kGrayed);
    Check("HttpActive", 1);
    Check("setCurDateTime", 0);
    Check("SNMPCheck", 1);
    Combo("LogoutTime", "5");
    Combo("chkMD5Auth", "MD5");
    // Name and value pairs. Probe 1 fills rows 67 to 74 and probe 2 rows 75 to 82, each as high
    // temperature, low temperature, high humidity and low humidity.
    const char* probes[] = {"Probe1HiTmpVal", "41", "Probe1LoTmpVal", "11", "Probe1HiHumVal", "81",
                            "Probe1LoHumVal", "21", "Probe2HiTmpVal", "42", "Probe2LoTmpVal", "12",
                            "Probe2HiHumVal", "82", "Probe2LoHumVal", "22"};
    for (size_t i = 0; i < std::size(probes); i += 2) Combo(probes[i], probes[i + 1]);
    // Probe 1 traps alternate 1, 0, 1, 0 and probe 2 traps 0, 1, 0, 1, which gives the alternating
    // enabled and disabled values in kValues.
    const char* traps[] = {"HiTmpTrap", "LoTmpTrap", "HiHumTrap", "LoHumTrap"};
    for (int t = 0; t < 4; ++t) {
      Check(std::string("Probe1") + traps[t], t % 2 == 0 ? 1 : 0);
      Check(std::string("Probe2") + traps[t], t % 2 == 0 ? 0 : 1);
    }
    // Access control 1 read, 2 write, 3 no access, 4 none of the three.
    const char* options[] = {"acreOption", "acweOption", "acnaOption"};
    // All three options are cleared first, and only k 1 to 3 gets one set. With none set, access
    // control 4 still reads "read" in row 42.
    for (int k = 1; k <= 4; ++k) {
      for (const char* option : options) C<forms::OptionButton>(option, k).SetValue(false);
      if (k <= 3) C<forms::OptionButton>(options[k - 1], k).SetValue(true);
    }
  }

  // The selection list and item of a row's send mark (row 26 has none).
  static std::pair<std::string, int> MarkItem(int row) {
    // Rows 1 to 14 map to network items 0 to 13, and rows 15 to 25 to system items 0 to 10. Rows
    // 27 to 29 map to system items 11 to 13, so row 27 gives item 11; row 26 would repeat row 25's
    // item, so callers skip it. Rows 30 to 58 map to SNMP items 0 to 28, and rows 59 and up to the
    // lstDashwell list from item 0.
    if (row <= 14) return {"lstNetwork", row - 1};
    if (row <= 25) return {"lstSystem", row - 15};
    if (row <= 29) return {"lstSystem", row - 16};
    if (row <= 58) return {"lstSnmp", row - 30};
    return {"lstDashwell", row - 59};
  }
  void SelectAll(bool on) {
    for (const char* list : {"lstNetwork", "lstSystem", "lstSnmp", "lstDashwell"}) {
      auto& box = C<forms::ListBox>(list);
      for (int i = 0; i < box.ListCount(); ++i) box.SetSelected(i, on);
    }
  }
  const SummaryTable& table() { return config().summary; }
  // The page text is the multi-line box on the summary page.
  std::string PageText() { return C<forms::TextBox>("summaryText").text(); }

  std::string dir_;
};

// The value column of the full configuration, row by row.
const std::vector<std::string> kValues = {
    "IPText", "MaskText", "GatewayText", "disabled", "TftpAddress", "FtpAddress", "FtpUsername",
    "FtpPassword", "enabled", "FtpServerPort", "", "TelnetPortText", "enabled", "HttpPort",
    // System
    "5", "MD5", "AdminUsername", "AdminPassword", "txtMD5Auth0", "UserUsername", "UserPassword",
    "txtMD5Auth1", "sysNameText", "sysConText", "sysLocText", "disabled", "FullDate", "SysTime", "Filename",
    // SNMP
    "enabled", "accnText1", "acnmsText1", "read", "accnText2", "acnmsText2", "write", "accnText3",
    "acnmsText3", "noaccess", "accnText4", "acnmsText4", "read",
    "tr1cnText", "tr1nmsText", "enabled", "disabled", "tr2cnText", "tr2nmsText", "enabled", "disabled",
    "tr3cnText", "tr3nmsText", "enabled", "disabled", "tr4cnText", "tr4nmsText", "enabled", "disabled",
    // Environment
    "ContactName1", "enabled", "ContactName2", "disabled", "ContactName3", "enabled", "ContactName4", "disabled",
    "41", "enabled", "11", "disabled", "81", "enabled", "21", "disabled",
    "42", "disabled", "12", "enabled", "82", "disabled", "22", "enabled"};

// Only these rows open a section. Access controls start every 3 rows from 31, trap receivers every
// 4 from 43, contacts every 2 from 59 and probes every 8 from 67; every other row's section must
// be empty.
const std::map<int, std::string> kSections = {
    {0, kHeader},
    {1, "Network"},
    {15, "System"},
    {30, "SNMP System"},
    {31, "Access Control 1"},
    {34, "Access Control 2"},
    {37, "Access Control 3"},
    {40, "Access Control 4"},
    {43, "Trap Receiver 1"},
    {47, "Trap Receiver 2"},
    {51, "Trap Receiver 3"},
    {55, "Trap Receiver 4"},
    {59, "Environment Contact 1"},
    {61, "Environment Contact 2"},
    {63, "Environment Contact 3"},
    {65, "Environment Contact 4"},
    {67, "Environment Probe 1"},
    {75, "Environment Probe 2"}};

TEST_F(SummaryTest, RowsOfAFullConfigurationFollowThePages) {
  FillPages();
  // Row 2 opens no section, so the rebuild must clear this stale value.
  config().summary.SummarySection[2] = "left from before";
  ShowSummary(config());
  // One value for each of rows 1 to 82; row 0 is the heading row and is checked on its own.
  ASSERT_EQ(kValues.size(), 82u);
  // The heading row holds "0" as both caption and value, and "Send" as its mark.
  EXPECT_EQ(table().SummaryCaption[0], "0");
  EXPECT_EQ(table().SummaryValue[0], "0");
  EXPECT_EQ(table().SummarySelect[0], "Send");
  for (int row = 0; row <= 82; ++row) {
    auto section = kSections.find(row);
    EXPECT_EQ(table().SummarySection[row], section == kSections.end() ? "" : section->second) << "row " << row;
    if (row > 0) {
      EXPECT_EQ(table().SummaryValue[row], kValues[row - 1]) << "row " << row;
    }
    if (row > 0 && row != 26) {
      EXPECT_EQ(table().SummarySelect[row], "YES") << "row " << row;
    }
  }
  EXPECT_EQ(table().SummarySelect[26], "");  // no list item sends the clock switch
  const std::pair<int, const char*> captions[] = {
      {1, "System IP"}, {4, "BOOTP Protocol"}, {16, "Authentication"}, {22, "Device Mngr MD5 Auth Phrase"},
      {26, "Current Date/Time"}, {33, "Access Type"}, {44, "NMS IP Address"}, {58, "Authentication Traps"},
      {60, "Zone"}, {82, "Low Humidity Trap"}};
  for (auto [row, caption] : captions) EXPECT_EQ(table().SummaryCaption[row], caption) << "row " << row;
  // Rows past 82 up to kSummaryRows are never filled.
  for (int row = 83; row < static_cast<int>(kSummaryRows); ++row) EXPECT_EQ(table().SummaryCaption[row], "");
}

// Clears one list item at a time while all others stay selected, and rebuilds for each. Only the
// matching row may turn "NO ", with a trailing space so that it is three characters like "YES".
TEST_F(SummaryTest, EachSendMarkFollowsItsOwnListItem) {
  FillPages();
  for (int row = 1; row <= 82; ++row) {
    if (row == 26) continue;
    auto [list, item] = MarkItem(row);
    SelectAll(true);
    C<forms::ListBox>(list).SetSelected(item, false);
    ShowSummary(config());
    for (int other = 1; other <= 82; ++other) {
      if (other == 26) continue;
      ASSERT_EQ(table().SummarySelect[other], other == row ? "NO " : "YES")
          << list << " item " << item << " cleared, row " << other;
    }
  }
}

// With a readable temporary file the page holds only the .ini text. The tab heading and dash lines
// appear only when that file cannot be read.
TEST_F(SummaryTest, PageShowsTheIniTextOfTheTableAndTheTemporaryFileIsGone) {
  FillPages();
  ShowSummary(config());
  const std::string text = PageText();
  EXPECT_EQ(text, IniText(table()));
  EXPECT_EQ(text.rfind("[NetworkTCP/IP]\r\nSystemIP=IPText\r\nSubnetMask=MaskText\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\nAccessControl4AccessType=read\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nTrapReceiver3NMSIP=tr3nmsText\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nProbe2LowHumidityTrap=enabled\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Send\t"), std::string::npos);
  EXPECT_EQ(text.find("-----"), std::string::npos);
  // The text ends with CRLF.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(access((dir_ + "/" + kSummaryTempFile).c_str(), F_OK), 0);

  // A second rebuild of the same pages must give the same page and table, so nothing from the
  // first run carries over.
  const SummaryTable first = table();
  ShowSummary(config());  // counters start again from 0
  EXPECT_EQ(PageText(), text);
  EXPECT_EQ(table().SummarySection, first.SummarySection);
  EXPECT_EQ(table().SummaryValue, first.SummaryValue);
}

// The SNMP access switch marked with network items and no access or trap row: its section and
// Access line are written, as any section with a marked row is.
TEST_F(SummaryTest, SnmpAccessAloneWritesItsSection) {
  // Only network items 0 and 12 and SNMP item 0 are marked, which are rows 1, 13 and 30. Sections
  // are separated by an empty line.
  FillPages();
  SelectAll(false);
  C<forms::ListBox>("lstNetwork").SetSelected(0, true);
  C<forms::ListBox>("lstNetwork").SetSelected(12, true);
  C<forms::ListBox>("lstSnmp").SetSelected(0, true);
  ShowSummary(config());
  EXPECT_EQ(PageText(),
            "[NetworkTCP/IP]\r\nSystemIP=IPText\r\n\r\n[NetworkWeb]\r\nAccess=enabled\r\n"
            "\r\n[NetworkSNMP]\r\nAccess=enabled\r\n");
  // Without its only marked row, the SNMP section is left out.
  C<forms::ListBox>("lstSnmp").SetSelected(0, false);
  ShowSummary(config());
  EXPECT_EQ(PageText().find("[NetworkSNMP]"), std::string::npos);
}

// With the PC clock chosen, rows 27 and 28 read "now" whatever the boxes hold. Row 26's mark is
// not written, so the planted "kept" survives.
TEST_F(SummaryTest, PcClockGivesNowAndLeavesTheClockSwitchMarkAlone) {
  FillPages();
  config().summary.SummarySelect[26] = "kept";
  Check("setCurDateTime", 1);
  C<forms::TextBox>("FullDate").SetText("12/31/2020");
  C<forms::TextBox>("SysTime").SetText("23:59:59");
  ShowSummary(config());
  EXPECT_EQ(table().SummaryValue[26], "enabled");
  EXPECT_EQ(table().SummaryValue[27], "now");
  EXPECT_EQ(table().SummaryValue[28], "now");
  EXPECT_EQ(table().SummarySelect[26], "kept");
  EXPECT_NE(PageText().find("[SystemDate/Time]\r\nDate=now\r\nTime=now\r\n"), std::string::npos);
}

TEST_F(SummaryTest, UnreadableTemporaryFileLeavesTheHeadingsOnThePage) {
  FillPages();
  // A start directory that does not exist makes writing the temporary file fail.
  const std::string missing = dir_ + "/gone";
  config().state.StartDirectory = missing;
  const std::string path = missing + "/" + kSummaryTempFile;
  // Two boxes are expected in order: the failure with path and reason, then the reason alone.
  ui_->ExpectBox("The file " + path + " could not be written: No such file or directory.");
  ui_->ExpectBox("No such file or directory");
  ShowSummary(config());
  const std::string text = PageText();
  // Row 0's "Send" heading runs straight into the Network line, and each later heading follows two
  // empty lines.
  EXPECT_EQ(text.rfind("Send\t\t\t   Data---------------- Network -----------------\r\n\r\n\r\n"
                       "-------------- System -----------------\r\n",
                       0),
            0u);
  EXPECT_NE(text.find("\r\n\r\n-------------- Access Control 4 -----------------\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("-----------------\r\n\r\n\r\n-------------- Environment Probe 2 -----------------\r\n"));
  // The last box shows the exclamation icon.
  EXPECT_EQ(ui_->boxes().back().icon, forms::Icon::kExclamation);
}

TEST_F(SummaryTest, RowsOutsideTheTableChangeNothing) {
  // Rows -1, 83 and 100 are outside 0 to 82, and without FillPages or ShowSummary they must leave
  // table and page empty.
  for (int16_t row : {int16_t{-1}, int16_t{83}, int16_t{100}}) BuildSummaryRow(config(), row);
  for (int row = 0; row < static_cast<int>(kSummaryRows); ++row) {
    EXPECT_EQ(table().SummaryValue[row], "");
    EXPECT_EQ(table().SummarySection[row], "");
  }
  EXPECT_EQ(PageText(), "");
}

TEST_F(SummaryTest, FileTransferLabelsShowTheServersOfThePreviousPage) {
  FillPages();
  ShowFileTransferInfo(config());
  auto caption = [&](int i) { return C<forms::Label>("FileTransferInfo", i).caption(); };
  // The labels pad to fixed widths: 15 spaces after the TFTP label, 17 after the FTP address
  // label, and 2 and 4 after the user name and password labels.
  EXPECT_EQ(caption(0), "Remote TFTP Server IP:" + std::string(15, ' ') + "TftpAddress");
  EXPECT_EQ(caption(1), "Remote FTP Server IP:" + std::string(17, ' ') + "FtpAddress");
  EXPECT_EQ(caption(2), "Remote FTP Server User Name:  FtpUsername");
  EXPECT_EQ(caption(3), "Remote FTP Server Password:    FtpPassword");
}

}  // namespace
}  // namespace tessary::wizard::testing
