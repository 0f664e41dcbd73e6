// The keyword table and its lookups, and its agreement with the records' setters.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keywords.hpp"
#include "records.hpp"

namespace {

using quillet::KeywordRow;

// The table is walked up to the row whose name is null, counting section rows apart from key rows.
// The final check shows that the terminating row has kind 0.
TEST(KeywordTable, HoldsTwelveSectionsAndEightyOneKeys) {
  int sections = 0, keys = 0;
  const KeywordRow* row = quillet::keywordTable();
  for (; row->name != nullptr; ++row) (row->kind == quillet::kSection ? sections : keys)++;
  EXPECT_EQ(sections, 12);
  EXPECT_EQ(keys, 81);
  EXPECT_EQ(row->kind, 0);
}

// One lookup case: the section and key names as written, plus the record, field id and instance
// the key's row must hold.
struct Lookup {
  const char* section;
  const char* key;
  std::uint8_t record;
  std::uint8_t field;
  std::uint8_t instance;
};

void PrintTo(const Lookup& l, std::ostream* os) { *os << l.section << "." << l.key; }

class KeyLookups : public ::testing::TestWithParam<Lookup> {};

// Section and key names are matched without regard to case. For example, "networktelnet" with
// "ACCESS" finds Telnet's Access.
TEST_P(KeyLookups, FindsTheKeyOfTheSectionIgnoringCase) {
  const Lookup& l = GetParam();
  const KeywordRow* section = quillet::findSection(l.section);
  ASSERT_NE(section, nullptr) << l.section;
  const KeywordRow* key = quillet::findKey(section, l.key);
  ASSERT_NE(key, nullptr) << l.key;
  EXPECT_EQ(key->record, l.record);
  EXPECT_EQ(key->fieldId, l.field);
  EXPECT_EQ(key->instance, l.instance);
}

// The same key name under different sections must reach different fields. Access is field 5 under
// Telnet but 4 under SNMP, and RemoteIP is record 5 field 3 under the TFTP client but field 4
// under the FTP client.
INSTANTIATE_TEST_SUITE_P(
    SameNameOtherField, KeyLookups,
    ::testing::Values(Lookup{"networktelnet", "ACCESS", 2, 5, 0}, Lookup{"NetworkSNMP", "access", 2, 4, 0},
                      Lookup{"NetworkWeb", "Port", 2, 10, 0}, Lookup{"NetworkFTPServer", "port", 2, 12, 0},
                      Lookup{"NetworkTFTPClient", "RemoteIP", 5, 3, 0},
                      Lookup{"NetworkFTPClient", "remoteip", 5, 4, 0}, Lookup{"SystemID", "Contact", 3, 32, 0},
                      Lookup{"Dashwell", "contact4name", 4, 3, 0},
                      Lookup{"SystemUserManager", "DeviceAuthPhrase", 5, 10, 1},
                      Lookup{"systemdate/time", "TIME", 5, 8, 0}));

// A section must be named in full, and a key's name is no section. A null section finds no key. A
// key needs its whole name: dropping the last letter of Probe2LowHumidityTrap misses, while the
// full name finds field 23.
TEST(KeywordTable, MissesWhatIsNotThere) {
  EXPECT_EQ(quillet::findSection("NetworkTCP"), nullptr);
  EXPECT_EQ(quillet::findSection("NetworkTCP/IPx"), nullptr);
  EXPECT_EQ(quillet::findSection("SystemIP"), nullptr) << "a key is no section";
  EXPECT_EQ(quillet::findKey(nullptr, "SystemIP"), nullptr);
  // A key of the next section is not found from the section before it.
  EXPECT_EQ(quillet::findKey(quillet::findSection("NetworkTCP/IP"), "RemoteIP"), nullptr);
  EXPECT_EQ(quillet::findKey(quillet::findSection("Dashwell"), "Probe2LowHumidityTrap")->fieldId, 23);
  EXPECT_EQ(quillet::findKey(quillet::findSection("Dashwell"), "Probe2LowHumidityTra"), nullptr);
}

// Every key lands in a field of Quillet's records of the type its value kind stores, and no two
// keys share a field.
TEST(KeywordTable, EveryKeyHasItsOwnFieldOfTheRightType) {
  // For each key row, locateField must resolve the row. Address, string, date, time and port kinds
  // must land in text fields, and every other kind in a byte field. No two keys may share a part
  // and position. The position must lie before the last character of its part's enable template.
  std::set<std::pair<int, int>> taken;
  for (const KeywordRow* row = quillet::keywordTable(); row->name != nullptr; ++row) {
    if (row->kind == quillet::kSection) continue;
    auto slot = quillet::locateField(row->record, row->fieldId, row->instance);
    ASSERT_TRUE(slot.has_value()) << row->name;
    bool text = row->kind == quillet::kIpKey || row->kind == quillet::kStringKey || row->kind == quillet::kDateKey ||
                row->kind == quillet::kTimeKey || row->kind == quillet::kPortKey;
    EXPECT_EQ(slot->isText, text) << row->name;
    EXPECT_TRUE(taken.insert({static_cast<int>(slot->part), slot->position}).second) << row->name;
    EXPECT_LT(slot->position, std::string(quillet::enableTemplate(slot->part)).size() - 1) << row->name;
  }
}

}  // namespace
