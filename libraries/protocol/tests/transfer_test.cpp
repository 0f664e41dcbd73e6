// Sending and fetching whole kinds: the walk over instances and the per-kind time-outs against a
// scripted line, then every kind sent to the simulated card and fetched back, with its faults.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "link.h"
#include "merrion.h"
#include "pty_line.h"
#include "record_table.h"
#include "simcard_process.h"
#include "store.h"

namespace ml = merrion::link;
namespace mt = merrion::testing;
using mt::AnyRecord;
using mt::FillKind;
using mt::EmptyStore;
using mt::Bytes;
using mt::Frame;
using mt::Marks;
using mt::PartApi;

namespace {

// A card played from a script: every frame the host writes is kept, and the answer scripted for
// that frame (by its number, from 0) is queued for the reads that follow. Read time-outs are kept.
class ScriptedLine final : public ml::Line {
 public:
  explicit ScriptedLine(std::map<size_t, Bytes> answers = {}) : answers_(std::move(answers)) {
    ml::SetLine(this);
  }
  ~ScriptedLine() override { ml::SetLine(nullptr); }

  void Write(const uint8_t* bytes, size_t count) override {
    const size_t number = frames.size();
    frames.emplace_back(reinterpret_cast<const char*>(bytes), count);
    if (auto it = answers_.find(number); it != answers_.end()) {
      pending_.insert(pending_.end(), it->second.begin(), it->second.end());
    }
  }
  size_t Read(uint8_t* buffer, size_t count, unsigned timeout_ms) override {
    timeouts.push_back(timeout_ms);
    size_t n = 0;
    while (n < count && !pending_.empty()) {
      buffer[n++] = static_cast<uint8_t>(pending_.front());
      pending_.pop_front();
    }
    return n;
  }
  void Pause(unsigned) override {}

  // The payload of frame `i` (after the five head bytes).
  Bytes Payload(size_t i) const { return frames.at(i).substr(5); }

  std::vector<Bytes> frames;
  std::vector<unsigned> timeouts;

 private:
  std::map<size_t, Bytes> answers_;
  std::deque<char> pending_;
};

const Bytes kAck = Frame("\x02");



struct KindExports {
  int kind;
  int (*send)(const char*);
  int (*get)(const char*);
  unsigned ack_ms;
  unsigned reply_ms;
};

const KindExports kKinds[] = {
    {0, ZNIKManufactureSend, ZNIKManufactureGet, 10000, 5000},
    {1, ZNIKManufactureTestSend, ZNIKManufactureTestGet, 20000, 5000},
    {2, ZNIKNetworkSend, ZNIKNetworkGet, 10000, 5000},
    {3, ZNIKSnmpSend, ZNIKSnmpGet, 30000, 15000},
    {4, ZNIKDashwellSend, ZNIKDashwellGet, 20000, 10000},
    {5, ZNIKSystemSend, ZNIKSystemGet, 10000, 5000},
    {6, ZNIKCorvaneSend, ZNIKCorvaneGet, 60000, 10000},
};

// A data reply with no items for a kind (and instance).
Bytes EmptyReply(int kind, unsigned char instance = 0) {
  Bytes payload{'\x00', static_cast<char>(kind)};
  if (instance > 0 && kind == 5) payload += Bytes{'\xFE', static_cast<char>(instance), '\x0B', '\x01', '\x00'};
  return Frame(payload + "\xFF");
}

class KindWalk : public ::testing::Test {
 protected:
  void SetUp() override { EmptyStore(); }
};

TEST_F(KindWalk, EachKindWaitsWithItsOwnTimeouts) {
  for (const KindExports& k : kKinds) {
    SCOPED_TRACE(k.kind);
    EmptyStore();
    FillKind(k.kind, 0, 1);
    {
      ScriptedLine line({{0, kAck}});
      EXPECT_EQ(k.send("anything"), 0);
      ASSERT_EQ(line.frames.size(), 1u);
      EXPECT_EQ(line.Payload(0).substr(0, 2), (Bytes{'\x00', static_cast<char>(k.kind)}));
      ASSERT_FALSE(line.timeouts.empty());
      for (unsigned t : line.timeouts) EXPECT_EQ(t, k.ack_ms);
      EXPECT_EQ(ml::ReadTimeout(), k.ack_ms) << "the kind's time-out stays in force";
    }
    {
      ScriptedLine line({{0, EmptyReply(k.kind)}});
      EXPECT_EQ(k.get(""), 0);
      ASSERT_EQ(line.frames.size(), 1u);
      EXPECT_EQ(line.Payload(0).substr(0, 2), (Bytes{'\x01', static_cast<char>(k.kind)}));
      for (unsigned t : line.timeouts) EXPECT_EQ(t, k.reply_ms);
    }
  }
}

TEST_F(KindWalk, NothingMarkedMeansNoTrafficAndSuccess) {
  ScriptedLine line;
  ml::SetReadTimeout(1234);
  for (const KindExports& k : kKinds) {
    EXPECT_EQ(k.send(nullptr), 0);
    EXPECT_EQ(k.get(""), 0);
  }
  EXPECT_TRUE(line.frames.empty());
  EXPECT_TRUE(line.timeouts.empty());
  EXPECT_EQ(ml::ReadTimeout(), 1234u) << "a walk that sent nothing leaves the time-out in force";
}

TEST_F(KindWalk, InstancesInOrderAndALostAnswerDoesNotStopTheWalk) {
  FillKind(5, 0, 1);
  FillKind(5, 1, 1);
  FillKind(5, 248, 1);
  struct Case {
    const char* name;
    std::map<size_t, Bytes> answers;
    int result;
  };
  const Case cases[] = {
      {"all acknowledged", {{0, kAck}, {1, kAck}, {2, kAck}}, 0},
      {"first acknowledgement lost", {{1, kAck}, {2, kAck}}, 1},
      {"last answered with data", {{0, kAck}, {1, kAck}, {2, EmptyReply(5)}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLine line(c.answers);
    EXPECT_EQ(ZNIKSystemSend("ZNIKSystemSend"), c.result);
    ASSERT_EQ(line.frames.size(), 3u) << "every non-empty instance is sent, instance 248 last";
    EXPECT_EQ(line.Payload(0).substr(2, 1), Bytes(1, '\x00')) << "instance 0 has no escape";
    EXPECT_EQ(line.Payload(1).substr(2, 2), Bytes("\xFE\x01", 2));
    EXPECT_EQ(line.Payload(2).substr(2, 2), Bytes("\xFE\xF8", 2));
  }
}

TEST_F(KindWalk, ABuilderFailureEndsTheWalk) {
  FillKind(2, 1, 1);
  // Instance 0 holds a text that cannot travel: nothing is sent for it or after it.
  const PartApi& net = mt::PartNamed("NetworkSetup");
  AnyRecord r = net.Blank();
  r.SetText(0, std::string(255, 'x'));
  r.SetEnable("XE");
  ASSERT_EQ(net.set(r), 0);
  ScriptedLine line({{0, kAck}, {1, kAck}});
  EXPECT_EQ(ZNIKNetworkSend(""), 1);
  EXPECT_TRUE(line.frames.empty());
}

TEST_F(KindWalk, AReplyForAnotherKindOrInstanceIsAFailure) {
  FillKind(5, 1, 1);
  struct Case {
    const char* name;
    Bytes reply;
    int result;
  };
  const Case cases[] = {
      {"the instance asked for", EmptyReply(5, 1), 0},
      {"another kind", EmptyReply(2), 1},
      {"another instance", EmptyReply(5, 2), 1},
      {"silence", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLine line({{0, c.reply}});
    EXPECT_EQ(ZNIKSystemGet(""), c.result);
  }
}

TEST_F(KindWalk, AClosedPortFailsEveryNonEmptyInstance) {
  mt::FastClock fast(1000);
  ZNIKClose(nullptr);
  FillKind(4, 0, 1);
  EXPECT_EQ(ZNIKDashwellSend(""), 1);
  EXPECT_EQ(ZNIKDashwellGet(""), 1);
}

// ---- Against the simulated card ----

constexpr unsigned kScale = 10;

class CardTransfer : public ::testing::Test {
 protected:
  void Open(mt::SimCard& card) {
    ZNIKInitialize(0);
    ASSERT_EQ(ZNIKInitializeComport(card.device(), "9600"), 0);
    ASSERT_EQ(ZNIKLoginPacketMode("rvt", "rvt"), 0);
  }
  void TearDown() override { ZNIKClose("COM1"); }
};

std::vector<std::string> CardArgs(unsigned scale, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--time-scale", std::to_string(scale), "--version0", "v7.1.2"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Reads every field of a part back from the store, marked all "X".
AnyRecord ReadBack(const PartApi& p, unsigned char instance) {
  AnyRecord r = p.Blank();
  r.instance = instance;
  r.SetEnable(Marks(p.positions(), {}, 'X'));
  EXPECT_EQ(p.get(r), 0);
  return r;
}

void ExpectRound(int kind, unsigned char instance, int round) {
  for (const PartApi& p : mt::AllParts()) {
    if (p.kind != kind) continue;
    AnyRecord got = ReadBack(p, instance);
    for (size_t i = 0; i < p.positions(); ++i) {
      if (p.name == "ManufactureSetup" && i == 7) continue;
      if (p.types[i] == 'T') {
        EXPECT_EQ(got.Text(i), mt::TextValue(p, i, round)) << p.name << " " << i;
      } else {
        EXPECT_EQ(got.bytes[i], mt::ByteValue(i, round)) << p.name << " " << i;
      }
    }
  }
}

TEST_F(CardTransfer, EveryKindSentAndFetchedBackEqual) {
  mt::FastClock clock(kScale);
  mt::SimCard card(CardArgs(kScale));
  Open(card);
  // The card's version text travels only from the card.
  const PartApi& man = mt::PartNamed("ManufactureSetup");
  AnyRecord ask = man.Blank();
  ask.SetEnable(Marks(8, {7}));
  ASSERT_EQ(man.set(ask), 0);
  EXPECT_EQ(ZNIKManufactureGet(""), 0);
  EXPECT_EQ(ReadBack(man, 0).Text(7), "v7.1.2");
  for (const KindExports& k : kKinds) {
    SCOPED_TRACE(k.kind);
    FillKind(k.kind, 0, 1);
    if (k.kind == 5) FillKind(k.kind, 1, 1);
    EXPECT_EQ(k.send(""), 0);
    // Different values here, every field still marked: the fetch must bring round 1 back.
    FillKind(k.kind, 0, 2);
    if (k.kind == 5) FillKind(k.kind, 1, 2);
    EXPECT_EQ(k.get(""), 0);
    ExpectRound(k.kind, 0, 1);
    if (k.kind == 5) ExpectRound(k.kind, 1, 1);
  }
  EXPECT_EQ(ZNIKEndPacketMode(), 0);
}

// The wizard's reading of the card's two version texts: instance 0 whole, then instance 1's
// version text alone (the second fetch asks for instance 0 again, its string being no longer
// empty); each read takes the stored marks of its instance.
TEST_F(CardTransfer, TwoManufactureInstancesGiveBothVersionTexts) {
  mt::FastClock clock(kScale);
  mt::SimCard card(CardArgs(kScale, {"--version1", "v2.0.ms3"}));
  Open(card);
  const PartApi& man = mt::PartNamed("ManufactureSetup");
  std::string versions[2];
  const char* marks[2] = {"XXXXXXXXE", "OOOOOOOXE"};
  for (unsigned char instance : {0, 1}) {
    AnyRecord r = man.Blank();
    r.instance = instance;
    r.SetEnable(marks[instance]);
    ASSERT_EQ(man.set(r), 0);
    ASSERT_EQ(ZNIKManufactureGet("ZNIKManufactureGet"), 0);
    ASSERT_EQ(man.get(r), 0);
    versions[instance] = r.Text(7);
  }
  EXPECT_EQ(versions[0], "v7.1.2");
  EXPECT_EQ(versions[1], "v2.0.ms3");
}

// Once with the protocol's own timing: the paced writes and the kind's time-outs in real time.
TEST_F(CardTransfer, NetworkRoundTripInRealTime) {
  mt::SimCard card({"--baud", "38400"});
  ZNIKInitialize(0);
  ASSERT_EQ(ZNIKInitializeComport(card.device(), "38400"), 0);
  ASSERT_EQ(ZNIKLoginPacketMode("rvt", "rvt"), 0);
  FillKind(2, 0, 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ZNIKNetworkSend("ZNIKNetworkSend"), 0);
  const auto sent = std::chrono::steady_clock::now();
  FillKind(2, 0, 2);
  EXPECT_EQ(ZNIKNetworkGet("ZNIKNetworkGet"), 0);
  ExpectRound(2, 0, 1);
  // The network frame has over 200 bytes, each followed by its 3 ms pause.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(sent - start).count(), 3 * 200);
  EXPECT_EQ(ZNIKEndPacketMode(), 0);
}

// The card's frames: 1 acknowledges the login, 2 and 3 the two network instances, 4 and 5 answer
// the two Get requests.
TEST_F(CardTransfer, InjectedFaults) {
  mt::FastClock clock(kScale);
  struct Case {
    std::vector<std::string> fault;
    int send;
    int fetch;
    bool back[2];  // which instance's reply reached the store
  };
  const Case cases[] = {
      {{"--drop", "2"}, 1, 0, {true, true}},
      {{"--bad-crc", "3"}, 1, 0, {true, true}},
      {{"--other-kind", "2"}, 1, 0, {true, true}},
      {{"--noise", "2,4"}, 0, 0, {true, true}},
      {{"--drop", "4"}, 0, 1, {false, true}},
      {{"--bad-crc", "4"}, 0, 1, {false, true}},
      {{"--other-instance", "5"}, 0, 1, {true, false}},
      {{"--other-kind", "4"}, 0, 1, {false, true}},
      {{"--late", "5:20000"}, 0, 1, {true, false}},
  };
  const PartApi& net = mt::PartNamed("NetworkSetup");
  auto store_ips = [&](int round) {
    for (unsigned char instance : {0, 1}) {
      AnyRecord r = net.Blank();
      r.instance = instance;
      mt::FillAll(net, r, round);
      r.SetEnable(Marks(19, {0, 3}));
      ASSERT_EQ(net.set(r), 0);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault[0] + " " + c.fault[1]);
    mt::SimCard card(CardArgs(kScale, c.fault));
    Open(card);
    store_ips(1);
    EXPECT_EQ(ZNIKNetworkSend(""), c.send);
    store_ips(2);
    EXPECT_EQ(ZNIKNetworkGet(""), c.fetch);
    // The card stored both instances even when an acknowledgement went astray; a failed reply
    // leaves that instance as it was and the walk goes on to the next.
    for (unsigned char instance : {0, 1}) {
      AnyRecord got = ReadBack(net, instance);
      const int round = c.back[instance] ? 1 : 2;
      EXPECT_EQ(got.Text(0), mt::TextValue(net, 0, round)) << int(instance);
      EXPECT_EQ(got.bytes[3], mt::ByteValue(3, round)) << int(instance);
    }
    ZNIKClose("COM1");
  }
}

}  // namespace
