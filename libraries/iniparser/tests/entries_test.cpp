// Single entries through scanner, grammar and checks: which values each kind of key takes, and
// what lands in Quillet's records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "parser.hpp"

namespace {

// One case of the parameterised test: the section header the entry is written under, the entry
// line itself, and the expected outcome.
struct Entry {
  const char* section;
  const char* line;
  const char* stored;  // text stored, or the byte as a number; nullptr: refused
};

// GoogleTest calls this overload to print a parameter, so a failing case is shown by its entry
// line alone, without the section.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.line; }

class Entries : public ::testing::TestWithParam<Entry> {};

// Each case is parsed as the two-line text "[section]\nline\n". A refused case must raise the
// error count and leave every part's enable string equal to its template, so no field is marked.
// An accepted case must parse with no errors. Its key is then looked up to find the part and
// position it maps to, that position must carry an 'X', and the stored value must equal the
// expected text or byte.
TEST_P(Entries, StoreOrRefuse) {
  const Entry& e = GetParam();
  std::string text = std::string("[") + e.section + "]\n" + e.line + "\n";
  quillet::Records records;
  int errors = 0;
  // Result 0 is required even for refused entries, so refusal shows only in the error count and
  // the untouched enable strings.
  int result = quillet::parseText(text, nullptr, records, errors);
  ASSERT_EQ(result, 0);
  if (e.stored == nullptr) {
    EXPECT_GT(errors, 0) << e.line;
    // Not even a leading part of a refused value is kept.
    for (std::size_t p = 0; p < quillet::kPartCount; ++p) {
      auto part = static_cast<quillet::Part>(p);
      EXPECT_STREQ(records.part(part).enable, quillet::enableTemplate(part)) << e.line;
    }
    return;
  }
  ASSERT_EQ(errors, 0) << e.line;
  // The key is the part of the line before '='. This uses the string constructor that takes a
  // pointer and a length.
  std::string key(e.line, std::string(e.line).find('='));
  while (!key.empty() && key.back() == ' ') key.pop_back();
  const quillet::KeywordRow* row = quillet::findKey(quillet::findSection(e.section), key);
  ASSERT_NE(row, nullptr);
  // locateField turns the keyword row's record, field id and instance into the part of Quillet's
  // records and the position inside it.
  auto slot = quillet::locateField(row->record, row->fieldId, row->instance);
  const quillet::PartRecord& part = records.part(slot->part);
  EXPECT_EQ(part.enable[slot->position], 'X');
  // Byte fields are compared as decimal text. For example, "Access=Enabled Traps" passes because
  // byte 1 prints as "1".
  std::string stored = slot->isText ? part.text[slot->position] : std::to_string(part.byte[slot->position]);
  EXPECT_EQ(stored, e.stored) << e.line;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Entries,
    ::testing::Values(Entry{"NetworkTCP/IP", "SystemIP=0.0.0.0", "0.0.0.0"},
                      Entry{"NetworkTCP/IP", "SystemIP = 255.255.255.255  ", "255.255.255.255"},
                      Entry{"NetworkTCP/IP", "SubnetMask=010.000.000.001", "010.000.000.001"},
                      Entry{"NetworkTCP/IP", "DefaultGateway=199.249.250.9\r", "199.249.250.9"},
                      Entry{"NetworkTCP/IP", "SystemIP=10.0.0.256", nullptr},
                      Entry{"NetworkTCP/IP", "SystemIP=260.0.0.1", nullptr},
                      Entry{"NetworkTCP/IP", "SystemIP=10.0.0", nullptr},
                      Entry{"NetworkTCP/IP", "SystemIP=10.0.0.1.5", nullptr},
                      Entry{"NetworkTCP/IP", "SystemIP=10.0.0.1/8", nullptr},
                      Entry{"NetworkTCP/IP", "SystemIP=host", nullptr}));

// Access takes single words stored as 1 or 0, or a phrase such as "Enabled Traps". "on" and a tab
// inside the value are refused. Access types are stored as the bytes 34 and 32 that the cases
// give, and "read write" is refused. Contact names keep spaces, ';' and '#' inside the value. '?',
// a backslash and a tab are refused.
INSTANTIATE_TEST_SUITE_P(
    Words, Entries,
    ::testing::Values(Entry{"NetworkWeb", "Access=Enabled Traps", "1"},
                      Entry{"NetworkWeb", "Access=no", "0"},
                      Entry{"NetworkWeb", "Access=on", nullptr},
                      Entry{"NetworkWeb", "Access=enable\tnow", nullptr},
                      Entry{"NetworkSNMP", "AccessControl1AccessType=NoAccess", "34"},
                      Entry{"NetworkSNMP", "AccessControl4AccessType=Read", "32"},
                      Entry{"NetworkSNMP", "AccessControl2AccessType=read write", nullptr},
                      Entry{"SystemUserManager", "Authentication=basic", "0"},
                      Entry{"SystemUserManager", "Authentication=MD 5", nullptr},
                      Entry{"Dashwell", "Contact1Name=Server room 2", "Server room 2"},
                      Entry{"Dashwell", "Contact1Name=Server room ; main", "Server room ; main"},
                      Entry{"Dashwell", "Contact2Name=a#b!c", "a#b!c"},
                      Entry{"Dashwell", "Contact2Name=what?", nullptr},
                      Entry{"Dashwell", "Contact3Name=x\\y", nullptr},
                      Entry{"Dashwell", "Contact3Name=a\tb", nullptr}));

// Dates take one- or two-digit month and day with a four-digit year. The cases accept years 1998
// through 2098 and refuse 1997 and 2099. The day must exist in its month: 02/29/2000 passes,
// 2/31/1999 does not. Day-first order, two-digit years and "NOW" are refused. Times need two-digit
// hours 00 to 23 and seconds, and are stored as written.
INSTANTIATE_TEST_SUITE_P(
    DatesAndTimes, Entries,
    ::testing::Values(Entry{"SystemDate/Time", "Date=12/31/2098", "12/31/2098"},
                      Entry{"SystemDate/Time", "Date=1/1/1998", "1/1/1998"},
                      Entry{"SystemDate/Time", "Date=02/29/2000", "02/29/2000"},
                      Entry{"SystemDate/Time", "Date=12/31/2099", nullptr},
                      Entry{"SystemDate/Time", "Date=12/31/1997", nullptr},
                      Entry{"SystemDate/Time", "Date=12/31/99", nullptr},
                      Entry{"SystemDate/Time", "Date=31/12/2000", nullptr},
                      Entry{"SystemDate/Time", "Date=2/31/1999", nullptr},
                      Entry{"SystemDate/Time", "Date=2/29/2100", nullptr},
                      Entry{"SystemDate/Time", "Date=NOW", nullptr},
                      Entry{"SystemDate/Time", "Time=00:00:00", "00:00:00"},
                      Entry{"SystemDate/Time", "Time=23:59:59", "23:59:59"},
                      Entry{"SystemDate/Time", "Time=24:00:00", nullptr},
                      Entry{"SystemDate/Time", "Time=9:00:00", nullptr},
                      Entry{"SystemDate/Time", "Time=12:00", nullptr},
                      Entry{"SystemDate/Time", "Time=Now", nullptr}));

// Web ports are kept as text, leading zeros included ("0080"). Web refuses 0, 23, 4999 and 65536,
// while Telnet accepts 23 and the FTP server accepts 21. AutoLogout is not stored as its own
// number: 7 becomes byte 5 and 10 becomes byte 6, while 0, 11 and 257 are refused. Temperature
// thresholds accept 0 and 60 but refuse 316. The humidity threshold accepts 90 but refuses 9 and
// the fraction 4.5.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Entries,
    ::testing::Values(Entry{"NetworkWeb", "Port=0080", "0080"},
                      Entry{"NetworkWeb", "Port=65535", "65535"},
                      Entry{"NetworkWeb", "Port=23", nullptr},
                      Entry{"NetworkWeb", "Port=65536", nullptr},
                      Entry{"NetworkWeb", "Port=4999", nullptr},
                      Entry{"NetworkWeb", "Port=0", nullptr},
                      Entry{"NetworkTelnet", "Port=23", "23"},
                      Entry{"NetworkFTPServer", "Port=21", "21"},
                      Entry{"NetworkFTPServer", "Port=-21", nullptr},
                      Entry{"SystemUserManager", "AutoLogout=7", "5"},
                      Entry{"SystemUserManager", "AutoLogout=10", "6"},
                      Entry{"SystemUserManager", "AutoLogout=0", nullptr},
                      Entry{"SystemUserManager", "AutoLogout=11", nullptr},
                      Entry{"SystemUserManager", "AutoLogout=257", nullptr},
                      Entry{"Dashwell", "Probe1HighTempThreshold=0", "0"},
                      Entry{"Dashwell", "Probe2LowTempThreshold=60", "60"},
                      Entry{"Dashwell", "Probe2LowTempThreshold=316", nullptr},
                      Entry{"Dashwell", "Probe1LowHumidityThreshold=90", "90"},
                      Entry{"Dashwell", "Probe1LowHumidityThreshold=9", nullptr},
                      Entry{"Dashwell", "Probe1LowHumidityThreshold=4.5", nullptr}));

// This file raises two errors. Telnet's first 5000 clashes with Web's 5000. Telnet's second line,
// 5001, is accepted. The FTP server's 5001 then clashes with it. Network text position 9 (the
// Telnet port) ends up holding 5001.
TEST(Entries, TwoPortsOfDifferentServicesMustDiffer) {
  quillet::Records records;
  int errors = 0;
  quillet::parseText("[NetworkWeb]\nPort=5000\n[NetworkTelnet]\nPort=5000\nPort=5001\n[NetworkFTPServer]\nPort=5001\n",
                     nullptr, records, errors);
  EXPECT_EQ(errors, 2);
  EXPECT_STREQ(records.part(quillet::Part::Network).text[9], "5001");
}

// Both calls share the same records and the same error counter. The second call's 5000 is not
// compared with the first call's, so the counter stays 0.
TEST(Entries, PortsAreComparedWithinOneParseOnly) {
  quillet::Records records;
  int errors = 0;
  quillet::parseText("[NetworkWeb]\nPort=5000\n", nullptr, records, errors);
  quillet::parseText("[NetworkTelnet]\nPort=5000\n", nullptr, records, errors);
  EXPECT_EQ(errors, 0);
}

}  // namespace
