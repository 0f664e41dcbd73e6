// The record exports over every field of every part, the structure memory's life, and the
// refusals of records that would index or copy out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <regex>

#include "record_table.h"
#include "store.h"

namespace mt = merrion::testing;
using mt::AnyRecord;
using mt::EmptyStore;
using mt::Marks;
using mt::PartApi;

namespace {


// A sentinel text that no TextValue can equal, since every TextValue starts with a part name.
const std::string kUntouched = "untouched";

// A record whose text buffers hold a sentinel and whose bytes are 0xEE, marked all "X".
AnyRecord Sentinel(const PartApi& part, unsigned char instance = 0) {
  // A Get writes only what it copies out, so any field still holding "untouched" or 0xEE
  // afterwards was not written.
  AnyRecord r = part.Blank();
  r.instance = instance;
  // Both the text slot and the byte slot of every position are set. Text(i) therefore holds the
  // sentinel even at a byte position.
  for (size_t i = 0; i < part.positions(); ++i) {
    r.SetText(i, kUntouched);
    r.bytes[i] = 0xEE;
  }
  // All 'X' marks, so a Get that walks the caller's marks reaches every field.
  r.SetEnable(Marks(part.positions(), {}, 'X'));
  return r;
}

// ManufactureSetup position 7, whose value the tests expect no Set to store.
bool ReceiveOnly(const PartApi& part, size_t position) {
  return part.name == "ManufactureSetup" && position == 7;
}
// The tests expect only ManufactureSetup's Get to choose fields by the stored marks and to ignore
// the caller's marks.
bool GetWalksStoredMarks(const PartApi& part) { return part.name == "ManufactureSetup"; }

struct FieldCase {
  size_t part;
  size_t position;
};

// One case per part and position. That makes 8+10+19+12+16+3+8+16+16+22 = 130 cases for each
// TEST_P.
std::vector<FieldCase> EveryField() {
  std::vector<FieldCase> cases;
  for (size_t p = 0; p < mt::AllParts().size(); ++p) {
    for (size_t i = 0; i < mt::AllParts()[p].positions(); ++i) cases.push_back({p, i});
  }
  return cases;
}

class EveryFieldTest : public ::testing::TestWithParam<FieldCase> {
 protected:
  // Empties the stored marks before each case, so marks from an earlier case cannot change what a
  // Get copies.
  void SetUp() override { EmptyStore(); }
  const PartApi& part() const { return mt::AllParts()[GetParam().part]; }
  size_t position() const { return GetParam().position; }

  // The value that a field read back should hold after rounds of Sets.
  void ExpectField(const AnyRecord& got, size_t i, int round, const char* why) {
    if (part().types[i] == 'T') {
      EXPECT_EQ(got.Text(i), mt::TextValue(part(), i, round)) << why << " position " << i;
    } else {
      EXPECT_EQ(got.bytes[i], mt::ByteValue(i, round)) << why << " position " << i;
    }
  }
  void ExpectUntouched(const AnyRecord& got, size_t i, const char* why) {
    if (part().types[i] == 'T') {
      EXPECT_EQ(got.Text(i), kUntouched) << why << " position " << i;
    } else {
      EXPECT_EQ(got.bytes[i], 0xEE) << why << " position " << i;
    }
  }
};

// The first Set stores round 1 in every field. The second Set carries round 2 in every field but
// marks only this case's position. Only that field should take the new value.
TEST_P(EveryFieldTest, OneMarkStoresExactlyThatField) {
  const size_t n = part().positions();
  AnyRecord all = part().Blank();
  mt::FillAll(part(), all, 1);
  all.SetEnable(Marks(n, {}, 'X'));
  ASSERT_EQ(part().set(all), 0);

  AnyRecord one = part().Blank();
  mt::FillAll(part(), one, 2);
  // For example, n = 3 and position 1 give "OXOE".
  one.SetEnable(Marks(n, {position()}));
  ASSERT_EQ(part().set(one), 0);

  AnyRecord got = Sentinel(part());
  ASSERT_EQ(part().get(got), 0);
  for (size_t i = 0; i < n; ++i) {
    if (ReceiveOnly(part(), i)) {
      EXPECT_NE(got.Text(i), mt::TextValue(part(), i, 2)) << "no Set stores a receive-only field";
    } else if (i == position()) {
      ExpectField(got, i, 2, "the marked field");
    } else if (GetWalksStoredMarks(part())) {
      ExpectUntouched(got, i, "stored mark O");
    } else {
      ExpectField(got, i, 1, "an unmarked field keeps its value");
    }
  }
}

// Marks with 'E' at the case's position and 'X' elsewhere. For n = 4 and position 2, this gives
// "XXEXE". The Set's walk should stop at the first 'E'.
TEST_P(EveryFieldTest, EndStopsTheWalkAndLaterMarksAreIgnored) {
  const size_t n = part().positions();
  AnyRecord all = part().Blank();
  mt::FillAll(part(), all, 1);
  all.SetEnable(Marks(n, {}, 'X'));
  ASSERT_EQ(part().set(all), 0);

  // "X" before the position, "E" at it, "X" behind it.
  AnyRecord cut = part().Blank();
  mt::FillAll(part(), cut, 3);
  std::string marks(n, 'X');
  marks[position()] = 'E';
  cut.SetEnable(marks + "E");
  // The result is not asserted here. Only what the Set stored is checked below.
  part().set(cut);

  AnyRecord got = Sentinel(part());
  ASSERT_EQ(part().get(got), 0);
  for (size_t i = 0; i < n; ++i) {
    if (ReceiveOnly(part(), i)) continue;
    if (i < position()) {
      ExpectField(got, i, 3, "before the E");
    } else if (GetWalksStoredMarks(part())) {
      ExpectUntouched(got, i, "the stored string ends at the E");
    } else {
      ExpectField(got, i, 1, "at or after the E");
    }
  }

  // A Get stops at the first "E" of the caller's marks too.
  if (!GetWalksStoredMarks(part())) {
    AnyRecord partial = Sentinel(part());
    partial.SetEnable(marks + "E");
    ASSERT_EQ(part().get(partial), 0);
    // The caller's marks have 'E' at the position, so nothing from that position to the end may be
    // written.
    for (size_t i = position(); i < n; ++i) ExpectUntouched(partial, i, "Get after the E");
  }
}

// Names each test after the part and position, for example NetworkSetup_3.
INSTANTIATE_TEST_SUITE_P(Records, EveryFieldTest, ::testing::ValuesIn(EveryField()),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                           return mt::AllParts()[info.param.part].name + "_" +
                                  std::to_string(info.param.position);
                         });

class Records : public ::testing::Test {
 protected:
  void SetUp() override { EmptyStore(); }
};

// Instance 248 is the highest one the tests accept. After EmptyStore, every part with a GetEnable
// reads back 255 'E' characters, while Get still returns the round-4 values. Emptying resets the
// marks only.
TEST_F(Records, InitializeEmptiesEveryStringAndKeepsValues) {
  for (const PartApi& part : mt::AllParts()) {
    AnyRecord r = part.Blank();
    r.instance = 248;
    mt::FillAll(part, r, 4);
    r.SetEnable(Marks(part.positions(), {}, 'X'));
    ASSERT_EQ(part.set(r), 0) << part.name;
  }
  EmptyStore();
  for (const PartApi& part : mt::AllParts()) {
    if (!part.get_enable) continue;
    AnyRecord e = part.Blank();
    e.instance = 248;
    ASSERT_EQ(part.get_enable(e), 0);
    EXPECT_EQ(e.Enable(), std::string(255, 'E')) << part.name;
    AnyRecord got = Sentinel(part, 248);
    ASSERT_EQ(part.get(got), 0);
    for (size_t i = 0; i < part.positions(); ++i) {
      if (part.types[i] == 'T') {
        EXPECT_EQ(got.Text(i), mt::TextValue(part, i, 4)) << part.name << " " << i;
      } else {
        EXPECT_EQ(got.bytes[i], mt::ByteValue(i, 4)) << part.name << " " << i;
      }
    }
  }
}

// The stored string comes back verbatim, including the "XX" after the first 'E', although a walk
// over it would stop at that 'E'.
TEST_F(Records, GetEnableCopiesTheStoredStringWhole) {
  const PartApi& net = mt::PartNamed("NetworkSetup");
  AnyRecord r = net.Blank();
  r.SetEnable("XOXEXX");
  ASSERT_EQ(net.set(r), 0);
  AnyRecord e = net.Blank();
  ASSERT_EQ(net.get_enable(e), 0);
  EXPECT_EQ(e.Enable(), "XOXEXX");

  // An empty Set empties the instance.
  r.SetEnable("E");
  ASSERT_EQ(net.set(r), 0);
  ASSERT_EQ(net.get_enable(e), 0);
  EXPECT_EQ(e.Enable(), "E");
}

// Round 1 is stored in all 19 fields, then round 2 with only positions 0-3 marked. Text 0 and byte
// 3 change, while byte 4 and text 9 keep round 1.
TEST_F(Records, PartialNetworkSetLeavesOtherFields) {
  const PartApi& net = mt::PartNamed("NetworkSetup");
  AnyRecord base = net.Blank();
  mt::FillAll(net, base, 1);
  base.SetEnable(Marks(19, {}, 'X'));
  ASSERT_EQ(net.set(base), 0);
  AnyRecord r = net.Blank();
  mt::FillAll(net, r, 2);
  r.SetEnable("XXXXOOOOOOOOOE");
  EXPECT_EQ(net.set(r), 0);
  AnyRecord got = Sentinel(net);
  ASSERT_EQ(net.get(got), 0);
  EXPECT_EQ(got.Text(0), mt::TextValue(net, 0, 2));
  EXPECT_EQ(got.bytes[3], mt::ByteValue(3, 2));
  EXPECT_EQ(got.Text(9), mt::TextValue(net, 9, 1));
  EXPECT_EQ(got.bytes[4], mt::ByteValue(4, 1));
}

// NetworkSetup has 19 positions and CorvaneSetup 22. Marks past that count, or 19 'X' with no 'E',
// return 1. An early 'E' hides the 20 'X' after it and returns 0. SystemSetup with 16 positions
// and SnmpAccess with 12 accept the extra 'X'.
TEST_F(Records, OverLongStringsOfNetworkAndCorvane) {
  struct Case {
    const char* part;
    std::string marks;
    int result;
  };
  const Case cases[] = {
      {"NetworkSetup", std::string(19, 'X') + "E", 0},
      {"NetworkSetup", std::string(20, 'X'), 1},
      {"NetworkSetup", std::string(20, 'X') + "E", 1},
      {"NetworkSetup", std::string(19, 'X'), 1},  // stops without its "E"
      {"NetworkSetup", std::string(5, 'X') + "E" + std::string(20, 'X'), 0},
      {"CorvaneSetup", std::string(22, 'X') + "E", 0},
      {"CorvaneSetup", std::string(23, 'X') + "E", 1},
      {"SystemSetup", std::string(17, 'X') + "E", 0},
      {"SnmpAccess", std::string(14, 'X') + "E", 0},
  };
  for (const Case& c : cases) {
    const PartApi& part = mt::PartNamed(c.part);
    AnyRecord r = part.Blank();
    mt::FillAll(part, r, 5);
    r.SetEnable(c.marks);
    EXPECT_EQ(part.set(r), c.result) << c.part << " " << c.marks;
    // The record is stored all the same.
    AnyRecord got = Sentinel(part);
    ASSERT_EQ(part.get(got), 0);
    EXPECT_EQ(got.Text(0), mt::TextValue(part, 0, 5)) << c.part << " " << c.marks;
  }
}

// With use_pc_clock 1, a Set whose walk reaches position 7 writes the local date into position 7
// as MM/DD/YYYY and the time into position 8 as HH:MM:SS, whatever marks those two positions
// carry. The values 2 and 0 leave both positions to the marks.
TEST_F(Records, SystemClockStamp) {
  const PartApi& sys = mt::PartNamed("SystemSetup");
  const std::regex date("(0[1-9]|1[0-2])/(0[1-9]|[12][0-9]|3[01])/[0-9]{4}");
  const std::regex time("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]");

  struct Case {
    unsigned char use_pc_clock;
    std::string marks;
    bool stamped;
  };
  const Case cases[] = {
      {1, Marks(16, {7, 8}), true},
      {1, Marks(16, {}), true},  // whatever the marks at 7 and 8 are
      {1, std::string(7, 'O') + "E", false},
      {1, "OE" + std::string(5, 'O') + "XXE", false},  // the walk ends before the date
      {2, Marks(16, {7, 8}), false},
      {0, Marks(16, {7, 8}), false},
  };
  for (const Case& c : cases) {
    EmptyStore();
    AnyRecord base = sys.Blank();
    mt::FillAll(sys, base, 1);
    base.SetEnable(Marks(16, {}, 'X'));
    ASSERT_EQ(sys.set(base), 0);

    // The time is taken before and after the Set. The stamp must match one of the two formatted
    // moments, which allows for the Set crossing a second boundary.
    std::time_t before = std::time(nullptr);
    AnyRecord r = sys.Blank();
    mt::FillAll(sys, r, 2);
    r.use_pc_clock = c.use_pc_clock;
    r.SetEnable(c.marks);
    ASSERT_EQ(sys.set(r), 0);
    std::time_t after = std::time(nullptr);

    AnyRecord got = Sentinel(sys);
    ASSERT_EQ(sys.get(got), 0);
    const std::string use = std::to_string(c.use_pc_clock) + " " + c.marks;
    if (c.stamped) {
      ASSERT_TRUE(std::regex_match(got.Text(7), date)) << got.Text(7);
      ASSERT_TRUE(std::regex_match(got.Text(8), time)) << got.Text(8);
      char expect_date[2][16], expect_time[2][16];
      std::time_t moments[2] = {before, after};
      for (int k = 0; k < 2; ++k) {
        std::tm t{};
        localtime_r(&moments[k], &t);
        std::strftime(expect_date[k], sizeof expect_date[k], "%m/%d/%Y", &t);
        std::strftime(expect_time[k], sizeof expect_time[k], "%H:%M:%S", &t);
      }
      EXPECT_TRUE(got.Text(7) == expect_date[0] || got.Text(7) == expect_date[1]) << use;
      EXPECT_TRUE(got.Text(8) == expect_time[0] || got.Text(8) == expect_time[1]) << use;
    } else if (c.marks.find('E') > 8 && c.marks[7] == 'X') {
      EXPECT_EQ(got.Text(7), mt::TextValue(sys, 7, 2)) << use;
      EXPECT_EQ(got.Text(8), mt::TextValue(sys, 8, 2)) << use;
    } else {
      EXPECT_EQ(got.Text(7), mt::TextValue(sys, 7, 1)) << use;
    }
    // Nothing else changed.
    EXPECT_EQ(got.Text(0), mt::TextValue(sys, 0, 1)) << use;
    EXPECT_EQ(got.Text(10), mt::TextValue(sys, 10, 1)) << use;
    // The marks are not changed by the stamp.
    AnyRecord e = sys.Blank();
    ASSERT_EQ(sys.get_enable(e), 0);
    // The stored marks equal the caller's. Stamping positions 7 and 8 does not mark them.
    EXPECT_EQ(e.Enable(), c.marks);
  }
}

TEST_F(Records, ManufactureGetWalksTheStoredMarks) {
  const PartApi& man = mt::PartNamed("ManufactureSetup");
  AnyRecord r = man.Blank();
  mt::FillAll(man, r, 1);
  // The marks are "OXOOOXOOE". The caller's "E" below would stop any walk at position 0, yet
  // fields 1 and 5 come back.
  r.SetEnable(Marks(8, {1, 5}));
  ASSERT_EQ(man.set(r), 0);
  AnyRecord got = Sentinel(man);
  got.SetEnable("E");  // the caller's marks play no part
  ASSERT_EQ(man.get(got), 0);
  EXPECT_EQ(got.Text(1), mt::TextValue(man, 1, 1));
  EXPECT_EQ(got.bytes[5], mt::ByteValue(5, 1));
  EXPECT_EQ(got.Text(0), kUntouched);
  EXPECT_EQ(got.bytes[6], 0xEE);
}

// The caller's string holds at+4 'O' characters, where at is the part's position count. Get writes
// 'E' at index at and keeps the rest. For SnmpMisc, "OOOOOOO" becomes "OOOEOOO".
TEST_F(Records, GetClosesTheCallersStringOnlyInsideIt) {
  struct Case {
    const char* part;
    size_t at;
  };
  const Case cases[] = {{"SnmpAccess", 12}, {"SnmpMisc", 3}, {"DashwellContact", 8}, {"DashwellProbe", 16}};
  for (const Case& c : cases) {
    const PartApi& part = mt::PartNamed(c.part);
    AnyRecord got = Sentinel(part);
    got.SetEnable(std::string(c.at + 4, 'O'));
    ASSERT_EQ(part.get(got), 0);
    EXPECT_EQ(got.Enable(), std::string(c.at, 'O') + "E" + "OOO") << c.part;
  }
  // A short caller string of exactly its own size: nothing is written behind it.
  DashwellProbe probe{};
  // A 3-byte "XE", far shorter than DashwellProbe's 16 positions. It must read back unchanged, so
  // the Get writes no 'E' past its NUL.
  auto enable = std::make_unique<char[]>(3);
  std::memcpy(enable.get(), "XE", 3);
  probe.Enable = enable.get();
  EXPECT_EQ(ZNIKGetDashwellProbe(&probe), 0);
  EXPECT_STREQ(enable.get(), "XE");
}

TEST_F(Records, LongestStoredTextRoundTrips) {
  const PartApi& misc = mt::PartNamed("SnmpMisc");
  AnyRecord r = misc.Blank();
  // With 255 characters the text fills the 256-byte buffer up to its final NUL. "OXOE" marks only
  // position 1.
  const std::string longest(255, 'q');
  r.SetText(1, longest);
  r.SetEnable("OXOE");
  ASSERT_EQ(misc.set(r), 0);
  AnyRecord got = Sentinel(misc);
  ASSERT_EQ(misc.get(got), 0);
  EXPECT_EQ(got.Text(1), longest);
}

// Instances are 0-248 read as an unsigned byte: a high instance works, one above 248 is refused
// and touches nothing.
TEST_F(Records, InstanceRange) {
  for (const PartApi& part : mt::AllParts()) {
    // Instances 128 and 200 have the top bit set, so they pass only if the instance is read as
    // unsigned. The round equals the instance so that each instance's values differ.
    for (unsigned instance : {128u, 200u, 248u}) {
      AnyRecord r = part.Blank();
      r.instance = static_cast<unsigned char>(instance);
      mt::FillAll(part, r, static_cast<int>(instance));
      r.SetEnable(Marks(part.positions(), {0}));
      ASSERT_EQ(part.set(r), 0) << part.name << " " << instance;
      AnyRecord got = Sentinel(part, static_cast<unsigned char>(instance));
      got.SetEnable(Marks(part.positions(), {0}));
      ASSERT_EQ(part.get(got), 0);
      if (part.types[0] == 'T') {
        EXPECT_EQ(got.Text(0), mt::TextValue(part, 0, static_cast<int>(instance))) << part.name;
      } else {
        EXPECT_EQ(got.bytes[0], mt::ByteValue(0, static_cast<int>(instance))) << part.name;
      }
    }
    // For each of these instances, Set, Get and GetEnable all return 1. The sentinel text and the
    // "unchanged" marks show that nothing was written.
    for (unsigned instance : {249u, 250u, 255u}) {
      AnyRecord r = part.Blank();
      r.instance = static_cast<unsigned char>(instance);
      mt::FillAll(part, r, 9);
      r.SetEnable(Marks(part.positions(), {}, 'X'));
      EXPECT_EQ(part.set(r), 1) << part.name << " " << instance;
      AnyRecord got = Sentinel(part, static_cast<unsigned char>(instance));
      EXPECT_EQ(part.get(got), 1) << part.name << " " << instance;
      EXPECT_EQ(got.Text(0), kUntouched);
      if (part.get_enable) {
        AnyRecord e = part.Blank();
        e.instance = static_cast<unsigned char>(instance);
        e.SetEnable("unchanged");
        EXPECT_EQ(part.get_enable(e), 1) << part.name;
        EXPECT_EQ(e.Enable(), "unchanged");
      }
    }
  }
}

TEST_F(Records, RefusesWhatDoesNotFitOrIsMissing) {
  // A null record or Enable.
  EXPECT_EQ(ZNIKSetNetworkSetup(nullptr), 1);
  EXPECT_EQ(ZNIKGetNetworkSetup(nullptr), 1);
  EXPECT_EQ(ZNIKGetNetworkEnable(nullptr), 1);
  EXPECT_EQ(ZNIKGetManufactureSetup(nullptr), 1);
  NetworkSetup bare{};
  EXPECT_EQ(ZNIKSetNetworkSetup(&bare), 1);
  EXPECT_EQ(ZNIKGetNetworkSetup(&bare), 1);
  EXPECT_EQ(ZNIKGetNetworkEnable(&bare), 1);
  SystemSetup bare_system{};
  EXPECT_EQ(ZNIKSetSystemSetup(&bare_system), 1);

  const PartApi& net = mt::PartNamed("NetworkSetup");
  AnyRecord base = net.Blank();
  mt::FillAll(net, base, 1);
  base.SetEnable(Marks(19, {}, 'X'));
  ASSERT_EQ(net.set(base), 0);

  // A marked text of 256 characters (in a buffer of exactly its size) is refused and nothing of
  // the record is stored, not even the fields before it.
  {
    // 256 'h' characters plus a NUL at index 256. The marks "XXOOOOOOOXE" select SystemIP,
    // SubnetMask and TelnetPort, and the too-long SubnetMask must refuse the whole Set. The check
    // at the end shows that SystemIP is not stored either.
    auto huge = std::make_unique<char[]>(257);
    std::memset(huge.get(), 'h', 256);
    huge[256] = '\0';
    char ip[] = "10.0.0.9";
    char enable[] = "XXOOOOOOOXE";
    NetworkSetup r{};
    r.Enable = enable;
    r.SystemIP = ip;
    r.SubnetMask = huge.get();
    r.DefaultGateway = ip;
    r.TelnetPort = ip;
    EXPECT_EQ(ZNIKSetNetworkSetup(&r), 1);
  }
  // A marked text that is a null pointer.
  {
    // This marks positions 0 and 9, but TelnetPort at position 9 is left null.
    char enable[] = "XOOOOOOOOXE";
    char ip[] = "10.0.0.9";
    NetworkSetup r{};
    r.Enable = enable;
    r.SystemIP = ip;
    EXPECT_EQ(ZNIKSetNetworkSetup(&r), 1);
  }
  // An Enable string of 256 characters with no NUL inside its 256 bytes.
  {
    // 256 'X' with no NUL. Every text member is given a buffer, so no null text can be what
    // refuses this Set.
    auto enable = std::make_unique<char[]>(256);
    std::memset(enable.get(), 'X', 256);
    char ip[] = "10.0.0.9";
    NetworkSetup r{};
    r.Enable = enable.get();
    r.SystemIP = r.SubnetMask = r.DefaultGateway = r.TelnetPort = r.WebPort = ip;
    r.FtpServerPort = r.Spare13 = r.Spare14 = r.Spare15 = r.Spare18 = ip;
    EXPECT_EQ(ZNIKSetNetworkSetup(&r), 1);
  }
  // After the three refused Sets, every text still holds round 1 and the stored marks are still
  // all 'X'.
  AnyRecord got = Sentinel(net);
  ASSERT_EQ(net.get(got), 0);
  for (size_t i = 0; i < 19; ++i) {
    if (net.types[i] == 'T') {
      EXPECT_EQ(got.Text(i), mt::TextValue(net, i, 1)) << i;
    }
  }
  AnyRecord e = net.Blank();
  ASSERT_EQ(net.get_enable(e), 0);
  EXPECT_EQ(e.Enable(), Marks(19, {}, 'X')) << "a refused Set keeps the stored string";

  // A Get with a null buffer for a marked text copies nothing.
  {
    // Marks positions 0 and 1, but SubnetMask is null. The Get returns 1 and SystemIP keeps
    // "keep", so nothing is copied before the refusal.
    char enable[] = "XXE";
    char ip[32] = "keep";
    NetworkSetup r{};
    r.Enable = enable;
    r.SystemIP = ip;
    EXPECT_EQ(ZNIKGetNetworkSetup(&r), 1);
    EXPECT_STREQ(ip, "keep");
  }
}

}  // namespace
