// Whole files through the parse: the exact error log, the result and the hand-over, for every
// message and the recovery rules.
#include <gtest/gtest.h>

#include <string>

#include "parse_file.hpp"
#include "support.hpp"

namespace {

using namespace std::literals;
using quillet_test::readFile;
using quillet_test::TempDir;

// Counts the calls of the hand-over callback. Each case resets it to 0 before parsing.
int handOvers = 0;
// The hand-over callback used by these tests; it only counts its calls and reports success.
int countHandOver() {
  ++handOvers;
  return 0;
}

// One whole-file case: its test name, the input text, the exact log expected and the result code.
// std::string_view lets a case with an sv literal carry a NUL byte inside the text.
struct LogCase {
  const char* name;
  std::string_view ini;
  std::string_view log;
  int result;
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

std::string printName(const ::testing::TestParamInfo<LogCase>& info) { return info.param.name; }

class LogCases : public ::testing::TestWithParam<LogCase> {};

// Each case parses its file with the counting callback, then compares the result and the whole
// log. The hand-over must run exactly once when the result is 0 and never otherwise.
TEST_P(LogCases, WritesTheExactLog) {
  const LogCase& c = GetParam();
  TempDir dir;
  std::string ini = dir.write("in.ini", std::string(c.ini));
  std::string log = dir.file("err.txt");
  quillet::Records records;
  handOvers = 0;
  EXPECT_EQ(quillet::parseIniFile(ini.c_str(), log.c_str(), records, countHandOver), c.result);
  EXPECT_EQ(readFile(log), c.log);
  EXPECT_EQ(handOvers, c.result == 0 ? 1 : 0);
}

// Adjacent string literals join with this prefix, so each "H" line begins a "Harrowby: Line"
// report.
#define H "Harrowby: Line "
// Texts: 254 characters travel, 255 are refused; a long name is cut to the report's buffer.
const std::string kLongestText = "[FileTransfer]\nFilename=" + std::string(254, 'f') + "\n";
// One character over the 254 that travel, so this Filename is refused.
const std::string kTooLongText = "[FileTransfer]\nFilename=" + std::string(255, 'g') + "\n";
// The refused value is echoed in full, all 255 characters.
const std::string kTooLongTextLog =
    H "2, Filename = " + std::string(255, 'g') + "\n" H "2, invalid string value\nQuillet: 1 errors\n";
// A 5000-character key name of which the log keeps only the first 279 characters.
const std::string kLongName = "[NetworkWeb]\n" + std::string(5000, 'k') + "=1\n";
const std::string kLongNameLog =
    H "2, " + std::string(279, 'k') + "\n" H "2, unknown key, may be under wrong section\nQuillet: 1 errors\n";

// A refused entry either echoes "key = value" and then its message, or logs a parse error followed
// by the key name and the message. A clean file leaves an empty log with result 0. A final line
// with no line feed ends the log with "Quillet: parse error" instead of an error count. NUL and
// high bytes only spoil their own line. For port clashes, the message's second line is indented
// under the first.
INSTANTIATE_TEST_SUITE_P(
    Files, LogCases,
    ::testing::Values(
        LogCase{"Clean", "; defaults\r\n\r\n[NetworkTCP/IP]\r\nSystemIP = 10.0.0.1\r\n  \t\n[networkweb]\nport=80\n", "", 0},
        LogCase{"Empty", "", "", 0},
        LogCase{"CommentWithoutLineFeed", "[NetworkWeb]\nAccess=yes\n; last", "", 0},
        LogCase{"BadOnOff", "[NetworkWeb]\n\n\n\n\n\nAccess=maybe\n",
                H "7, Access = maybe\n" H "7, invalid value, use enable/disable\nQuillet: 1 errors\n", 1},
        LogCase{"IpOfWrongShape", "\n[NetworkTCP/IP]\nSystemIP=abc\n",
                H "3, parse error\n" H "3, SystemIP\n" H "3, invalid IP address, use ddd.ddd.ddd.ddd format\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"NothingAfterEquals", "\n[NetworkTCP/IP]\nSystemIP=\n",
                H "4, parse error\n" H "4, SystemIP\n" H "4, invalid IP address, use ddd.ddd.ddd.ddd format\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"AddressPartOver255", "[NetworkTCP/IP]\nSystemIP=10.0.0.256\n",
                H "2, parse error\nQuillet: 1 errors\n", 1},
        LogCase{"UnknownKey", "[NetworkWeb]\nFoo=1\n",
                H "2, Foo\n" H "2, unknown key, may be under wrong section\nQuillet: 1 errors\n", 1},
        LogCase{"KeyBeforeAnySection", "SystemIP=1.2.3.4\n",
                H "1, SystemIP\n" H "1, unknown key, may be under wrong section\nQuillet: 1 errors\n", 1},
        LogCase{"KeyUnderWrongSection", "[NetworkWeb]\nSystemIP=1.2.3.4\n",
                H "2, SystemIP\n" H "2, unknown key, may be under wrong section\nQuillet: 1 errors\n", 1},
        LogCase{"BadSectionThenItsKeys", "[Foo]\nAccess=yes\n[NetworkWeb]\nAccess=yes\n",
                H "1, parse error\n" H "1, invalid section, use only valid section names\n"
                H "2, Access\n" H "2, unknown key, may be under wrong section\nQuillet: 2 errors\n", 1},
        LogCase{"MissingBracket", "[NetworkWeb\nAccess=yes\n",
                H "2, parse error\n" H "2, invalid section, use only valid section names\nQuillet: 1 errors\n", 1},
        LogCase{"DigitsAfterBracket", "[1]\n",
                H "1, parse error\n" H "1, invalid section, use only valid section names\nQuillet: 1 errors\n", 1},
        LogCase{"TextAfterSection", "[NetworkWeb] x\nAccess=yes\n",
                H "1, parse error\n" H "2, Access\n" H "2, unknown key, may be under wrong section\n"
                  "Quillet: 2 errors\n", 1},
        LogCase{"LastLineWithoutLineFeed", "[NetworkWeb]\nAccess=enable",
                H "2, parse error\nQuillet: parse error\n", 1},
        LogCase{"LastSectionWithoutLineFeed", "[NetworkWeb]", H "1, parse error\nQuillet: parse error\n", 1},
        LogCase{"HashIsNoComment", "# note\n[NetworkWeb]\nAccess=yes\n", H "1, parse error\nQuillet: 1 errors\n", 1},
        // The rest of a line after its first error is skipped without further reports.
        LogCase{"TwoErrorsOnOneLine", "[NetworkWeb]\nPort=1 2 x\n",
                H "2, Port = 1\n" H "2, invalid port, use well known port or int between 5000 & 65535\n"
                  "                 or use unique ports for telnet, ftp and web\nQuillet: 1 errors\n", 1},
        LogCase{"ValueThenJunk", "[NetworkWeb]\nAccess=yes\t1\n", H "2, parse error\nQuillet: 1 errors\n", 1},
        LogCase{"ErrorLinesInTurn", "[NetworkTCP/IP]\nSystemIP=abc\nSubnetMask=x\n",
                H "2, parse error\n" H "2, SystemIP\n" H "2, invalid IP address, use ddd.ddd.ddd.ddd format\n"
                H "3, parse error\n" H "3, SubnetMask\n" H "3, invalid IP address, use ddd.ddd.ddd.ddd format\n"
                  "Quillet: 2 errors\n", 1},
        // A line that ends as a key's entry leaves the recovery open for the next two tokens: the
        // next line's early error is neither reported as a parse error nor counted.
        LogCase{"ErrorRightAfterAnEntryError", "[NetworkWeb]\nAccess=maybe\n[Foo]\n",
                H "2, Access = maybe\n" H "2, invalid value, use enable/disable\n"
                H "3, invalid section, use only valid section names\nQuillet: 1 errors\n", 1},
        LogCase{"GoodLinesAroundBadOnes", "[NetworkWeb]\nAccess=yes\nPort=8O\nPort=80\n",
                H "3, Port = 8\n" H "3, invalid port, use well known port or int between 5000 & 65535\n"
                  "                 or use unique ports for telnet, ftp and web\nQuillet: 1 errors\n", 1},
        LogCase{"NulAtLineStart", "[NetworkWeb]\n\0\nAccess=maybe\n"sv,
                H "2, parse error\n" H "3, Access = maybe\n" H "3, invalid value, use enable/disable\n"
                  "Quillet: 2 errors\n", 1},
        // A byte above 127 is one more character no rule takes; it never ends the input.
        LogCase{"HighByteAtLineStart", "[NetworkWeb]\n\xff\nAccess=maybe\n",
                H "2, parse error\n" H "3, Access = maybe\n" H "3, invalid value, use enable/disable\n"
                  "Quillet: 2 errors\n", 1},
        LogCase{"NulInsideValue", "[NetworkFTPClient]\nRemoteUserName=ab\0cd\nRemotePassword=x\n"sv,
                H "2, parse error\nQuillet: 1 errors\n", 1},
        LogCase{"BadAuthentication", "[SystemUserManager]\nAuthentication=SHA\n",
                H "2, Authentication = SHA\n" H "2, invalid authentication value, use MD5/Basic\nQuillet: 1 errors\n", 1},
        LogCase{"EmptyText", "[FileTransfer]\nFilename=\n",
                H "3, parse error\n" H "3, Filename\n" H "3, invalid string value\nQuillet: 1 errors\n", 1},
        LogCase{"BadAccess", "[NetworkSNMP]\nAccessControl1AccessType=noacces\n",
                H "2, AccessControl1AccessType = noacces\n" H "2, invalid access value, use read/write/noaccess\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"DateOutOfRange", "[SystemDate/Time]\nDate=12/31/2099\n",
                H "2, parse error\n" H "2, Date\n" H "2, invalid date, use mm/dd/yyyy format or `now'\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"NowInCapitals", "[SystemDate/Time]\nDate=NOW\n",
                H "2, parse error\n" H "2, Date\n" H "2, invalid date, use mm/dd/yyyy format or `now'\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"DayThatDoesNotExist", "[SystemDate/Time]\nDate=2/31/1999\nDate=04/31/2000\nDate=2/29/1999\n",
                H "2, Date = 2/31/1999\n" H "2, invalid date, use mm/dd/yyyy format or `now'\n"
                H "3, Date = 04/31/2000\n" H "3, invalid date, use mm/dd/yyyy format or `now'\n"
                H "4, Date = 2/29/1999\n" H "4, invalid date, use mm/dd/yyyy format or `now'\n"
                  "Quillet: 3 errors\n", 1},
        LogCase{"LeapDays", "[SystemDate/Time]\nDate=2/29/2000\nDate=02/29/2096\n", "", 0},
        LogCase{"BadTime", "[SystemDate/Time]\nTime=12:60:00\n",
                H "2, parse error\n" H "2, Time\n" H "2, invalid time, use hh:mm:ss format or `now'\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"BadAutoLogout", "[SystemUserManager]\nAutoLogout=11\n",
                H "2, AutoLogout = 11\n" H "2, invalid autologout value, use 1, 2, 3, 4, 5, 8 or 10\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"BadTemperature", "[Dashwell]\nProbe2LowTempThreshold=61\n",
                H "2, Probe2LowTempThreshold = 61\n" H "2, invalid temperature value, use 0 to 60\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"BadHumidity", "[Dashwell]\nProbe1HighHumidityThreshold=9\n",
                H "2, Probe1HighHumidityThreshold = 9\n" H "2, invalid humidity value, use 10 to 90\n"
                  "Quillet: 1 errors\n", 1},
        LogCase{"LongestText", kLongestText, "", 0},
        LogCase{"TooLongText", kTooLongText, kTooLongTextLog, 1},
        LogCase{"LongUnknownName", kLongName, kLongNameLog, 1},
        LogCase{"PortTakenByAnotherService", "[NetworkTelnet]\nPort=5000\n[NetworkWeb]\nPort=5000\n",
                H "4, Port = 5000\n" H "4, invalid port, use well known port or int between 5000 & 65535\n"
                  "                 or use unique ports for telnet, ftp and web\nQuillet: 1 errors\n", 1}),
    printName);

// The old content of the log is replaced, not appended to, and the message gives the missing path
// as it was passed in.
TEST(LogFiles, MissingFileIsNamedInTheLog) {
  TempDir dir;
  std::string ini = dir.file("absent.ini");
  std::string log = dir.write("err.txt", "old content\n");
  quillet::Records records;
  EXPECT_EQ(quillet::parseIniFile(ini.c_str(), log.c_str(), records, countHandOver), 1);
  EXPECT_EQ(readFile(log), "Quillet: Cannot open file: " + ini + "\n");
}

// dir.file("") gives the temporary folder itself. Parsing a folder fails like a missing file:
// result 1, with the folder named in the log.
TEST(LogFiles, FolderInPlaceOfTheFileCannotBeRead) {
  TempDir dir;
  std::string log = dir.file("err.txt");
  quillet::Records records;
  std::string folder = dir.file("");
  EXPECT_EQ(quillet::parseIniFile(folder.c_str(), log.c_str(), records, nullptr), 1);
  EXPECT_EQ(readFile(log), "Quillet: Cannot open file: " + folder + "\n");
}

// Even though the input is valid, an uncreatable log returns 2 before anything is parsed. The
// callback is never called, and the network enable string stays at its template.
TEST(LogFiles, LogInAMissingFolderGivesTwoAndTouchesNothing) {
  TempDir dir;
  std::string ini = dir.write("in.ini", "[NetworkWeb]\nAccess=yes\n");
  std::string log = dir.file("no/such/folder/err.txt");
  quillet::Records records;
  handOvers = 0;
  EXPECT_EQ(quillet::parseIniFile(ini.c_str(), log.c_str(), records, countHandOver), 2);
  EXPECT_EQ(handOvers, 0);
  EXPECT_STREQ(records.part(quillet::Part::Network).enable, "OOOOOOOOOOOOOE");
}

}  // namespace
