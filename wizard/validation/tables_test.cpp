// The comparison and error tables and the transmission report built from the comparison table.
#include "validation/tables.h"

#include "validation/check_fixture.h"

namespace tessary::wizard::testing {
namespace {

// The report's fixed head as CompareReport builds it: a rule of 62 dashes, the tab-indented title
// with its trailing blank, and a second rule, each line ended by CR LF.
const std::string kRule(62, '-');
const std::string kHeader = kRule + "\r\n\tTRANSMITTED CONFIGURATION SETTINGS: \r\n" + kRule + "\r\n";

// TablesTest adds nothing to CheckTest; each test reaches both tables through config().validation.
class TablesTest : public CheckTest {};

// With CompareCount at 0 the entry loop writes nothing, so only the blank line and the count
// follow the head.
TEST_F(TablesTest, AnEmptyReportIsTheHeaderAndAZeroCount) {
  EXPECT_EQ(CompareReport(config()), kHeader + "\r\nErrors:  0");
}

TEST_F(TablesTest, EntriesAreReportedInOrderWithValuesUpToTheirFirstNul) {
  // resize pads the card value with NULs to 256 bytes, and UpToNul cuts it at the first of them,
  // at position 8, which leaves 10.0.0.1.
  std::string padded = "10.0.0.1";
  padded.resize(256, '\0');
  AddCompareEntry(config(), "System IP", "10.0.0.2", padded);
  // The name literal converts only up to its NUL, so it is stored as Name and names are never cut
  // further. The sent value is built with its length 5, starts with NUL, and is stored as the
  // empty text.
  AddCompareEntry(config(), "Name\0kept", std::string("\0sent", 5), "card");
  EXPECT_EQ(config().validation.CompareCard[0], "10.0.0.1");
  EXPECT_EQ(config().validation.CompareSent[1], "");
  EXPECT_EQ(CompareReport(config()),
            kHeader +
                "System IP\r\n\tTransmitted value: 10.0.0.2\r\n\tManagement Card value: 10.0.0.1\r\n\r\n"
                "Name\r\n\tTransmitted value: \r\n\tManagement Card value: card\r\n\r\n"
                "\r\nErrors:  2");
}

TEST_F(TablesTest, ClearTablesStartsBothTablesAgain) {
  AddCompareEntry(config(), "old", "a", "b");
  AddErrorEntry(config(), "old", "YES", "'yes' or 'no'");
  ClearTables(config());
  EXPECT_EQ(config().validation.CompareCount, 0);
  EXPECT_EQ(config().validation.ErrorCount, 0);
  AddCompareEntry(config(), "new", "c", "d");
  EXPECT_EQ(CompareReport(config()),
            kHeader + "new\r\n\tTransmitted value: c\r\n\tManagement Card value: d\r\n\r\n\r\nErrors:  1");
}

// After 1001 adds both counts equal kTableEntries, so each further add returns at its range test.
// The report's last 13 characters are the 9 of the label and the 4 digits of 1001.
TEST_F(TablesTest, FullTablesKeepTheirEntriesAndDropNewOnes) {
  for (int i = 0; i < kTableEntries; ++i) {
    AddCompareEntry(config(), "n" + std::to_string(i), "s", "c");
    AddErrorEntry(config(), "f" + std::to_string(i), "v", "d");
  }
  ASSERT_EQ(config().validation.CompareCount, 1001);
  ASSERT_EQ(config().validation.ErrorCount, 1001);
  AddCompareEntry(config(), "one too many", "s", "c");
  AddErrorEntry(config(), "one too many", "v", "d");
  EXPECT_EQ(config().validation.CompareCount, 1001);
  EXPECT_EQ(config().validation.ErrorCount, 1001);
  EXPECT_EQ(config().validation.CompareName[1000], "n1000");
  EXPECT_EQ(config().validation.ErrorField[1000], "f1000");
  std::string report = CompareReport(config());
  EXPECT_EQ(report.find("one too many"), std::string::npos);
  EXPECT_LT(report.find("n999\r\n"), report.find("n1000\r\n"));
  EXPECT_EQ(report.substr(report.size() - 13), "Errors:  1001");
}

}  // namespace
}  // namespace tessary::wizard::testing
