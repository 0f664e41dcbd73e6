// The .ini writer: its bytes for chosen marks, the defaults file it writes, and its check of the
// values against what the real Quillet (from the build's bin folder) accepts.
#include "files/ini_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/binding.h"
#include "files/stored_records.h"
#include "validation/field_table.h"

namespace tessary::wizard {
namespace {

// Sets each given row's value and marks it exactly "YES", the only mark IniText writes; rows not
// named keep the empty defaults of a fresh table, and a row named twice takes its later value.
SummaryTable Marked(std::initializer_list<std::pair<int, std::string>> rows) {
  SummaryTable table;
  for (const auto& [row, value] : rows) {
    table.SummaryValue[row] = value;
    table.SummarySelect[row] = "YES";
  }
  return table;
}

// Reads the file in binary mode so CR LF pairs come back as written; a file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every section but the file's first is preceded by an empty CR LF line, even when nothing is
// written before it, as for row 5 alone here.
TEST(IniText, OnlyTheTftpRowGivesItsSectionAfterALineEnd) {
  EXPECT_EQ(IniText(Marked({{5, "10.0.0.9"}})), "\r\n[NetworkTFTPClient]\r\nRemoteIP=10.0.0.9\r\n");
}

TEST(IniText, TheFirstSectionHasNoLineEndBeforeIt) {
  EXPECT_EQ(IniText(Marked({{1, "10.1.2.3"}, {13, "enabled"}})),
            "[NetworkTCP/IP]\r\nSystemIP=10.1.2.3\r\n\r\n[NetworkWeb]\r\nAccess=enabled\r\n");
}

// Only the exact mark "YES" writes a row: "NO ", an empty mark and lower-case "yes" all leave
// their rows out, and an empty table gives empty text.
TEST(IniText, RowsNotMarkedYesWriteNothing) {
  SummaryTable table = Marked({{2, "255.255.0.0"}});
  table.SummaryValue[1] = "10.0.0.1";
  table.SummarySelect[1] = "NO ";
  table.SummaryValue[3] = "10.0.0.254";  // send mark empty
  table.SummaryValue[5] = "10.0.0.5";
  table.SummarySelect[5] = "yes";
  EXPECT_EQ(IniText(table), "[NetworkTCP/IP]\r\nSubnetMask=255.255.0.0\r\n");
  EXPECT_EQ(IniText(SummaryTable{}), "");
}

// Rows 27 and 28 carry "now" through unchanged, and the user-manager section writes Authentication
// (row 16) before AutoLogout (row 15), so keys follow the section's own order, not row numbers.
TEST(IniText, PcClockWritesNowAndTheUserManagerStartsWithAuthentication) {
  EXPECT_EQ(IniText(Marked({{27, "now"}, {28, "now"}, {15, "5"}, {16, "MD5"}, {20, "dev"}})),
            "\r\n[SystemDate/Time]\r\nDate=now\r\nTime=now\r\n"
            "\r\n[SystemUserManager]\r\nAuthentication=MD5\r\nAutoLogout=5\r\nDeviceUserName=dev\r\n");
}

// The SNMP switch belongs to the network items, yet its section is written whenever its row is
// marked, also beside other network items and without any access or trap row.
TEST(IniText, SnmpAccessAloneWithOtherNetworkItemsKeepsItsSection) {
  EXPECT_EQ(IniText(Marked({{1, "10.0.0.1"}, {11, "enabled"}, {30, "disabled"}})),
            "[NetworkTCP/IP]\r\nSystemIP=10.0.0.1\r\n\r\n[NetworkTelnet]\r\nAccess=enabled\r\n"
            "\r\n[NetworkSNMP]\r\nAccess=disabled\r\n");
  // Row 82, the last summary row, gives a section of its own when it is the only row marked, with
  // the separating line end before it.
  EXPECT_EQ(IniText(Marked({{82, "enabled"}})), "\r\n[Dashwell]\r\nProbe2LowHumidityTrap=enabled\r\n");
}

// kFieldRows is zero-based, so row r's default sits at index r - 1; row 16 is the one value not
// taken from it and must hold "Basic", and the whole table must pass FindUnwritableValue with no
// Date= or Time= key in its text.
TEST(DefaultsTable, HoldsEveryDefaultButDateAndTime) {
  SummaryTable table = DefaultsTable();
  for (int row = 1; row <= 82; ++row) {
    bool clock = row == 27 || row == 28;
    EXPECT_EQ(table.SummarySelect[row], clock ? "NO " : "YES") << row;
    if (row != 16) {
      EXPECT_EQ(table.SummaryValue[row], kFieldRows[row - 1].default_value) << row;
    }
  }
  EXPECT_EQ(table.SummaryValue[16], "Basic");
  EXPECT_EQ(FindUnwritableValue(table), std::nullopt);
  std::string text = IniText(table);
  EXPECT_EQ(text.find("Date="), std::string::npos);
  EXPECT_EQ(text.find("Time="), std::string::npos);
}

// Against the real parser: each case is a one-key file (two keys for the port clashes).
class AgainstQuillet : public ::testing::Test {
 protected:
  // Each test starts from the build's bin folder and a temporary folder named by the process id,
  // and fails at once if that folder cannot be made.
  void SetUp() override {
    SetProgramFolder(TESSARY_BIN_DIR);
    Merrion().Forget();
    Quillet().Forget();
    dir_ = ::testing::TempDir() + "/ini-writer-" + std::to_string(getpid());
    std::string command = "mkdir -p '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    QUILLET(InitZNIKStructures)();
  }
  // Removes the case folder and clears the program folder; the result of the removal is not
  // checked.
  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    std::system(command.c_str());
    SetProgramFolder("");
  }
  // Quillet's result for the text, and its log in `log`.
  int Parse(const std::string& text, std::string* log = nullptr) {
    // Writes the text byte for byte as case.ini and resets the structures with InitialStructures
    // before every parse, so each case starts from the same state; a nonzero result means the
    // parser refused the file, and the log is read only when asked for.
    std::string ini = dir_ + "/case.ini", err = dir_ + "/err.txt";
    std::ofstream(ini, std::ios::binary) << text;
    QUILLET(InitialStructures)();
    int result = QUILLET(ParseIniFile)(ini.c_str(), err.c_str());
    if (log) *log = ReadFile(err);
    return result;
  }
  std::string dir_;
};

// The shipped defaults file must match the writer's bytes exactly, then parse with result 0 and
// leave an empty log.
TEST_F(AgainstQuillet, TheShippedDefaultsFileIsTheWritersAndParsesWithoutAnError) {
  std::string shipped = ReadFile(std::string(TESSARY_BIN_DIR) + "/Support/defaults.ini");
  EXPECT_EQ(shipped, IniText(DefaultsTable()));
  std::string log;
  EXPECT_EQ(Parse(shipped, &log), 0);
  EXPECT_EQ(log, "");
  // Every one of the 79 keys landed on a field of its own.
  EXPECT_EQ(testing::StoredMarks(), 79u);
}

// Records are read back through the getters: system record 0 is compared as admin and record 1 as
// device, so row 20's user name is checked on record 1 while the TFTP and FTP addresses and the
// logout and authentication codes are checked on record 0.
TEST_F(AgainstQuillet, KeysFillTheirOwnFields) {
  SummaryTable table = Marked({{5, "10.0.0.5"}, {6, "10.0.0.6"}, {11, "disabled"}, {30, "enabled"},
                               {15, "7"}, {16, "MD5"}, {20, "devuser"}, {34, "public two"},
                               {52, "10.0.3.3"}, {24, "Room 4"}, {82, "enabled"}});
  ASSERT_EQ(Parse(IniText(table)), 0);
  SystemSetup admin = testing::ReadRecord<SystemSetup>(0, false, MERRION(ZNIKGetSystemEnable), MERRION(ZNIKGetSystemSetup));
  SystemSetup device = testing::ReadRecord<SystemSetup>(1, false, MERRION(ZNIKGetSystemEnable), MERRION(ZNIKGetSystemSetup));
  NetworkSetup network = testing::ReadRecord<NetworkSetup>(0, false, MERRION(ZNIKGetNetworkEnable), MERRION(ZNIKGetNetworkSetup));
  SnmpAccess access = testing::ReadRecord<SnmpAccess>(0, false, MERRION(ZNIKGetSnmpAccessEnable), MERRION(ZNIKGetSnmpAccess));
  SnmpTrap trap = testing::ReadRecord<SnmpTrap>(0, false, MERRION(ZNIKGetSnmpTrapEnable), MERRION(ZNIKGetSnmpTrap));
  SnmpMisc misc = testing::ReadRecord<SnmpMisc>(0, false, MERRION(ZNIKGetSnmpMiscEnable), MERRION(ZNIKGetSnmpMisc));
  DashwellProbe probe = testing::ReadRecord<DashwellProbe>(0, false, MERRION(ZNIKGetDashwellProbeEnable), MERRION(ZNIKGetDashwellProbe));
  EXPECT_EQ(admin.TftpRemoteIP, "10.0.0.5");
  EXPECT_EQ(admin.FtpRemoteIP, "10.0.0.6");
  EXPECT_EQ(network.TelnetAccessEnabled, 0);
  EXPECT_EQ(network.SnmpAccessEnabled, 1);
  EXPECT_EQ(network.Enable, "OOOOXXOOOOOOOE");
  EXPECT_EQ(admin.AutoLogout, 5);  // 7 minutes is the card's 8-minute code
  // Row 16's "MD5" is stored as the code 1.
  EXPECT_EQ(admin.Authentication, 1);
  EXPECT_EQ(device.UserName, "devuser");
  EXPECT_EQ(access.AccessControl2Community, "public two");
  EXPECT_EQ(trap.TrapReceiver3NMSIP, "10.0.3.3");
  EXPECT_EQ(misc.Contact, "Room 4");
  EXPECT_EQ(probe.Probe2LowHumidityTrap, 1);
}

// One check: a single row marked "YES" with this value, written alone and parsed.
struct ValueCase {
  int row;
  std::string value;
  // The parser takes the value but not as it stands (blanks around it are dropped): the writer
  // refuses it all the same, so that what is saved is what the page shows.
  bool altered = false;
};
// Names the third initializer of a ValueCase, so the altered cases stand out in the table.
constexpr bool kAltered = true;

// Rows by value kind: 1 address, 4 on/off, 7 text, 33 access type, 27 date, 28 time, 10 FTP port,
// 12 Telnet port, 14 Web port, 67 temperature, 71 humidity, 15 auto logout, 16 authentication.
const ValueCase kValueCases[] = {
    {1, "192.168.0.1"}, {1, "010.000.000.001"}, {1, "255.255.255.255"}, {1, "256.0.0.1"}, {1, "1000.0.0.1"},
    {1, "0010.0.0.1"}, {1, "1.2.3"}, {1, "1.2.3.4.5"}, {1, "1.2.3.4 ", kAltered}, {1, ""}, {1, "a.b.c.d"},
    {4, "enabled"}, {4, "disabled"}, {4, "Enabled Traps"}, {4, "yes"}, {4, "on"}, {4, ""}, {4, " enabled", kAltered},
    {7, "rvt"}, {7, "two  words"}, {7, "a;b=c"}, {7, "what?"}, {7, "back\\slash"}, {7, "tick`"}, {7, "~home"},
    {7, "tab\there"}, {7, "line\nbreak"}, {7, "line\rend"}, {7, " lead", kAltered}, {7, "trail ", kAltered}, {7, ""},
    {7, "caf\xc3\xa9"}, {7, std::string(254, 'a')}, {7, std::string(255, 'a')},
    {33, "read"}, {33, "write"}, {33, "noaccess"}, {33, "NoAccessAtAll"}, {33, "noacces"}, {33, "none"},
    {27, "12/31/2098"}, {27, "1/2/1998"}, {27, "02/29/2000"}, {27, "02/29/2001"}, {27, "12/31/2099"},
    {27, "01/01/99"}, {27, "13/01/2000"}, {27, "now"}, {27, "NOW"}, {27, "2000-01-01"},
    {28, "23:59:59"}, {28, "00:00:00"}, {28, "24:00:00"}, {28, "1:00:00"}, {28, "12:60:00"}, {28, "now"},
    {28, "Now"},
    {10, "21"}, {10, "5000"}, {10, "65535"}, {10, "4999"}, {10, "65536"}, {10, "0"}, {10, "23"},
    {10, "99999999999999999999"}, {12, "23"}, {12, "80"}, {14, "80"}, {14, "021"},
    {67, "0"}, {67, "60"}, {67, "61"}, {67, "-1"}, {67, "4 5"}, {71, "10"}, {71, "90"}, {71, "9"}, {71, "91"},
    {15, "1"}, {15, "10"}, {15, "0"}, {15, "11"}, {15, "03"},
    {16, "MD5"}, {16, "md5"}, {16, "Basic"}, {16, "SHA"}, {16, "MD5 ", kAltered},
};

// The writer's check must agree with the parser: a problem is reported exactly when the parser's
// result is nonzero or the case is marked altered, and an altered value must still parse, so the
// writer is stricter only there; a reported problem must name the case's row and that row's label.
TEST_F(AgainstQuillet, RefusesExactlyTheValuesTheParserRefuses) {
  for (const ValueCase& c : kValueCases) {
    SummaryTable table = Marked({{c.row, c.value}});
    std::string log;
    bool parser_refuses = Parse(IniText(table), &log) != 0;
    auto problem = FindUnwritableValue(table);
    EXPECT_EQ(problem.has_value(), parser_refuses || c.altered) << "row " << c.row << " value \"" << c.value << "\"\n" << log;
    if (c.altered) {
      EXPECT_FALSE(parser_refuses) << "row " << c.row << " value \"" << c.value << "\"";
    }
    if (problem) {
      EXPECT_EQ(problem->row, c.row);
      EXPECT_EQ(problem->label, kFieldRows[c.row - 1].label);
    }
  }
}

// Rows 10 and 14 are marked together; the check must flag the pair exactly when the parser refuses
// the two-key file, and the problem is always put on Web Port, the higher row of the two.
TEST_F(AgainstQuillet, PortsMustDifferLikeTheParserWants) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"5000", "5000"}, {"5000", "5001"}, {"21", "21"}, {"5000", "23"}};
  for (const auto& [ftp, web] : cases) {
    SummaryTable table = Marked({{10, ftp}, {14, web}});
    bool parser_refuses = Parse(IniText(table)) != 0;
    auto problem = FindUnwritableValue(table);
    EXPECT_EQ(problem.has_value(), parser_refuses) << ftp << " " << web;
    if (problem) {
      EXPECT_EQ(problem->label, "Web Port");
    }
  }
  // An unmarked port takes no part.
  SummaryTable table = Marked({{14, "5000"}});
  // Row 10's value is set but its mark is left at the table's default, so only row 14 is written
  // and no clash is found.
  table.SummaryValue[10] = "5000";
  EXPECT_EQ(FindUnwritableValue(table), std::nullopt);
}

// A tab in row 23's value is refused, and the message joins the row's label and the reason in the
// form the header gives.
TEST(UnwritableMessage, NamesTheFieldAndTheReason) {
  auto problem = FindUnwritableValue(Marked({{23, "Lab\tone"}}));
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(UnwritableMessage(*problem),
            "The value of System Name cannot be written to a configuration file: it holds a tab or a line break.");
}

}  // namespace
}  // namespace tessary::wizard
