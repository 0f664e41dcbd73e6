// The requester table on its own: bounds, offers, list positions, tags and address texts.
#include "network/bootp_table.h"

#include <gtest/gtest.h>

namespace tessary::wizard {
namespace {

// Builds a 17-character card text whose last two groups carry the low 16 bits of n, so every n up
// to 65535 gives a different card; Mac(500) ends in "01-F4".
std::string Mac(int n) {
  char text[18];
  std::snprintf(text, sizeof text, "02-5A-3C-00-%02X-%02X", (n >> 8) & 255, n & 255);
  return text;
}

// After Reset count_ is 0, so each Add returns its own n as the entry number; the 102nd card is
// refused and not stored, which is why Find does not see it.
TEST(BootpTableTest, HoldsOneHundredAndOneCardsAndRefusesTheNext) {
  BootpTable table;
  table.Reset();
  // The n % 255 keeps every packet index below 255.
  for (int n = 0; n < kRequesterCount; ++n) ASSERT_EQ(table.Add(Mac(n), n % 255, n), n);
  EXPECT_TRUE(table.Full());
  EXPECT_EQ(table.Add(Mac(500), 7, 101), -1);
  EXPECT_EQ(table.CardCount(), kRequesterCount);
  EXPECT_EQ(table.Find(Mac(500)), -1);
  EXPECT_EQ(table.Find(Mac(100)), 100);
  // Offer flags stay inside the table, even when every entry is in use.
  table.SetOffers(false);
  EXPECT_EQ(table.NewestOffer(), -1);
  table.SetOffers(true);
  // With every entry offered, the search from the end finds entry 100 first.
  EXPECT_EQ(table.NewestOffer(), 100);
}

TEST(BootpTableTest, KeepsOnlyTheMakersCardsOnceEach) {
  EXPECT_TRUE(BootpTable::IsOurCard("02-5A-3C-01-02-03"));
  EXPECT_FALSE(BootpTable::IsOurCard("02-5A-3D-01-02-03"));
  EXPECT_FALSE(BootpTable::IsOurCard("02-5A"));
  // This table is not Reset: the member initialisers already make it empty.
  BootpTable table;
  table.Add("02-5A-3C-01-02-03", 4, 0);
  EXPECT_EQ(table.Find("02-5A-3C-01-02-03"), 0);
  EXPECT_EQ(table[0].CardIp, "0.0.0.0");
  EXPECT_EQ(table[0].CardName, "Unknown");
  EXPECT_TRUE(table[0].Offer);
  EXPECT_FALSE(table[0].Handled);
}

TEST(BootpTableTest, AnsweredCardLeavesTheListAndTheCardsBehindMoveUp) {
  BootpTable table;
  for (int n = 0; n < 4; ++n) table.Add(Mac(n), n, n);
  // Cards 2 and 3 move from positions 2 and 3 to 1 and 2.
  table.Answered(1);
  EXPECT_FALSE(table.Live(1));
  EXPECT_EQ(table[1].CardListIndex, kNotListed);
  EXPECT_EQ(table[0].CardListIndex, 0);
  EXPECT_EQ(table[2].CardListIndex, 1);
  EXPECT_EQ(table[3].CardListIndex, 2);
  table.Answered(3);
  // The second call finds the entry no longer live and returns early.
  table.Answered(3);  // twice changes nothing more
  EXPECT_EQ(table[2].CardListIndex, 1);
  EXPECT_EQ(table[1].CardListIndex, kNotListed) << "an answered card never comes back to the list";
  EXPECT_EQ(table.AtListPosition(1), 2);
  // Answering card 3 emptied position 2, so no live card holds it.
  EXPECT_EQ(table.AtListPosition(2), -1);
  EXPECT_EQ(table.AtListPosition(-1), -1);
  table.SetOffers(true);
  EXPECT_FALSE(table[1].Offer) << "answered cards are never offered again";
}

TEST(BootpTableTest, TagNamesAnEntryOnlyWhenItIsANumberInTheTable) {
  struct Case {
    const char* tag;
    int entry;
  };
  // "101" is out of range after rounding, "1e9" parses but is too large, "nan" is not finite, and
  // "3x" leaves characters after the number.
  const Case cases[] = {{"0", 0}, {"7", 7}, {"100", 100}, {"2.6", 3}, {"101", -1}, {"-1", -1},
                        {"", -1}, {"x", -1}, {"3x", -1}, {"1e9", -1}, {"nan", -1}};
  for (const Case& c : cases) EXPECT_EQ(EntryFromTag(c.tag), c.entry) << c.tag;
  BootpTable table;
  table.Add(Mac(1), 0, 0);
  EXPECT_TRUE(table.Live(0));
  EXPECT_FALSE(table.Live(1)) << "an empty entry is not live";
  EXPECT_FALSE(table.Live(-1));
}

TEST(BootpTableTest, AddressesWithLeadingZerosAreWrittenAsDecimal) {
  struct Case {
    const char* text;
    const char* decimal;
  };
  const Case cases[] = {{"010.0.0.5", "10.0.0.5"},          {"010.000.008.019", "10.0.8.19"},
                        {"192.168.1.20", "192.168.1.20"},    {"255.255.255.000", "255.255.255.0"},
                        {"1.2.3", "1.2.3"},                  {"1.2.3.0004", "1.2.3.0004"},
                        {"1.2.3.256", "1.2.3.256"},          {"a.b.c.d", "a.b.c.d"},
                        {"1.2.3.4 ", "1.2.3.4 "},            {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(DecimalAddress(c.text), c.decimal) << c.text;
}

TEST(BootpTableTest, DescriptionsAreCutToWhatARecordHolds) {
  // A 300-character text is cut to 254 characters.
  EXPECT_EQ(CapDescription(std::string(300, 'n')).size(), kDescriptionMaxLength);
  EXPECT_EQ(CapDescription("Rack 4"), "Rack 4");
}

}  // namespace
}  // namespace tessary::wizard
