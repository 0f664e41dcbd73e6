// The scanner's tokens for whole lines: start states, longest match, sections and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner.hpp"

namespace {

using namespace std::literals;
using quillet::Scanner;
using quillet::Token;

// Renders the token stream as text: keys and sections by kind and row name, values with their text.
std::string tokens(std::string_view input) {
  // Reads tokens until code 0, which prints as "$", with a space before every token after the
  // first. Codes below 256 are single characters, and '\n' prints as LF. Tokens with a row print
  // as code:rowname, kNulByte prints as NUL, and the rest are value tokens.
  Scanner scanner(input);
  std::string out;
  for (;;) {
    Token t = scanner.next();
    if (!out.empty()) out += ' ';
    if (t.code == 0) return out + "$";
    if (t.code == '\n') {
      out += "LF";
    } else if (t.code < 256) {
      out += std::string("'") + static_cast<char>(t.code) + "'";
    } else if (t.row != nullptr) {
      out += std::to_string(t.code) + ":" + t.row->name;
    } else if (t.code == quillet::kNulByte) {
      out += "NUL";
    } else {
      // The name index is t.code - kIpValue, so IP is kIpValue and TIME is kIpValue + 4; this
      // order must follow the scanner's value codes.
      static const char* kNames[] = {"IP", "WORD", "NUMBER", "DATE", "TIME"};
      out += std::string(kNames[t.code - quillet::kIpValue]) + "(" + std::string(t.text) + ")";
    }
  }
}

// input is a string_view, so cases built with ""sv keep their embedded NUL bytes.
struct ScanCase {
  std::string_view input;
  const char* expected;
};

// PrintToString quotes and escapes the input, so NULs and control bytes stay readable in gtest's
// messages.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.input)); }

class ScannerCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerCases, YieldsTokens) {
  EXPECT_EQ(tokens(GetParam().input), GetParam().expected) << std::string(GetParam().input);
}

// Section names match regardless of case and print with the table's spelling. Text after a section
// line leaves the following keys unrecognised: Port becomes a WORD and its digits become single
// characters. Only ';' starts a comment. Text values lose surrounding blanks, are split at tabs
// and at '?', and drop the CR before LF. Only lowercase "now" is a word. Dates past 2098,
// two-digit years and 24:00:00 break into characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScannerCases,
    ::testing::Values(
        ScanCase{"  [ NetworkWeb ]  \n", "'[' 258:NetworkWeb ']' LF $"},
        ScanCase{"[networkweb] x\nPort=80\n", "'[' 258:NetworkWeb ']' WORD(x) LF WORD(Port) '=' '8' '0' LF $"},
        ScanCase{"[NetworkWeb]\nPort=0080\n", "'[' 258:NetworkWeb ']' LF 266:Port '=' NUMBER(0080) LF $"},
        ScanCase{"[SystemDate/Time]\nTime=now\nTime=Now\n",
                 "'[' 258:SystemDate/Time ']' LF 265:Time '=' WORD(now) LF 265:Time '=' 'N' 'o' 'w' LF $"},
        ScanCase{"[NetworkFTPClient]\nRemoteUserName=  a b   \n",
                 "'[' 258:NetworkFTPClient ']' LF 261:RemoteUserName '=' WORD(a b) LF $"},
        ScanCase{"[NetworkFTPClient]\nRemoteUserName=a\tb ; c?d\r\n",
                 "'[' 258:NetworkFTPClient ']' LF 261:RemoteUserName '=' WORD(a) WORD(b ; c) '?' WORD(d) LF $"},
        ScanCase{"# comment\n", "'#' WORD(comment) LF $"},
        ScanCase{"; comment [x]\n  ;indented\n", "LF LF $"},
        ScanCase{"SystemIP=1.2.3.4\n", "WORD(SystemIP) '=' '1' '.' '2' '.' '3' '.' '4' LF $"},
        ScanCase{"[NetworkTCP/IP]\nSystemIP=10.0\n",
                 "'[' 258:NetworkTCP/IP ']' LF 259:SystemIP '=' NUMBER(10) '.' NUMBER(0) LF $"},
        ScanCase{"[NetworkTCP/IP]\nSystemIP = 010.000.000.001\n",
                 "'[' 258:NetworkTCP/IP ']' LF 259:SystemIP '=' IP(010.000.000.001) LF $"},
        // The longest address that fits wins, even when digits follow it.
        ScanCase{"[NetworkTCP/IP]\nSystemIP=10.0.0.256\n",
                 "'[' 258:NetworkTCP/IP ']' LF 259:SystemIP '=' IP(10.0.0.25) NUMBER(6) LF $"},
        ScanCase{"[NetworkTCP/IP]\nSystemIP=300.1.1.1\n",
                 "'[' 258:NetworkTCP/IP ']' LF 259:SystemIP '=' NUMBER(300) '.' NUMBER(1) '.' NUMBER(1) '.' NUMBER(1) LF $"},
        ScanCase{"[NetworkTCP/IP]\nSystemIP=abc\n", "'[' 258:NetworkTCP/IP ']' LF 259:SystemIP '=' 'a' 'b' 'c' LF $"},
        ScanCase{"[SystemDate/Time]\nDate=2/31/1999\nDate=12/31/2099\nDate=12/31/99\n",
                 "'[' 258:SystemDate/Time ']' LF 264:Date '=' DATE(2/31/1999) LF 264:Date '=' '1' '2' "
                 "'/' '3' '1' '/' '2' '0' '9' '9' LF 264:Date '=' '1' '2' '/' '3' '1' '/' '9' '9' LF $"},
        ScanCase{"[SystemDate/Time]\nTime=23:59:59\nTime=24:00:00\n",
                 "'[' 258:SystemDate/Time ']' LF 265:Time '=' TIME(23:59:59) LF 265:Time '=' '2' '4' ':' '0' "
                 "'0' ':' '0' '0' LF $"},
        // A second name after a section line is looked up as a section and clears the current one.
        ScanCase{"[NetworkWeb] [Dashwell] Foo\nAccess=on\n",
                 "'[' 258:NetworkWeb ']' '[' 258:Dashwell ']' WORD(Foo) LF WORD(Access) '=' WORD(on) LF $"},
        ScanCase{"[NetworkWeb]\nAccess\0=yes\n\0[x\n"sv,
                 "'[' 258:NetworkWeb ']' LF 260:Access NUL '=' WORD(yes) LF NUL '[' WORD(x) LF $"},
        ScanCase{";a\0b\n"sv, "NUL WORD(b) LF $"},
        ScanCase{"[NetworkWeb]\nAccess=\xe9t\xe9\n",
                 "'[' 258:NetworkWeb ']' LF 260:Access '=' '\xe9' WORD(t) '\xe9' LF $"},
        ScanCase{"", "$"}));

// The count rises when each line feed is read, so the LF token itself already reports the next
// line: the two LF tokens give 2 and 3. The last line has no LF, and the scanner is left in
// WordValue after "yes".
TEST(Scanner, CountsLinesWhenTheLineFeedIsRead) {
  Scanner scanner("[NetworkWeb]\n\nAccess=yes");
  std::vector<int> lines;
  for (Token t = scanner.next(); t.code != 0; t = scanner.next()) lines.push_back(scanner.line());
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 1, 2, 3, 3, 3, 3}));
  EXPECT_EQ(scanner.state(), quillet::StartState::WordValue);
}

// After a temperature key, digits and slashes become NUMBER tokens and '/' characters; after a
// text key, the same text is one WORD.
TEST(Scanner, NumberStatesFollowTheKeyKind) {
  // The same text reads differently after keys of different kinds.
  EXPECT_EQ(tokens("[Dashwell]\nProbe1HighTempThreshold=12/1/2000\n"),
            "'[' 258:Dashwell ']' LF 267:Probe1HighTempThreshold '=' NUMBER(12) '/' NUMBER(1) '/' NUMBER(2000) LF $");
  EXPECT_EQ(tokens("[Dashwell]\nContact1Name=12/1/2000\n"),
            "'[' 258:Dashwell ']' LF 261:Contact1Name '=' WORD(12/1/2000) LF $");
}

// A matcher, its input, and the prefix length it should return, where 0 means no match.
struct MatchCase {
  std::size_t (*match)(std::string_view);
  const char* input;
  std::size_t length;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.input; }

class LongestMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LongestMatch, TakesTheLongestPrefix) {
  EXPECT_EQ(GetParam().match(GetParam().input), GetParam().length) << GetParam().input;
}

// matchIpAddress takes at most four octets ("1.2.3.4.5" gives 7) and at most three digits per
// octet ("0001" gives 9). It refuses 260 and a trailing or doubled dot. matchDate allows years
// 1998 to 2098, months 1 to 12 and days 1 to 31. matchTime needs a two-digit hour and refuses
// minute 60. matchText stops before trailing blanks or at '~', and never starts on a blank.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LongestMatch,
    ::testing::Values(MatchCase{quillet::matchIpAddress, "255.255.255.255", 15},
                      MatchCase{quillet::matchIpAddress, "249.199.99.9x", 12},
                      MatchCase{quillet::matchIpAddress, "1.2.3.4.5", 7},
                      MatchCase{quillet::matchIpAddress, "1.2.3.0001", 9},
                      MatchCase{quillet::matchIpAddress, "260.1.1.1", 0},
                      MatchCase{quillet::matchIpAddress, "1.2.3.", 0},
                      MatchCase{quillet::matchIpAddress, "1..2.3", 0},
                      MatchCase{quillet::matchDate, "1/1/1998", 8},
                      MatchCase{quillet::matchDate, "09/09/2098x", 10},
                      MatchCase{quillet::matchDate, "12/31/20981", 10},
                      MatchCase{quillet::matchDate, "13/1/2000", 0},
                      MatchCase{quillet::matchDate, "0/1/2000", 0},
                      MatchCase{quillet::matchDate, "1/32/2000", 0},
                      MatchCase{quillet::matchDate, "1/00/2000", 0},
                      MatchCase{quillet::matchDate, "1/1/1997", 0},
                      MatchCase{quillet::matchTime, "00:00:00", 8},
                      MatchCase{quillet::matchTime, "19:60:00", 0},
                      MatchCase{quillet::matchTime, "1:00:00", 0},
                      MatchCase{quillet::matchText, "a  b  ", 4},
                      MatchCase{quillet::matchText, "x~y", 1},
                      MatchCase{quillet::matchText, " a", 0}));

}  // namespace
