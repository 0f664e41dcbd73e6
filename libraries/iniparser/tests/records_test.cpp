// Quillet's own records: every key stores one mark and its value at the right place; the setters
// ignore what has no field; enable strings reset to their templates.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "parser.hpp"
#include "records.hpp"
#include "samples.hpp"
#include "support.hpp"

namespace {

using quillet::Part;
using quillet::Records;

// Counts 'X' characters across every part's enable string, stopping at the 'E' end mark or the
// terminating NUL, so nothing past the end mark is counted; a Records that no setter has touched
// gives 0, which the setter tests rely on.
int countMarks(const Records& records) {
  int marks = 0;
  for (std::size_t p = 0; p < quillet::kPartCount; ++p) {
    for (const char* c = records.part(static_cast<Part>(p)).enable; *c != '\0' && *c != 'E'; ++c) marks += *c == 'X';
  }
  return marks;
}

// Each key of the keyword table gets a fresh Records and a one-line file under its own section, so
// marks from one key cannot carry over to the next. The slot comes from locateField. There must be
// exactly one mark across all parts, it must sit at that slot's position, and the sample's value
// must be stored there.
TEST(Records, EachKeyStoresOneMarkAndItsValue) {
  for (const auto& k : quillet_test::allKeys()) {
    Records records;
    std::string text = quillet_test::oneLineFile(k);
    // errors starts at -1 so the zero check also proves that parseText wrote the count.
    int errors = -1;
    ASSERT_EQ(quillet::parseText(text, nullptr, records, errors), 0) << text;
    ASSERT_EQ(errors, 0) << text;
    auto slot = quillet::locateField(k.key->record, k.key->fieldId, k.key->instance);
    ASSERT_TRUE(slot.has_value());
    const quillet::PartRecord& part = records.part(slot->part);
    EXPECT_EQ(countMarks(records), 1) << text;
    EXPECT_EQ(part.enable[slot->position], 'X') << text;
    // sampleValue marks byte kinds with a null storedText, so those are compared as bytes. For
    // example, auto-logout is written as "9" and stored as 6.
    quillet_test::SampleValue sample = quillet_test::sampleValue(k.key->kind);
    if (sample.storedText != nullptr) {
      EXPECT_STREQ(part.text[slot->position], sample.storedText) << text;
    } else {
      EXPECT_EQ(part.byte[slot->position], sample.storedByte) << text;
    }
  }
}

// The local date is read both before and after the parse, so the test still passes if midnight
// falls in between. The time is only checked for its HH:MM:SS shape and length, because the clock
// moves on during the test.
TEST(Records, NowStampsTheLocalDateAndTime) {
  Records records;
  char before[16], after[16];
  quillet::localDate(before, sizeof before);
  int errors = -1;
  ASSERT_EQ(quillet::parseText("[SystemDate/Time]\nDate=now\nTime=now\n", nullptr, records, errors), 0);
  quillet::localDate(after, sizeof after);
  const char* date = records.part(Part::SystemAdmin).text[7];
  EXPECT_TRUE(std::strcmp(date, before) == 0 || std::strcmp(date, after) == 0) << date;
  const char* time = records.part(Part::SystemAdmin).text[8];
  int h = -1, m = -1, s = -1;
  ASSERT_EQ(std::sscanf(time, "%2d:%2d:%2d", &h, &m, &s), 3) << time;
  EXPECT_EQ(std::strlen(time), 8u);
  EXPECT_STREQ(records.part(Part::SystemAdmin).enable, "OOOOOOOXXOOOE");
}

// Access=maybe and the empty Contact1Name each add one error and leave their fields unmarked,
// while Port=80 still marks Network position 10. parseText returns 0 even with 2 errors, so its
// return value alone does not report line errors.
TEST(Records, BadLinesStoreNothingAndGoodLinesStay) {
  Records records;
  int errors = 0;
  EXPECT_EQ(quillet::parseText("[NetworkWeb]\nAccess=maybe\nPort=80\n[Dashwell]\nContact1Name=\n", nullptr,
                               records, errors), 0);
  EXPECT_EQ(errors, 2);
  EXPECT_STREQ(records.part(Part::Network).enable, "OOOOOOOOOOXOOE");
  EXPECT_STREQ(records.part(Part::Network).text[10], "80");
  EXPECT_STREQ(records.part(Part::DashwellContact).enable, "OOOOOOOOE");
}

// A value is kept only when its line ends without error: a cut address, a word followed by more
// text, or a last line without its line feed leaves the field unmarked.
TEST(Records, ValueOfALineThatFailsLaterIsNotKept) {
  // Network keeps no mark and text[0] stays empty, even though an address prefix of SystemIP was
  // scanned. Of the two FTP lines, only the password at SystemAdmin position 6 is stored. Unlike
  // the previous test, the return value here is 1.
  Records records;
  int errors = 0;
  EXPECT_EQ(quillet::parseText("[NetworkTCP/IP]\nSystemIP=10.0.0.256\nBootp=yes\t1\n"
                               "[NetworkFTPClient]\nRemoteUserName=a?b\nRemotePassword=pw\n"
                               "[NetworkWeb]\nAccess=yes",
                               nullptr, records, errors),
            1);
  EXPECT_EQ(errors, 4);
  EXPECT_STREQ(records.part(Part::Network).enable, "OOOOOOOOOOOOOE");
  EXPECT_STREQ(records.part(Part::Network).text[0], "");
  EXPECT_STREQ(records.part(Part::SystemAdmin).enable, "OOOOOOXOOOOOE");
  EXPECT_STREQ(records.part(Part::SystemAdmin).text[5], "");
  EXPECT_STREQ(records.part(Part::SystemAdmin).text[6], "pw");
}

// The setters take kind, field and instance. Kind 2, field 0 lands at Network position 0, and kind
// 4, field 23 lands at DashwellProbe position 15, as the enable strings show. resetEnables puts
// every part's template back but leaves the text and byte values in place.
TEST(Records, ResetKeepsValuesAndClearsMarks) {
  Records records;
  records.putText(2, 0, 0, "10.0.0.1");
  records.putByte(4, 23, 0, 1);
  EXPECT_STREQ(records.part(Part::Network).enable, "XOOOOOOOOOOOOE");
  EXPECT_STREQ(records.part(Part::DashwellProbe).enable, "OOOOOOOOOOOOOOOXE");
  records.resetEnables();
  for (std::size_t p = 0; p < quillet::kPartCount; ++p) {
    EXPECT_STREQ(records.part(static_cast<Part>(p)).enable, quillet::enableTemplate(static_cast<Part>(p)));
  }
  EXPECT_STREQ(records.part(Part::Network).text[0], "10.0.0.1");
  EXPECT_EQ(records.part(Part::DashwellProbe).byte[15], 1);
}

// Raw kind, field and instance numbers, handed straight to the setters.
struct NoField {
  std::uint8_t kind, field, instance;
};

// int{} widens each uint8_t, so gtest prints a number rather than a character.
void PrintTo(const NoField& n, std::ostream* os) {
  *os << int{n.kind} << "/" << int{n.field} << "/" << int{n.instance};
}

class SettersWithoutField : public ::testing::TestWithParam<NoField> {};

// A setter returns 1 when no field matches, and must then leave every part unmarked. The cases
// cover instances beyond a kind's range, fields past a kind's end, and kinds such as 0, 1, 6 and
// 255.
TEST_P(SettersWithoutField, StoreAndMarkNothing) {
  Records records;
  const NoField& n = GetParam();
  EXPECT_EQ(records.putText(n.kind, n.field, n.instance, "x"), 1);
  EXPECT_EQ(records.putByte(n.kind, n.field, n.instance, 1), 1);
  EXPECT_EQ(countMarks(records), 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, SettersWithoutField,
                         ::testing::Values(NoField{5, 4, 1}, NoField{5, 2, 1}, NoField{5, 0, 2}, NoField{5, 12, 0},
                                           NoField{2, 13, 0}, NoField{3, 28, 0}, NoField{3, 35, 0},
                                           NoField{4, 24, 0}, NoField{0, 0, 0}, NoField{6, 0, 0},
                                           NoField{1, 0, 0}, NoField{255, 0, 0}));

// Kinds 3 and 4 store whatever the instance is: instance 7 still marks SnmpMisc position 1, and
// instance 200 still sets DashwellProbe byte 0.
TEST(Records, SnmpAndDashwellIgnoreTheInstance) {
  Records records;
  EXPECT_EQ(records.putText(3, 33, 7, "name"), 0);
  EXPECT_EQ(records.putByte(4, 8, 200, 30), 0);
  EXPECT_STREQ(records.part(Part::SnmpMisc).enable, "OXOE");
  EXPECT_EQ(records.part(Part::DashwellProbe).byte[0], 30);
}

// 400 characters go in and strlen comes out as kTextSize - 1, so putText cuts the text to leave
// room for the terminator and still returns 0.
TEST(Records, TextIsCutToItsBuffer) {
  Records records;
  std::string big(400, 'z');
  EXPECT_EQ(records.putText(5, 11, 0, big), 0);
  EXPECT_EQ(std::strlen(records.part(Part::SystemAdmin).text[11]), quillet::kTextSize - 1);
}

}  // namespace
