// Record subpackets on the link: golden frames on the wire, the reply reader against a table of
// frames, and exchanges with the simulated card with its faults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link.h"
#include "merrion.h"
#include "pty_line.h"
#include "session.h"
#include "simcard_process.h"
#include "store.h"

namespace ml = merrion::link;
using merrion::testing::Bytes;
using merrion::testing::Frame;
using merrion::testing::Hex;

namespace {

// A network record with its own 256-byte buffers.
struct Network {
  // All ten text pointers and the enable pointer point into this object's own strings, so the
  // object must outlive every call that reads or writes r. The marks are copied into a zeroed
  // 256-byte buffer, so the string stays terminated.
  explicit Network(unsigned char instance, const char* marks) {
    for (auto& t : text) t.assign(256, '\0');
    r.Instance = instance;
    enable.assign(256, '\0');
    enable.replace(0, std::string(marks).size(), marks);
    r.Enable = enable.data();
    char** fields[] = {&r.SystemIP, &r.SubnetMask, &r.DefaultGateway, &r.TelnetPort, &r.WebPort, &r.FtpServerPort,
                       &r.Spare13,  &r.Spare14,    &r.Spare15,        &r.Spare18};
    // The pointers follow the order of the array: the first six named fields and the four spares
    // each get one 256-byte buffer.
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = text[i].data();
  }
  // snprintf stops at 256 bytes including the terminator, the size of every buffer this object
  // owns.
  void Set(char* field, const char* value) { std::snprintf(field, 256, "%s", value); }
  NetworkSetup r{};
  std::string enable;
  std::string text[10];
};

class RecordLine : public ::testing::Test {
 protected:
  // The link's port is opened directly on a pseudo-terminal rather than through the comport
  // export, with a one-second read timeout.
  void SetUp() override {
    ZNIKInitialize(0);
    ASSERT_TRUE(ml::Port().Open(pty_.path().c_str()));
    ml::SetReadTimeout(1000);
  }
  void TearDown() override { ml::Port().Close(); }
  merrion::testing::Pty pty_;
  merrion::testing::FastClock clock_{50};
};

// The address with its terminating zero, nine bytes, matching the length byte 0x09 that comes
// before it in the expected payloads.
const Bytes kIp = Bytes("10.0.0.5\0", 9);

}  // namespace

// Only fields marked X are expected on the wire: SubnetMask is set but marked O, so no subnet text
// appears. The instance-3 payloads are longer because bytes carrying the instance are added.
TEST_F(RecordLine, DataAndGetRequestFramesOnTheWire) {
  struct Case {
    const char* name;
    unsigned char instance;
    const char* marks;
    bool get;
    Bytes payload;
  } cases[] = {
      {"data, instance 0", 0, "XOOXE", false, Bytes("\x00\x02\x00\x09", 4) + kIp + Bytes("\x03\x01\x01\xFF", 4)},
      {"data, instance 3", 3, "XOOXE", false,
       Bytes("\x00\x02\xFE\x03\x00\x09", 6) + kIp + Bytes("\xFE\x03\x03\x01\x01\xFF", 6)},
      {"Get request, instance 0", 0, "XXOXE", true, Bytes("\x01\x02\x00\x01\x03\xFF", 6)},
      {"Get request, instance 3", 3, "XXOXE", true,
       Bytes("\x01\x02\xFE\x03\x00\xFE\x03\x01\xFE\x03\x03\xFF", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Network net(c.instance, c.marks);
    net.Set(net.r.SystemIP, "10.0.0.5");
    net.Set(net.r.SubnetMask, "255.0.0.0");
    net.r.BootpEnabled = 1;
    ASSERT_EQ(ZNIKSetNetworkSetup(&net.r), 0);
    EXPECT_EQ(c.get ? ml::SendGetRequest(2, c.instance) : ml::SendSetSubpacket(2, c.instance), 0);
    const Bytes wire = Frame(c.payload);
    EXPECT_EQ(Hex(pty_.Sent(wire.size())), Hex(wire));
  }
}

// Right after Initialize, instance 0 of kind 2 holds nothing, so both sends return kEmpty. Kind 7
// is outside the kinds 0 to 6 that CardKinds covers.
TEST_F(RecordLine, NothingIsWrittenForAnEmptyInstanceOrAnUnknownKind) {
  EXPECT_EQ(ml::SendSetSubpacket(2, 0), ml::kEmpty);
  EXPECT_EQ(ml::SendGetRequest(2, 0), ml::kEmpty);
  EXPECT_EQ(ml::SendSetSubpacket(7, 0), 1);
  EXPECT_NE(ml::SendGetRequest(7, 0), 0);
  uint8_t payload[ml::kPayloadRoom];
  uint16_t length = 0;
  // A room of 1 byte cannot hold both the type and the kind, so the build fails before anything
  // reaches the line.
  EXPECT_EQ(ml::BuildSetSubpacket(payload, &length, 1, 2, 0), 1) << "no room for type and kind";
  EXPECT_EQ(pty_.Sent(), "");
}

// Replies to a Get request for network instance 0 (or 2): only a good data frame of that kind and
// instance is stored.
TEST_F(RecordLine, ReceiveDataSubpacketTable) {
  const Bytes item = Bytes("\x00\x09", 2) + Bytes("10.9.9.9\0", 9);
  struct Case {
    const char* name;
    unsigned char instance;
    Bytes stream;
    int result;
    bool stored;
  } cases[] = {
      {"reply", 0, Frame(Bytes("\x00\x02", 2) + item + "\xFF"), 0, true},
      {"reply for instance 2", 2, Frame(Bytes("\x00\x02\xFE\x02", 4) + item + "\xFF"), 0, true},
      {"noise before the reply", 0, "#\r\n" + Frame(Bytes("\x00\x02", 2) + item + "\xFF"), 0, true},
      {"another kind", 0, Frame(Bytes("\x00\x05", 2) + item + "\xFF"), 1, false},
      {"a kind without a decoder", 0, Frame(Bytes("\x00\x07", 2) + item + "\xFF"), 1, false},
      {"another instance", 0, Frame(Bytes("\x00\x02\xFE\x01", 4) + item + "\xFF"), 1, false},
      {"instance 0 when 2 was asked", 2, Frame(Bytes("\x00\x02", 2) + item + "\xFF"), 1, false},
      {"acknowledgement instead of data", 0, Frame("\x02"), 1, false},
      {"type byte only", 0, Frame(Bytes("\x00", 1)), 1, false},
      {"bad CRC", 0, Bytes("\x01\x10\x00\x00\x00", 5) + Bytes("\x00\x02", 2) + item + "\xFF", 1, false},
      {"item longer than the payload", 0, Frame(Bytes("\x00\x02\x00\x30", 4) + "10.9.9.9"), 1, false},
      {"silence", 0, "", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Network before(c.instance, "XE");
    before.Set(before.r.SystemIP, "1.1.1.1");
    ASSERT_EQ(ZNIKSetNetworkSetup(&before.r), 0);
    pty_.Feed(c.stream);
    EXPECT_EQ(ml::ReceiveDataSubpacket(2, c.instance), c.result);
    Network after(c.instance, "XE");
    ZNIKGetNetworkSetup(&after.r);
    EXPECT_STREQ(after.r.SystemIP, c.stored ? "10.9.9.9" : "1.1.1.1");
    // Whatever a rejected frame left unread is discarded so it cannot leak into the next case.
    ml::Drain();
  }
}

namespace {

// The same value is passed to the simulated card as --time-scale and to the fixture's FastClock.
constexpr unsigned kScale = 5;

class CardRecords : public ::testing::Test {
 protected:
  // The order is fixed: the library is initialized, the card's device is opened at 9600, packet
  // mode is logged in, and only then does the longer reply timeout apply.
  void Open(merrion::testing::SimCard& card) {
    ZNIKInitialize(0);
    ASSERT_EQ(ZNIKInitializeComport(card.device(), "9600"), 0);
    ASSERT_EQ(ZNIKLoginPacketMode("rvt", "rvt"), 0);
    ml::SetReadTimeout(5000);
  }
  void TearDown() override { ZNIKClose("COM1"); }
  merrion::testing::FastClock clock_{kScale};
};

// Builds the card's arguments: the time scale first, then the fault options of the case.
std::vector<std::string> Card(std::vector<std::string> faults) {
  std::vector<std::string> args = {"--time-scale", std::to_string(kScale)};
  args.insert(args.end(), faults.begin(), faults.end());
  return args;
}

// Uses the same marks as the wire-frame test, so SystemIP and BootpEnabled travel.
void StoreIp(unsigned char instance, const char* ip) {
  Network net(instance, "XOOXE");
  net.Set(net.r.SystemIP, ip);
  net.r.BootpEnabled = 1;
  ASSERT_EQ(ZNIKSetNetworkSetup(&net.r), 0);
}

std::string StoredIp(unsigned char instance) {
  // The marks "XE" ask only for SystemIP, the one field compared.
  Network net(instance, "XE");
  ZNIKGetNetworkSetup(&net.r);
  return net.r.SystemIP;
}

}  // namespace

// The card's frames: 1 acknowledges the login, 2 the data subpacket, 3 answers the Get request.
struct FaultCase {
  // Fault options for the card, then the results expected from AwaitAck and from
  // ReceiveDataSubpacket.
  std::vector<std::string> fault;
  int ack;
  int reply;
};

// Names each parameterized case by its fault options in gtest output instead of a byte dump.
void PrintTo(const FaultCase& c, std::ostream* os) {
  for (const std::string& a : c.fault) *os << a << ' ';
}

class CardFaults : public CardRecords, public ::testing::WithParamInterface<FaultCase> {};

// A fault on frame 2 fails only AwaitAck, and the fetch still returns the record; a fault on frame
// 3 fails the fetch and leaves 0.0.0.0. Against the 5000 read timeout set in Open, --late 3:3000
// still gets a reply and --late 3:9000 does not.
TEST_P(CardFaults, SendThenFetchBack) {
  const FaultCase& c = GetParam();
  merrion::testing::SimCard card(Card(c.fault));
  Open(card);
  StoreIp(4, "192.168.1.40");
  ASSERT_EQ(ml::SendSetSubpacket(2, 4), 0);
  EXPECT_EQ(ml::AwaitAck(), c.ack);
  // Overwrite our copy, then ask the card for its one.
  StoreIp(4, "0.0.0.0");
  ASSERT_EQ(ml::SendGetRequest(2, 4), 0);
  EXPECT_EQ(ml::ReceiveDataSubpacket(2, 4), c.reply);
  // The card stores what it received even when its acknowledgement goes astray.
  EXPECT_EQ(StoredIp(4), c.reply == 0 ? "192.168.1.40" : "0.0.0.0");
}

INSTANTIATE_TEST_SUITE_P(Faults, CardFaults,
                         ::testing::Values(FaultCase{{}, 0, 0}, FaultCase{{"--drop", "2"}, 1, 0},
                                           FaultCase{{"--bad-crc", "2"}, 1, 0},
                                           FaultCase{{"--other-kind", "2"}, 1, 0},
                                           FaultCase{{"--noise", "2,3"}, 0, 0},
                                           FaultCase{{"--late", "3:3000"}, 0, 0},
                                           FaultCase{{"--late", "3:9000"}, 0, 1},
                                           FaultCase{{"--drop", "3"}, 0, 1},
                                           FaultCase{{"--bad-crc", "3"}, 0, 1},
                                           FaultCase{{"--other-kind", "3"}, 0, 1},
                                           FaultCase{{"--other-instance", "3"}, 0, 1}));

// Every field of every kind goes to the card and comes back from its store unchanged.
class CardKinds : public CardRecords, public ::testing::WithParamInterface<int> {};

namespace ms = merrion::store;

// Marks every position of every part of the kind X, followed by E. Text fields get "k<kind>.<id>"
// and byte fields kind * 40 + id + 1, cut to 8 bits: kind 2, id 5 gives "k2.5" and 86. With values
// false they get empty text and 0.
void FillKind(uint8_t kind, int instance, bool values) {
  const ms::KindParts parts = ms::PartsOfKind(kind);
  for (uint8_t p = 0; p < parts.count; ++p) {
    const ms::PartId part = parts.parts[p];
    const ms::PartSpec& spec = ms::Part(part);
    char* enable = ms::StoredEnable(part, instance);
    std::memset(enable, 'X', spec.positions);
    // The enable buffer must hold positions + 2 bytes: the X marks, the E and its terminator.
    std::strcpy(enable + spec.positions, "E");
    for (uint8_t pos = 0; pos < spec.positions; ++pos) {
      const unsigned id = spec.first_id + pos;
      if (spec.fields[pos].type == ms::FieldType::kText) {
        const std::string text = values ? "k" + std::to_string(kind) + "." + std::to_string(id) : "";
        std::snprintf(ms::StoredText(part, instance, pos), 256, "%s", text.c_str());
      } else if (spec.fields[pos].type == ms::FieldType::kByte) {
        *ms::StoredByte(part, instance, pos) = values ? static_cast<uint8_t>(kind * 40 + id + 1) : 0;
      }
    }
  }
}

// Values of every field that travels, in id order.
std::vector<std::string> Values(uint8_t kind, int instance) {
  std::vector<std::string> out;
  const ms::KindParts parts = ms::PartsOfKind(kind);
  for (uint8_t p = 0; p < parts.count; ++p) {
    const ms::PartSpec& spec = ms::Part(parts.parts[p]);
    for (uint8_t pos = 0; pos < spec.positions; ++pos) {
      // Fields marked receive_only are left out, so only what a send carries is compared.
      if (spec.fields[pos].receive_only) continue;
      if (spec.fields[pos].type == ms::FieldType::kText) out.push_back(ms::StoredText(parts.parts[p], instance, pos));
      if (spec.fields[pos].type == ms::FieldType::kByte) out.push_back(std::to_string(*ms::StoredByte(parts.parts[p], instance, pos)));
    }
  }
  return out;
}

TEST_P(CardKinds, EveryFieldTravelsBothWays) {
  const uint8_t kind = static_cast<uint8_t>(GetParam());
  merrion::testing::SimCard card(Card({"--version0", "v9.8.7"}));
  Open(card);
  for (int instance : {0, 7}) {
    SCOPED_TRACE(instance);
    FillKind(kind, instance, true);
    const std::vector<std::string> sent = Values(kind, instance);
    ASSERT_EQ(ml::SendSetSubpacket(kind, static_cast<uint8_t>(instance)), 0);
    ASSERT_EQ(ml::AwaitAck(), 0);
    FillKind(kind, instance, false);
    // Proves the wipe changed something, so the final equality cannot come from values that were
    // never cleared.
    ASSERT_NE(Values(kind, instance), sent);
    ASSERT_EQ(ml::SendGetRequest(kind, static_cast<uint8_t>(instance)), 0);
    ASSERT_EQ(ml::ReceiveDataSubpacket(kind, static_cast<uint8_t>(instance)), 0);
    EXPECT_EQ(Values(kind, instance), sent);
    // The card was started with --version0 v9.8.7, and this position holds that text after the
    // fetch instead of the "k0..." value filled in before the send.
    if (kind == 0 && instance == 0) {
      EXPECT_STREQ(ms::StoredText(ms::kManufacture, 0, 7), "v9.8.7") << "the card's own version text";
    }
  }
}

// Range(0, 7) stops before 7, so kinds 0 to 6 each run once.
INSTANTIATE_TEST_SUITE_P(Kinds, CardKinds, ::testing::Range(0, 7));

// With the protocol's own timing and pacing: a record to the card and back inside one session.
TEST(CardRecordsRealTime, SendFetchEnd) {
  // No FastClock here: the real pacing and timeouts apply at 38400 on both sides, with 10 s
  // allowed for the acknowledgement and 5 s for the reply, and packet mode is ended before the
  // close.
  merrion::testing::SimCard card({"--baud", "38400"});
  ZNIKInitialize(0);
  ASSERT_EQ(ZNIKInitializeComport(card.device(), "38400"), 0);
  ASSERT_EQ(ZNIKLoginPacketMode("rvt", "rvt"), 0);
  StoreIp(0, "172.16.0.9");
  ASSERT_EQ(ml::SendSetSubpacket(2, 0), 0);
  ml::SetReadTimeout(10000);
  EXPECT_EQ(ml::AwaitAck(), 0);
  StoreIp(0, "0.0.0.0");
  ASSERT_EQ(ml::SendGetRequest(2, 0), 0);
  ml::SetReadTimeout(5000);
  EXPECT_EQ(ml::ReceiveDataSubpacket(2, 0), 0);
  EXPECT_EQ(StoredIp(0), "172.16.0.9");
  EXPECT_EQ(ZNIKEndPacketMode(), 0);
  ZNIKClose("COM1");
}
