// Subpacket payloads: golden bytes of data payloads and Get requests, the multi-part rules of the
// SNMP and Dashwell kinds, decoders against well-formed and hostile payloads, and the card's side.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "record_table.h"
#include "store.h"
#include "subpacket.h"

namespace mt = merrion::testing;
namespace sp = merrion::subpacket;
using mt::AnyRecord;
using mt::EmptyStore;
using mt::Marks;
using mt::PartApi;
using Bytes = std::vector<uint8_t>;

namespace {


Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
Bytes Text(const std::string& s) {
  Bytes b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

// A data payload as BuildSetSubpacket makes it: 0, kind, then the encoder's items.
struct Encoded {
  int result;
  Bytes payload;
};
Encoded Encode(uint8_t kind, uint8_t instance, uint16_t room = 510) {
  Bytes buffer(600, 0xAA);
  buffer[0] = 0;
  buffer[1] = kind;
  uint16_t length = 2;
  int result = sp::DispatchSetEncoder(kind, buffer.data() + 2, &length, room, instance);
  for (size_t i = room; i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], 0xAA) << "written past the room at " << i;
  }
  buffer.resize(result == 0 ? length : 2);
  return {result, buffer};
}

Encoded Request(uint8_t kind, uint8_t instance, uint16_t room = 510) {
  Bytes buffer(600, 0xAA);
  uint16_t length = 0;
  int result = sp::DispatchGetRequestBuilder(buffer.data(), &length, room, kind, instance);
  buffer.resize(result == 0 ? length : 0);
  return {result, buffer};
}

int Decode(uint8_t kind, const Bytes& items, int expected = sp::kAnyInstance) {
  return sp::DispatchDecoder(kind, items.data(), items.size(), expected);
}

// Sets a part's record with the given texts and bytes by position.
void SetPart(const std::string& name, unsigned char instance, const std::string& marks,
             std::initializer_list<std::pair<size_t, std::string>> texts,
             std::initializer_list<std::pair<size_t, unsigned char>> bytes = {}) {
  const PartApi& part = mt::PartNamed(name);
  AnyRecord r = part.Blank();
  r.instance = instance;
  for (const auto& [p, t] : texts) r.SetText(p, t);
  for (const auto& [p, b] : bytes) r.bytes[p] = b;
  r.SetEnable(marks);
  ASSERT_EQ(part.set(r), 0) << name << " " << marks;
}

std::string StoredMarks(const std::string& name, unsigned char instance = 0) {
  const PartApi& part = mt::PartNamed(name);
  AnyRecord r = part.Blank();
  r.instance = instance;
  EXPECT_EQ(part.get_enable(r), 0);
  return r.Enable();
}

AnyRecord ReadAll(const std::string& name, unsigned char instance = 0) {
  const PartApi& part = mt::PartNamed(name);
  AnyRecord r = part.Blank();
  r.instance = instance;
  r.SetEnable(Marks(part.positions(), {}, 'X'));
  EXPECT_EQ(part.get(r), 0);
  return r;
}

class Subpackets : public ::testing::Test {
 protected:
  void SetUp() override { EmptyStore(); }
};

// The network record of the golden vectors: three addresses and BOOTP on.
void SetNetworkAddresses(unsigned char instance) {
  SetPart("NetworkSetup", instance, "XXXXOOOOOOOOOE",
          {{0, "10.0.0.2"}, {1, "255.0.0.0"}, {2, "10.0.0.1"}, {9, "23"}}, {{3, 1}, {4, 1}});
}

TEST_F(Subpackets, NetworkDataPayloadGolden) {
  SetNetworkAddresses(0);
  Encoded e = Encode(2, 0);
  ASSERT_EQ(e.result, 0);
  EXPECT_EQ(e.payload, Concat({{0x00, 0x02},
                               {0x00, 9}, Text("10.0.0.2"),
                               {0x01, 10}, Text("255.0.0.0"),
                               {0x02, 9}, Text("10.0.0.1"),
                               {0x03, 1, 1},
                               {0xFF}}));
}

TEST_F(Subpackets, InstanceAboveZeroEscapesEveryItem) {
  SetNetworkAddresses(3);
  Encoded e = Encode(2, 3);
  ASSERT_EQ(e.result, 0);
  EXPECT_EQ(e.payload, Concat({{0x00, 0x02},
                               {0xFE, 3, 0x00, 9}, Text("10.0.0.2"),
                               {0xFE, 3, 0x01, 10}, Text("255.0.0.0"),
                               {0xFE, 3, 0x02, 9}, Text("10.0.0.1"),
                               {0xFE, 3, 0x03, 1, 1},
                               {0xFF}}));
  Encoded r = Request(2, 3);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.payload, (Bytes{0x01, 0x02, 0xFE, 3, 0, 0xFE, 3, 1, 0xFE, 3, 2, 0xFE, 3, 3, 0xFF}));
}

TEST_F(Subpackets, EmptyMarkedTextTravelsAsALoneNul) {
  SetPart("SnmpMisc", 0, "OXOE", {{1, ""}});
  Encoded e = Encode(3, 0);
  ASSERT_EQ(e.result, 0);
  EXPECT_EQ(e.payload, (Bytes{0x00, 0x03, 33, 1, 0x00, 0xFF}));
}

TEST_F(Subpackets, ManufactureSendsSevenFieldsAndAsksForEight) {
  SetPart("ManufactureSetup", 0, Marks(8, {}, 'X'),
          {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {7, "ignored"}}, {{5, 5}, {6, 6}});
  Encoded e = Encode(0, 0);
  ASSERT_EQ(e.result, 0);
  EXPECT_EQ(e.payload, Concat({{0x00, 0x00},
                               {0, 2}, Text("a"), {1, 2}, Text("b"), {2, 2}, Text("c"),
                               {3, 2}, Text("d"), {4, 2}, Text("e"),
                               {5, 1, 5}, {6, 1, 6},
                               {0xFF}}));
  Encoded r = Request(0, 0);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.payload, (Bytes{0x01, 0x00, 0, 1, 2, 3, 4, 5, 6, 7, 0xFF}));
}

TEST_F(Subpackets, EmptyInstancesAndUnknownKinds) {
  EXPECT_EQ(Encode(2, 0).result, sp::kEmpty);
  EXPECT_EQ(Request(2, 0).result, sp::kEmpty);
  EXPECT_EQ(Encode(3, 0).result, sp::kEmpty);
  EXPECT_EQ(Request(4, 0).result, sp::kEmpty);
  // Marks of "O" only: not empty, a payload without items.
  SetPart("SystemSetup", 0, "OOOE", {});
  EXPECT_EQ(Encode(5, 0).payload, (Bytes{0x00, 0x05, 0xFF}));
  EXPECT_EQ(Request(5, 0).payload, (Bytes{0x01, 0x05, 0xFF}));

  EXPECT_EQ(Encode(7, 0).result, 1);
  EXPECT_EQ(Request(7, 0).result, 7) << "a kind without a builder answers its own number";
  EXPECT_EQ(Request(200, 0).result, 200);
  EXPECT_EQ(Decode(7, {0, 1, 1, 0xFF}), 1);
  EXPECT_EQ(Encode(2, 249).result, 1);
  EXPECT_EQ(Request(2, 249).result, 1);
}

// Multi-part kinds: every part travels and is asked for on its own; the result is empty only
// when every part is.
TEST_F(Subpackets, MultiPartKinds) {
  struct Case {
    const char* name;
    uint8_t kind;
    std::vector<std::pair<std::string, std::string>> marks;  // part, stored string
    Bytes set_ids;     // ids carried by the data payload
    Bytes request_ids; // ids asked for
  };
  const Case cases[] = {
      {"trap receivers alone", 3,
       {{"SnmpAccess", "E"}, {"SnmpTrap", Marks(16, {0, 8})}, {"SnmpMisc", "E"}}, {12, 20}, {12, 20}},
      {"misc alone", 3,
       {{"SnmpAccess", "E"}, {"SnmpTrap", "E"}, {"SnmpMisc", "XOXE"}}, {32, 34}, {32, 34}},
      {"all three parts", 3,
       {{"SnmpAccess", Marks(12, {11})}, {"SnmpTrap", Marks(16, {15})}, {"SnmpMisc", "OXOE"}},
       {11, 27, 33}, {11, 27, 33}},
      {"short access string", 3,
       {{"SnmpAccess", "XE"}, {"SnmpTrap", Marks(16, {1})}, {"SnmpMisc", "E"}}, {0, 13}, {0, 13}},
      {"probes alone", 4, {{"DashwellContact", "E"}, {"DashwellProbe", Marks(16, {0, 15})}}, {8, 23}, {8, 23}},
      {"contacts and probes", 4,
       {{"DashwellContact", Marks(8, {3, 7})}, {"DashwellProbe", Marks(16, {2})}}, {3, 7, 10}, {3, 7, 10}},
  };
  for (const Case& c : cases) {
    EmptyStore();
    for (const auto& [part, marks] : c.marks) {
      const PartApi& api = mt::PartNamed(part);
      AnyRecord r = api.Blank();
      mt::FillAll(api, r, 1);
      r.SetEnable(marks);
      ASSERT_EQ(api.set(r), 0);
    }
    Encoded request = Request(c.kind, 0);
    ASSERT_EQ(request.result, 0) << c.name;
    Bytes expect_request{0x01, c.kind};
    expect_request.insert(expect_request.end(), c.request_ids.begin(), c.request_ids.end());
    expect_request.push_back(0xFF);
    EXPECT_EQ(request.payload, expect_request) << c.name;

    Encoded data = Encode(c.kind, 0);
    ASSERT_EQ(data.result, 0) << c.name;
    Bytes ids;
    for (size_t at = 2; at < data.payload.size() && data.payload[at] != 0xFF;
         at += 2 + data.payload[at + 1]) {
      ids.push_back(data.payload[at]);
    }
    EXPECT_EQ(ids, c.set_ids) << c.name;
  }
}

// A received SNMP reply leaves 20 trap marks; the trap part still ends after its 16th mark, so
// misc fields are asked for, and a send cuts the stored string back to 16 marks.
TEST_F(Subpackets, TwentyTrapMarksDoNotHideMisc) {
  SetPart("SnmpAccess", 0, Marks(12, {0}), {{0, "public"}});
  SetPart("SnmpTrap", 0, Marks(16, {0}), {{0, "traps"}});
  SetPart("SnmpMisc", 0, "XXXE", {{0, "c"}, {1, "n"}, {2, "l"}});
  ASSERT_EQ(Decode(3, Concat({{0, 7}, Text("public"), {12, 6}, Text("traps"), {32, 2}, Text("c"), {0xFF}})), 0);
  ASSERT_EQ(StoredMarks("SnmpTrap"), Marks(20, {0}));
  ASSERT_EQ(StoredMarks("SnmpMisc"), "XOOE");

  Encoded r = Request(3, 0);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.payload, (Bytes{0x01, 0x03, 0, 12, 32, 0xFF}));

  Encoded e = Encode(3, 0);
  ASSERT_EQ(e.result, 0);
  EXPECT_EQ(StoredMarks("SnmpTrap"), Marks(16, {0}) + "OOOE") << "E written after position 15";
  EXPECT_EQ(StoredMarks("SnmpAccess"), Marks(12, {0}));
}

TEST_F(Subpackets, TextsThatCannotTravelAndFullRoom) {
  // 254 characters travel (length byte 255); 255 do not.
  SetPart("SnmpMisc", 0, "XOOE", {{0, std::string(254, 'a')}});
  Encoded fits = Encode(3, 0);
  ASSERT_EQ(fits.result, 0);
  EXPECT_EQ(fits.payload.size(), 2u + 2 + 255 + 1);
  EXPECT_EQ(fits.payload[3], 255);
  SetPart("SnmpMisc", 0, "XOOE", {{0, std::string(255, 'a')}});
  EXPECT_EQ(Encode(3, 0).result, 1);

  // Ten texts of 200 characters would need over 2000 bytes: refused, nothing past the room.
  const PartApi& net = mt::PartNamed("NetworkSetup");
  AnyRecord r = net.Blank();
  for (size_t i = 0; i < net.positions(); ++i) {
    if (net.types[i] == 'T') r.SetText(i, std::string(200, 'n'));
  }
  r.SetEnable(Marks(19, {}, 'X'));
  ASSERT_EQ(net.set(r), 0);
  EXPECT_EQ(Encode(2, 0).result, 1);
  // Two texts: 2 + 2 * (2 + 201) + 1 = 409 bytes fit 510 but not a room of 408.
  r.SetEnable(Marks(19, {0, 1}));
  ASSERT_EQ(net.set(r), 0);
  EXPECT_EQ(Encode(2, 0, 409).result, 0);
  EXPECT_EQ(Encode(2, 0, 408).result, 1);
  // A Get request that does not fit its room.
  EXPECT_EQ(Request(2, 0, 5).result, 0);
  EXPECT_EQ(Request(2, 0, 4).result, 1);
}

// Every field of every kind: encoded from the store, overwritten, decoded back.
TEST_F(Subpackets, EveryKindRoundTripsThroughItsDecoder) {
  for (uint8_t kind = 0; kind <= 6; ++kind) {
    EmptyStore();
    const unsigned char instance = kind == 5 ? 1 : 0;
    std::vector<const PartApi*> parts;
    for (const PartApi& p : mt::AllParts()) {
      if (p.kind == kind) parts.push_back(&p);
    }
    auto set_all = [&](int round) {
      for (const PartApi* p : parts) {
        AnyRecord r = p->Blank();
        r.instance = instance;
        mt::FillAll(*p, r, round);
        r.SetEnable(Marks(p->positions(), {}, 'X'));
        ASSERT_EQ(p->set(r), 0);
      }
    };
    set_all(1);
    Encoded e = Encode(kind, instance);
    ASSERT_EQ(e.result, 0);
    set_all(2);
    ASSERT_EQ(Decode(kind, Bytes(e.payload.begin() + 2, e.payload.end()), instance), 0) << int(kind);

    for (const PartApi* p : parts) {
      AnyRecord got = ReadAll(p->name, instance);
      std::string expect_marks(p->name == "SnmpTrap" ? 20 : p->positions(), 'O');
      for (size_t i = 0; i < p->positions(); ++i) {
        if (p->name == "ManufactureSetup" && i == 7) continue;  // never sent
        expect_marks[i] = 'X';
        if (p->types[i] == 'T') {
          EXPECT_EQ(got.Text(i), mt::TextValue(*p, i, 1)) << p->name << " " << i;
        } else {
          EXPECT_EQ(got.bytes[i], mt::ByteValue(i, 1)) << p->name << " " << i;
        }
      }
      if (p->get_enable) {
        EXPECT_EQ(StoredMarks(p->name, instance), expect_marks + "E") << p->name;
      }
    }
  }
}

TEST_F(Subpackets, DecoderResetsTemplatesAndMarksWhatArrived) {
  // Network ids 17 and 18 leave 19 marks and the "E".
  SetPart("NetworkSetup", 0, Marks(19, {}, 'X'), {{0, "old"}});
  ASSERT_EQ(Decode(2, Concat({{17, 1, 9}, {18, 3}, Text("hi"), {0xFF}})), 0);
  EXPECT_EQ(StoredMarks("NetworkSetup"), Marks(19, {17, 18}));
  AnyRecord net = ReadAll("NetworkSetup");
  EXPECT_EQ(net.bytes[17], 9);
  EXPECT_EQ(net.Text(18), "hi");
  EXPECT_EQ(net.Text(0), "old") << "fields not carried keep their values";

  // SNMP ids 28-31 between others store nothing and the walk goes on.
  ASSERT_EQ(Decode(3, Concat({{0, 2}, Text("a"), {28, 1, 7}, {31, 2}, Text("z"), {33, 2}, Text("n"), {0xFF}})), 0);
  EXPECT_EQ(StoredMarks("SnmpAccess"), Marks(12, {0}));
  EXPECT_EQ(StoredMarks("SnmpTrap"), Marks(20));
  EXPECT_EQ(StoredMarks("SnmpMisc"), "OXOE");
  EXPECT_EQ(ReadAll("SnmpMisc").Text(1), "n");

  // A first item of an unknown id stores nothing but resets the strings.
  SetPart("DashwellContact", 0, Marks(8, {}, 'X'), {{0, "zone"}});
  ASSERT_EQ(Decode(4, {0x40, 2, 'q', 0, 0, 2, 'r', 0, 0xFF}), 0);
  EXPECT_EQ(StoredMarks("DashwellContact"), Marks(8));
  EXPECT_EQ(StoredMarks("DashwellProbe"), Marks(16));
  EXPECT_EQ(ReadAll("DashwellContact").Text(0), "zone");

  // Kind 0 presets instance 0's version text before its items; a reply may carry its own.
  namespace ms = merrion::store;
  std::strcpy(ms::StoredText(ms::kManufacture, 0, 7), "old");
  ASSERT_EQ(Decode(0, {5, 1, 3, 0xFF}), 0);
  EXPECT_STREQ(ms::StoredText(ms::kManufacture, 0, 7), "v3.0.0");
  EXPECT_STREQ(ms::StoredEnable(ms::kManufacture, 0), "OOOOOXOOE");
  ASSERT_EQ(Decode(0, Concat({{7, 7}, Text("v9.9.9"), {0xFF}})), 0);
  EXPECT_STREQ(ms::StoredText(ms::kManufacture, 0, 7), "v9.9.9");
  EXPECT_STREQ(ms::StoredEnable(ms::kManufacture, 0), "OOOOOOOXE");
}

TEST_F(Subpackets, SystemRepliesResetTheAccountTheyName) {
  SetPart("SystemSetup", 0, Marks(16, {0, 1}), {{0, "admin"}, {1, "pw"}});
  SetPart("SystemSetup", 1, Marks(16, {0}), {{0, "device"}});
  // A reply for instance 1: its string is reset; instance 0 keeps its marks. Items without an
  // escape after an escaped one belong to the same instance.
  ASSERT_EQ(Decode(5, Concat({{0xFE, 1, 10, 3}, Text("ph"), {11, 2}, Text("f"), {0xFF}}), 1), 0);
  EXPECT_EQ(StoredMarks("SystemSetup", 1), Marks(16, {10, 11}));
  EXPECT_EQ(StoredMarks("SystemSetup", 0), Marks(16, {0, 1}));
  EXPECT_EQ(ReadAll("SystemSetup", 1).Text(11), "f");
  EXPECT_EQ(ReadAll("SystemSetup", 1).Text(0), "device");
  // An empty reply to a request for instance 1 resets instance 1, not the administrator.
  ASSERT_EQ(Decode(5, {0xFF}, 1), 0);
  EXPECT_EQ(StoredMarks("SystemSetup", 1), Marks(16));
  EXPECT_EQ(StoredMarks("SystemSetup", 0), Marks(16, {0, 1}));
}

// Nothing from the card is trusted: a malformed payload, an instance out of range or another
// instance than asked for is a failure that stores nothing and resets nothing.
TEST_F(Subpackets, HostilePayloadsAreRefusedWhole) {
  struct Case {
    const char* why;
    uint8_t kind;
    Bytes items;
    int expected;
  };
  const Case cases[] = {
      {"no bytes at all", 2, {}, sp::kAnyInstance},
      {"no end byte", 2, {0, 2, 'a', 0}, sp::kAnyInstance},
      {"id without its length", 2, {0, 2, 'a', 0, 3}, sp::kAnyInstance},
      {"value past the count", 2, {0, 9, 'a', 'b'}, sp::kAnyInstance},
      {"length 255 past the count", 3, {32, 255, 'x', 0xFF}, sp::kAnyInstance},
      {"escape at the end", 2, {0xFE}, sp::kAnyInstance},
      {"escape without an id", 2, {0xFE, 3}, sp::kAnyInstance},
      {"instance 249", 5, {0xFE, 249, 0, 2, 'a', 0, 0xFF}, sp::kAnyInstance},
      {"instance 255", 2, {0xFE, 255, 0, 2, 'a', 0, 0xFF}, sp::kAnyInstance},
      {"byte item of length 0", 2, {3, 0, 0xFF}, sp::kAnyInstance},
      {"skipped id past the count", 3, {29, 4, 1, 0xFF}, sp::kAnyInstance},
      {"instance 0 where 1 was asked", 5, {0, 2, 'a', 0, 0xFF}, 1},
      {"instance 2 where 0 was asked", 2, {0xFE, 2, 0, 2, 'a', 0, 0xFF}, 0},
      {"second item of another instance", 5, {0xFE, 1, 0, 2, 'a', 0, 0xFE, 0, 1, 2, 'b', 0, 0xFF}, 1},
      {"network item after an escape of another instance", 2, {0, 2, 'a', 0, 0xFE, 7, 1, 2, 'b', 0, 0xFF}, 0},
      {"an empty system reply to an instance out of range", 5, {0xFF}, 250},
  };
  for (const Case& c : cases) {
    EmptyStore();
    for (const PartApi& p : mt::AllParts()) {
      for (unsigned char instance : {0, 1, 2}) {
        AnyRecord r = p.Blank();
        r.instance = instance;
        mt::FillAll(p, r, 1);
        r.SetEnable(Marks(p.positions(), {}, 'X'));
        ASSERT_EQ(p.set(r), 0);
      }
    }
    EXPECT_EQ(Decode(c.kind, c.items, c.expected), 1) << c.why;
    for (const PartApi& p : mt::AllParts()) {
      for (unsigned char instance : {0, 1, 2}) {
        AnyRecord got = ReadAll(p.name, instance);
        if (p.types[0] == 'T') {
          EXPECT_EQ(got.Text(0), mt::TextValue(p, 0, 1)) << c.why << " " << p.name;
        }
        if (p.get_enable) {
          EXPECT_EQ(StoredMarks(p.name, instance), Marks(p.positions(), {}, 'X')) << c.why << " " << p.name;
        }
      }
    }
  }
}

TEST_F(Subpackets, ReceivedTextsAreBoundedByTheirLength) {
  // A text item without a NUL inside its length is cut at the length.
  ASSERT_EQ(Decode(3, {32, 3, 'a', 'b', 'c', 33, 2, 'd', 0, 0xFF}), 0);
  EXPECT_EQ(ReadAll("SnmpMisc").Text(0), "abc");
  EXPECT_EQ(ReadAll("SnmpMisc").Text(1), "d");
  // The longest item: 255 characters, no NUL.
  Bytes items{34, 255};
  items.insert(items.end(), 255, 'w');
  items.push_back(0xFF);
  ASSERT_EQ(Decode(3, items), 0);
  EXPECT_EQ(ReadAll("SnmpMisc").Text(2), std::string(255, 'w'));
  // A byte item longer than 1 stores its first byte and the walk goes on by its length.
  ASSERT_EQ(Decode(2, {3, 3, 7, 8, 9, 4, 1, 1, 0xFF}), 0);
  EXPECT_EQ(ReadAll("NetworkSetup").bytes[3], 7);
  EXPECT_EQ(ReadAll("NetworkSetup").bytes[4], 1);
}

// The card's side: a Get request becomes stored marks, and the reply carries exactly those fields
// (the version text included).
TEST_F(Subpackets, CardAnswersAGetRequest) {
  SetPart("SystemSetup", 2, Marks(16, {}, 'X'), {{0, "u"}, {10, "phrase"}}, {{9, 1}});
  uint8_t kind = 99, instance = 99;
  Bytes request{0x05, 0xFE, 2, 0, 0xFE, 2, 9, 0xFE, 2, 10, 0xFF};
  ASSERT_EQ(sp::MarkRequestedFields(request.data(), request.size(), &kind, &instance), 0);
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(instance, 2);
  EXPECT_EQ(StoredMarks("SystemSetup", 2), Marks(16, {0, 9, 10}));
  Bytes reply(510);
  uint16_t length = 0;
  ASSERT_EQ(sp::EncodeReplyItems(5, reply.data(), &length, 510, 2), 0);
  reply.resize(length);
  EXPECT_EQ(reply, Concat({{0xFE, 2, 0, 2}, Text("u"), {0xFE, 2, 9, 1, 1}, {0xFE, 2, 10, 7},
                           Text("phrase"), {0xFF}}));

  SetPart("ManufactureSetup", 0, "E", {});
  merrion::store::StoredEnable(merrion::store::kManufacture, 0)[0] = 'O';
  std::strcpy(merrion::store::StoredText(merrion::store::kManufacture, 0, 7), "v2.2.2");
  Bytes version_request{0x00, 7, 0xFF};
  ASSERT_EQ(sp::MarkRequestedFields(version_request.data(), version_request.size(), &kind, &instance), 0);
  length = 0;
  reply.assign(510, 0);
  ASSERT_EQ(sp::EncodeReplyItems(0, reply.data(), &length, 510, 0), 0);
  reply.resize(length);
  EXPECT_EQ(reply, Concat({{7, 7}, Text("v2.2.2"), {0xFF}}));

  const Bytes bad[] = {
      {},
      {0x02},                           // no end
      {0x09, 0, 0xFF},                  // unknown kind
      {0x02, 40, 0xFF},                 // unknown id
      {0x05, 0xFE, 1, 0, 0xFE, 2, 1, 0xFF},  // mixed instances
      {0x05, 0xFE, 249, 0, 0xFF},       // instance out of range
      {0x05, 0xFE},                     // cut escape
  };
  for (const Bytes& b : bad) {
    EXPECT_EQ(sp::MarkRequestedFields(b.data(), b.size(), &kind, &instance), 1) << b.size();
  }
}

}  // namespace
