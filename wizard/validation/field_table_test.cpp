// The field table against its definition, row by row, and the properties its callers rely on.
#include "validation/field_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tessary::wizard {
namespace {

// One expected row written as plain values, so the table is checked against data that does not
// come from kFieldRows. Kind is a plain int so that it compares against both the int16_t Kind and
// the CheckKind enum.
struct Row {
  int kind;
  const char* label;
  const char* default_value;
  // Same form that ControlsText produces: names in order, separated by commas, with the index in
  // parentheses only when it is 0 or more.
  const char* controls;  // "name, name(index)"; "" for none
};

// Written from the definition of the table, independently of the code's rows.
const Row kDefinition[] = {
    {1, "System IP Address", "0.0.0.0", "IPText"},
    {1, "Subnet Mask", "0.0.0.0", "MaskText"},
    {1, "Default Gateway", "0.0.0.0", "GatewayText"},
    {2, "BOOTP", "enabled", ""},
    {1, "TFTP Address", "0.0.0.0", "TftpAddress"},
    {1, "FTP Address", "0.0.0.0", "FtpAddress"},
    {0, "FTP User Name", "rvt", "FtpUsername, sendUsername(1)"},
    {0, "FTP Password", "rvt", "FtpPassword, sendPassword(1)"},
    {2, "FTP Server Access", "enabled", ""},
    {6, "FTP Server Port", "21", "FtpServerPort, sendPort(1)"},
    {2, "Telnet Access", "enabled", ""},
    {7, "Telnet Port", "23", "TelnetPortText"},
    {2, "Web Access", "enabled", ""},
    {8, "Web Port", "80", "HttpPort"},
    {9, "Auto Logout", "3", "LogoutTime"},
    {2, "MD5 Authentication Enable", "disabled", ""},
    {0, "Administrator User Name", "rvt", "AdminUsername"},
    {0, "Administrator Password", "rvt", "AdminPassword"},
    {0, "Administrator MD5 Authentication Phrase", "ochre gate signal", "txtMD5Auth(0)"},
    {0, "Device Manager User Name", "device", "UserUsername"},
    {0, "Device Manager Password", "rvt", "UserPassword"},
    {0, "Device Manager MD5 Authentication Phrase", "ochre gate signal", "txtMD5Auth(1)"},
    {0, "System Name", "Unknown", "sysNameText"},
    {0, "System Contact", "Unknown", "sysConText"},
    {0, "System Location", "Unknown", "sysLocText"},
    {2, "Current Date and Time Enable", "enabled", ""},
    {10, "Date", "01/01/99", "FullDate"},
    {11, "Time", "12:00:00", "SysTime"},
    {0, "File Transfer Filename", "Unknown", "Filename"},
    {2, "SNMP Access", "enabled", ""},
    {0, "SNMP Access Control Community Name 1", "tandem", "accnText(1)"},
    {1, "SNMP Access Control NMS IP Address 1", "0.0.0.0", "acnmsText(1)"},
    {3, "SNMP Access Type 1", "read", ""},
    {0, "SNMP Access Control Community Name 2", "lantern", "accnText(2)"},
    {1, "SNMP Access Control NMS IP Address 2", "0.0.0.0", "acnmsText(2)"},
    {3, "SNMP Access Type 2", "write", ""},
    {0, "SNMP Access Control Community Name 3", "tandem2", "accnText(3)"},
    {1, "SNMP Access Control NMS IP Address 3", "0.0.0.0", "acnmsText(3)"},
    {3, "SNMP Access Type 3", "read", ""},
    {0, "SNMP Access Control Community Name 4", "lantern2", "accnText(4)"},
    {1, "SNMP Access Control NMS IP Address 4", "0.0.0.0", "acnmsText(4)"},
    {3, "SNMP Access Type 4", "read", ""},
    {0, "SNMP Access Trap Reciever Community Name 1", "tandem", "tr1cnText"},
    {1, "SNMP Access Trap Reciever NMS IP Address 1", "0.0.0.0", "tr1nmsText"},
    {2, "SNMP Access Trap Reciever Trap Generation 1", "enabled", ""},
    {2, "SNMP Access Trap Reciever Authentication Traps 1", "enabled", ""},
    {0, "SNMP Access Trap Reciever Community Name 2", "tandem", "tr2cnText"},
    {1, "SNMP Access Trap Reciever NMS IP Address 2", "0.0.0.0", "tr2nmsText"},
    {2, "SNMP Access Trap Reciever Trap Generation 2", "enabled", ""},
    {2, "SNMP Access Trap Reciever Authentication Traps 2", "enabled", ""},
    {0, "SNMP Access Trap Reciever Community Name 3", "tandem", "tr3cnText"},
    {1, "SNMP Access Trap Reciever NMS IP Address 3", "0.0.0.0", "tr3nmsText"},
    {2, "SNMP Access Trap Reciever Trap Generation 3", "enabled", ""},
    {2, "SNMP Access Trap Reciever Authentication Traps 3", "enabled", ""},
    {0, "SNMP Access Trap Reciever Community Name 4", "tandem", "tr4cnText"},
    {1, "SNMP Access Trap Reciever NMS IP Address 4", "0.0.0.0", "tr4nmsText"},
    {2, "SNMP Access Trap Reciever Trap Generation 4", "enabled", ""},
    {2, "SNMP Access Trap Reciever Authentication Traps 4", "enabled", ""},
    {0, "Environment Contact Name 1", "Device 1", "ContactName(1)"},
    {2, "Environment Contact Zone 1", "disabled", ""},
    {0, "Environment Contact Name 2", "Device 2", "ContactName(2)"},
    {2, "Environment Contact Zone 2", "disabled", ""},
    {0, "Environment Contact Name 3", "Device 3", "ContactName(3)"},
    {2, "Environment Contact Zone 3", "disabled", ""},
    {0, "Environment Contact Name 4", "Device 4", "ContactName(4)"},
    {2, "Environment Contact Zone 4", "disabled", ""},
    {4, "Environment Probe 1 High Temperature Threshold", "60", "Probe1HiTmpVal"},
    {2, "Environment Probe 1 High Temperature Trap Enable", "disabled", ""},
    {4, "Environment Probe 1 Low Temperature Threshold", "0", "Probe1LoTmpVal"},
    {2, "Environment Probe 1 Low Temperature Trap Enable", "disabled", ""},
    {5, "Environment Probe 1 High Humidity Threshold", "90", "Probe1HiHumVal"},
    {2, "Environment Probe 1 High Humidity Trap Enable", "disabled", ""},
    {5, "Environment Probe 1 Low Humidity Threshold", "10", "Probe1LoHumVal"},
    {2, "Environment Probe 1 Low Humidity Trap Enable", "disabled", ""},
    {4, "Environment Probe 2 High Temperature Threshold", "60", "Probe2HiTmpVal"},
    {2, "Environment Probe 2 High Temperature Trap Enable", "disabled", ""},
    {4, "Environment Probe 2 Low Temperature Threshold", "0", "Probe2LoTmpVal"},
    {2, "Environment Probe 2 Low Temperature Trap Enable", "disabled", ""},
    {5, "Environment Probe 2 High Humidity Threshold", "90", "Probe2HiHumVal"},
    {2, "Environment Probe 2 High Humidity Trap Enable", "disabled", ""},
    {5, "Environment Probe 2 Low Humidity Threshold", "10", "Probe2LoHumVal"},
    {2, "Environment Probe 2 Low Humidity Trap Enable", "disabled", ""},
};

// Renders a row's controls into the Row::controls form so both can be compared as one string. For
// example, row 6 gives "FtpUsername, sendUsername(1)", and row 3, which has no control, gives "".
std::string ControlsText(const FieldRow& row) {
  std::string text;
  for (const ControlRef& c : row.controls) {
    // A null name marks an unused slot, such as the second control of a single-control row, and
    // adds nothing to the text.
    if (!c.name) continue;
    // The separator goes only between names, so a lone control has no leading comma.
    if (!text.empty()) text += ", ";
    text += c.name;
    // Index -1, a single control, prints bare. Index 0 still prints, which is how row 18 reads
    // "txtMD5Auth(0)".
    if (c.index >= 0) text += "(" + std::to_string(c.index) + ")";
  }
  return text;
}

// Each test gets its own ErrInfo, filled by InitializeErrorInfo in SetUp.
class FieldTable : public ::testing::Test {
 public:
  ErrorInfoTable ErrInfo;
  void SetUp() override {
    // Stale contents must not survive the fill.
    for (ErrorInfo& e : ErrInfo) e = {99, "stale", "stale"};
    // An ASSERT in SetUp ends the test before its body runs if the return is not 0.
    ASSERT_EQ(InitializeErrorInfo(ErrInfo), 0);
  }
};

TEST_F(FieldTable, EveryRowAsDefined) {
  // Fails the build, not just the test, when the definition and the table differ in length.
  static_assert(std::size(kDefinition) == kErrorInfoRows);
  for (size_t row = 0; row < kErrorInfoRows; ++row) {
    // Tags every failure inside this iteration with its row number.
    SCOPED_TRACE("row " + std::to_string(row));
    const Row& want = kDefinition[row];
    EXPECT_EQ(ErrInfo[row].Kind, want.kind);
    EXPECT_EQ(ErrInfo[row].Label, want.label);
    EXPECT_EQ(ErrInfo[row].Default, want.default_value);
    // Kind is also checked on the constant row, and the controls are checked only there, since
    // InitializeErrorInfo copies no controls.
    EXPECT_EQ(kFieldRows[row].kind, want.kind);
    EXPECT_EQ(ControlsText(kFieldRows[row]), want.controls);
  }
}

// Twelve distinct integers whose smallest is 0 and largest is 11 must be exactly 0 to 11, so every
// check kind is used by some row. A stale 99 left by SetUp's pre-fill would raise the largest
// value and fail the test.
TEST_F(FieldTable, CheckKindsCoverZeroToEleven) {
  std::set<int> kinds;
  for (const ErrorInfo& e : ErrInfo) kinds.insert(e.Kind);
  EXPECT_EQ(kinds.size(), size_t(kCheckKindCount));
  EXPECT_EQ(*kinds.begin(), kCheckText);
  EXPECT_EQ(*kinds.rbegin(), kCheckTime);
}

// Enabled and access-type rows must have no first control, and every other row must have one.
TEST_F(FieldTable, SwitchRowsHaveNoControlAndTheOthersHaveOne) {
  for (size_t row = 0; row < kErrorInfoRows; ++row) {
    bool is_switch = ErrInfo[row].Kind == kCheckEnabled || ErrInfo[row].Kind == kCheckAccessType;
    // Only the first control is checked; a second control on any row passes unseen.
    EXPECT_EQ(kFieldRows[row].controls[0].name == nullptr, is_switch) << "row " << row;
  }
}

// Pins all three values of row 15, the MD5 enable switch, whose default is the word "disabled".
TEST_F(FieldTable, Row15OffersAnEnabledWord) {
  EXPECT_EQ(ErrInfo[15].Kind, kCheckEnabled);
  EXPECT_EQ(ErrInfo[15].Label, "MD5 Authentication Enable");
  EXPECT_EQ(ErrInfo[15].Default, "disabled");
}

// The phrase rows are reached through kRowAdminPhrase and kRowUserPhrase, so these checks also
// catch a constant that no longer points at its phrase row.
TEST_F(FieldTable, PhraseRowsOfferOneLongEnoughPhrase) {
  EXPECT_EQ(ErrInfo[kRowAdminPhrase].Label, "Administrator MD5 Authentication Phrase");
  EXPECT_EQ(ErrInfo[kRowUserPhrase].Label, "Device Manager MD5 Authentication Phrase");
  EXPECT_EQ(ErrInfo[kRowAdminPhrase].Default, "ochre gate signal");
  // Both rows offer the same phrase, so the user row needs no separate length check.
  EXPECT_EQ(ErrInfo[kRowUserPhrase].Default, ErrInfo[kRowAdminPhrase].Default);
  // "ochre gate signal" is 5 + 1 + 4 + 1 + 6 = 17 characters.
  EXPECT_EQ(ErrInfo[kRowAdminPhrase].Default.size(), 17u);
  // At least 15 is the length the phrase check demands. It is kept apart from the exact size so it
  // still guards the minimum if that size is changed.
  EXPECT_GE(ErrInfo[kRowAdminPhrase].Default.size(), 15u);
}

// The administrator and device manager user names default to different words.
TEST_F(FieldTable, UserNameDefaultsDiffer) {
  EXPECT_EQ(ErrInfo[16].Default, "rvt");
  EXPECT_EQ(ErrInfo[19].Default, "device");
  EXPECT_NE(ErrInfo[16].Default, ErrInfo[19].Default);
}

TEST_F(FieldTable, CommunityDefaults) {
  // The four trap receiver community rows share one default; streaming the row number names the
  // failing row.
  for (int row : {42, 46, 50, 54}) EXPECT_EQ(ErrInfo[row].Default, "tandem") << row;
  // The access control community rows differ from one another, unlike the trap receivers.
  EXPECT_EQ(ErrInfo[30].Default, "tandem");
  EXPECT_EQ(ErrInfo[33].Default, "lantern");
  EXPECT_EQ(ErrInfo[36].Default, "tandem2");
  EXPECT_EQ(ErrInfo[39].Default, "lantern2");
}

}  // namespace
}  // namespace tessary::wizard
