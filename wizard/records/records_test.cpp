// The wizard's records as the library sees them: the descriptor tables against the library's
// layouts, the bounded 8-bit copies, a round trip of every record through the real libmerrion.so,
// and the emptied manufacture record.
#include "records/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/binding.h"

namespace tessary::wizard {
namespace {

template <class T, class M>
size_t OffsetOf(const T& object, const M& member) {
  return static_cast<size_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&object));
}

// The table must name every member of both records once, in declaration order: the library
// members follow each other with nothing between them but padding.
template <class W>
void ExpectTableCoversRecord(size_t members) {
  using C = typename RecordTraits<W>::Library;
  auto fields = RecordTraits<W>::Fields();
  ASSERT_EQ(fields.size(), members);
  W w;
  C c{};
  size_t library_end = 0;
  size_t previous_wizard = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& f = fields[i];
    ASSERT_NE(f.text == nullptr, f.byte == nullptr);
    ASSERT_EQ(f.text == nullptr, f.library_text == nullptr);
    size_t wizard = f.text ? OffsetOf(w, w.*f.text) : OffsetOf(w, w.*f.byte);
    size_t library = f.text ? OffsetOf(c, c.*f.library_text) : OffsetOf(c, c.*f.library_byte);
    size_t size = f.text ? sizeof(char*) : sizeof(unsigned char);
    if (i > 0) {
      EXPECT_GT(wizard, previous_wizard);
    }
    EXPECT_GE(library, library_end);
    EXPECT_LT(library - library_end, size);  // only the padding a member of that size needs
    previous_wizard = wizard;
    library_end = library + size;
  }
  EXPECT_LT(sizeof(C) - library_end, alignof(C));
}

TEST(RecordTables, CoverTheLibraryLayouts) {
  // Instance and Enable, then the fields (SystemSetup also has UsePcClock).
  ExpectTableCoversRecord<ManufactureSetup>(2 + 8);
  ExpectTableCoversRecord<NetworkSetup>(2 + 19);
  ExpectTableCoversRecord<SystemSetup>(2 + 16 + 1);
  ExpectTableCoversRecord<SnmpAccess>(2 + 12);
  ExpectTableCoversRecord<SnmpTrap>(2 + 16);
  ExpectTableCoversRecord<SnmpMisc>(2 + 3);
  ExpectTableCoversRecord<DashwellContact>(2 + 8);
  ExpectTableCoversRecord<DashwellProbe>(2 + 16);
}

TEST(LibraryRecord, EachTextHasItsOwnZeroFilledBuffer) {
  NetworkSetup n;
  n.Instance = 4;
  n.Enable = "XXXE";
  n.SystemIP = "10.0.0.1";
  n.WebPort = "80";
  n.BootpEnabled = 1;
  LibraryRecord<NetworkSetup> copy(n);
  ::NetworkSetup* c = copy.get();
  EXPECT_EQ(c->Instance, 4);
  EXPECT_EQ(c->BootpEnabled, 1);
  char* texts[] = {c->Enable, c->SystemIP, c->SubnetMask, c->DefaultGateway, c->TelnetPort, c->WebPort,
                   c->FtpServerPort, c->Spare13, c->Spare14, c->Spare15, c->Spare18};
  for (size_t i = 0; i < std::size(texts); ++i) {
    ASSERT_NE(texts[i], nullptr);
    for (size_t j = 0; j < i; ++j) EXPECT_GE(std::abs(texts[i] - texts[j]), 256) << i << " " << j;
  }
  char want[256] = "10.0.0.1";
  EXPECT_EQ(std::memcmp(c->SystemIP, want, 256), 0);
  char none[256] = {};
  EXPECT_EQ(std::memcmp(c->Spare18, none, 256), 0);
  EXPECT_STREQ(c->Enable, "XXXE");
}

TEST(LibraryRecord, TextsAreBoundedBothWays) {
  SnmpMisc m;
  m.Contact = std::string(300, 'c');       // longer than a buffer holds
  m.Name = std::string(256, '\0');         // an allocated, empty buffer
  m.Location = std::string("ab\0cd", 5);   // the library reads up to the NUL
  LibraryRecord<SnmpMisc> copy(m);
  ::SnmpMisc* c = copy.get();
  EXPECT_EQ(std::strlen(c->Contact), 255u);
  EXPECT_EQ(c->Contact[255], '\0');
  EXPECT_STREQ(c->Name, "");
  EXPECT_STREQ(c->Location, "ab");

  // What the library leaves: a buffer filled to its last byte, an emptied one, a text with junk
  // behind its NUL.
  std::memset(c->Contact, 'z', 256);
  c->Name[0] = '\0';
  std::memcpy(c->Location, "new\0old", 8);
  c->Instance = 9;
  copy.CopyBack(m);
  EXPECT_EQ(m.Contact, std::string(256, 'z'));
  EXPECT_EQ(m.Name, "");
  EXPECT_EQ(m.Location, "new");
  EXPECT_EQ(m.Instance, 9);
}

TEST(LibraryRecord, AllocatedBuffersComeBackEmpty) {
  Records records;
  std::string name = "System";
  AllocateStructureMemory(records, name);
  SystemSetup& s = records.SystemRecord;
  LibraryRecord<SystemSetup> copy(s);
  copy.CopyBack(s);
  EXPECT_EQ(s.Enable, "");
  EXPECT_EQ(s.UserName, "");
  EXPECT_EQ(s.Spare14, "");
}

// Fills every member but Instance and Enable with a value of its own; the first text is longer
// than the library keeps, the second exactly as long as it keeps.
template <class W>
void FillDistinct(W& record) {
  int n = 0;
  bool first = true, second = false;
  for (const auto& f : RecordTraits<W>::Fields()) {
    ++n;
    if (f.byte == &W::Instance || f.text == &W::Enable) continue;
    if (f.byte) {
      record.*f.byte = static_cast<unsigned char>(20 + n);  // never 1: no clock stamp
    } else if (first) {
      record.*f.text = std::string(300, 'a' + n % 26);
      first = false;
      second = true;
    } else if (second) {
      record.*f.text = std::string(255, 'a' + n % 26);
      second = false;
    } else {
      record.*f.text = "field " + std::to_string(n);
    }
  }
}

// Every member but Instance, Enable and those that never travel through the store.
template <class W>
void ExpectSameFields(const W& got, const W& sent, const std::vector<size_t>& skip) {
  auto fields = RecordTraits<W>::Fields();
  for (size_t i = 2; i < fields.size(); ++i) {
    if (std::find(skip.begin(), skip.end(), i) != skip.end()) continue;
    const auto& f = fields[i];
    if (f.byte) {
      EXPECT_EQ(got.*f.byte, sent.*f.byte) << "member " << i;
    } else {
      std::string want = (sent.*f.text).substr(0, 255);
      EXPECT_EQ(got.*f.text, want) << "member " << i;
    }
  }
}

template <class W, class SetFn, class GetFn>
void RoundTrip(size_t marks, SetFn set, GetFn get, std::vector<size_t> skip = {}) {
  W sent;
  sent.Instance = 7;
  sent.Enable = std::string(marks, 'X') + "E";
  FillDistinct(sent);
  ASSERT_EQ(CallWithRecord(sent, set), 0);
  EXPECT_EQ(sent.Enable, std::string(marks, 'X') + "E");

  W got;
  got.Instance = 7;
  got.Enable = sent.Enable;
  ASSERT_EQ(CallWithRecord(got, get), 0);
  EXPECT_EQ(got.Instance, 7);
  ExpectSameFields(got, sent, skip);
}

class WithMerrion : public ::testing::Test {
 protected:
  void SetUp() override { MERRION(ZNIKInitialize)(0); }
};

TEST_F(WithMerrion, EveryRecordTravelsThroughTheStore) {
  {
    SCOPED_TRACE("ManufactureSetup");  // VersionText is never stored by a Set
    RoundTrip<ManufactureSetup>(8, MERRION(ZNIKSetManufactureSetup), MERRION(ZNIKGetManufactureSetup), {9});
  }
  {
    SCOPED_TRACE("NetworkSetup");
    RoundTrip<NetworkSetup>(19, MERRION(ZNIKSetNetworkSetup), MERRION(ZNIKGetNetworkSetup));
  }
  {
    SCOPED_TRACE("SystemSetup");  // UsePcClock has no place in the store
    RoundTrip<SystemSetup>(16, MERRION(ZNIKSetSystemSetup), MERRION(ZNIKGetSystemSetup), {11});
  }
  {
    SCOPED_TRACE("SnmpAccess");
    RoundTrip<SnmpAccess>(12, MERRION(ZNIKSetSnmpAccess), MERRION(ZNIKGetSnmpAccess));
  }
  {
    SCOPED_TRACE("SnmpTrap");
    RoundTrip<SnmpTrap>(16, MERRION(ZNIKSetSnmpTrap), MERRION(ZNIKGetSnmpTrap));
  }
  {
    SCOPED_TRACE("SnmpMisc");
    RoundTrip<SnmpMisc>(3, MERRION(ZNIKSetSnmpMisc), MERRION(ZNIKGetSnmpMisc));
  }
  {
    SCOPED_TRACE("DashwellContact");
    RoundTrip<DashwellContact>(8, MERRION(ZNIKSetDashwellContact), MERRION(ZNIKGetDashwellContact));
  }
  {
    SCOPED_TRACE("DashwellProbe");
    RoundTrip<DashwellProbe>(16, MERRION(ZNIKSetDashwellProbe), MERRION(ZNIKGetDashwellProbe));
  }
}

TEST_F(WithMerrion, EnableStringComesBackFromTheStore) {
  Records records;
  records.NetworkRecord.Enable = "XOXOE";
  ASSERT_EQ(CallWithRecord(records.NetworkRecord, MERRION(ZNIKSetNetworkSetup)), 0);
  std::string name = "Network";
  AllocateStructureMemory(records, name);
  ASSERT_EQ(CallWithRecord(records.NetworkRecord, MERRION(ZNIKGetNetworkEnable)), 0);
  EXPECT_EQ(records.NetworkRecord.Enable, "XOXOE");
}

// Reads the stored manufacture instance 0 into a record whose members tell whether anything came.
ManufactureSetup ReadManufacture() {
  ManufactureSetup m;
  m.Text0 = "untouched";
  m.Value5 = 99;
  m.Enable = "XXXXXXXXE";  // ignored: the store's own marks decide
  EXPECT_EQ(CallWithRecord(m, MERRION(ZNIKGetManufactureSetup)), 0);
  return m;
}

TEST_F(WithMerrion, SetManufactureSettingsEmptiesInstanceZero) {
  ManufactureSetup card;
  card.Enable = "XXXXXXXE";
  card.Text0 = "card text";
  card.Value5 = 5;
  ASSERT_EQ(CallWithRecord(card, MERRION(ZNIKSetManufactureSetup)), 0);
  ASSERT_EQ(ReadManufacture().Text0, "card text");  // the store carries the record now

  Records records;
  records.ManufactureRecord.Instance = 3;
  records.ManufactureRecord.Text0 = "page text";
  EXPECT_EQ(SetManufactureSettings(records), 0);
  EXPECT_EQ(records.ManufactureRecord.Instance, 0);
  EXPECT_EQ(records.ManufactureRecord.Enable, "EEEEEEEEE");

  ManufactureSetup after = ReadManufacture();
  EXPECT_EQ(after.Text0, "untouched");
  EXPECT_EQ(after.Value5, 99);
}

}  // namespace
}  // namespace tessary::wizard
