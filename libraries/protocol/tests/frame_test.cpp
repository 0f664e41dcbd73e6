// CRC-16, frame writing and the frame reader, against a real pseudo-terminal.
#include <gtest/gtest.h>

#include <vector>

#include "link.h"
#include "pty_line.h"

namespace ml = merrion::link;
using merrion::testing::Bytes;
using merrion::testing::Frame;
using merrion::testing::Hex;

namespace {

Bytes Repeat(char c, size_t n) { return Bytes(n, c); }

// Each test gets a fresh pseudo-terminal with the link's port opened on it and a one-second read
// timeout. pty_ captures what the link writes and feeds the bytes the link reads; TearDown closes
// the port so the next test can reopen it.
class FrameLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ml::Port().Open(pty_.path().c_str()));
    ml::SetReadTimeout(1000);
  }
  void TearDown() override { ml::Port().Close(); }

  merrion::testing::Pty pty_;
  merrion::testing::FastClock clock_{50};
};

// Records every pause and takes none.
struct CountingClock final : tessary::serial::Clock {
  void Sleep(unsigned ms) override { sleeps.push_back(ms); }
  int64_t NowMs() override { return 0; }
  int RealMs(int64_t) override { return 0; }
  std::vector<unsigned> sleeps;
};

}  // namespace

TEST(Crc16, KnownValues) {
  const auto crc = [](const Bytes& s, uint16_t start = 0) {
    return ml::Crc16Update(start, reinterpret_cast<const uint8_t*>(s.data()), static_cast<int32_t>(s.size()));
  };
  EXPECT_EQ(crc("123456789"), 0x31C3);
  EXPECT_EQ(crc("abc"), 0x9DD6);
  EXPECT_EQ(crc(Bytes("\x02", 1)), 0x2042);
  EXPECT_EQ(crc(Bytes("\x04", 1)), 0x4084);
  EXPECT_EQ(crc(Bytes("\xFF", 1)), 0x1EF0);
  EXPECT_EQ(crc("", 0x1234), 0x1234) << "an empty run keeps the start value";
  // A negative count is treated like an empty run: the start value comes back unchanged.
  EXPECT_EQ(ml::Crc16Update(0xBEEF, reinterpret_cast<const uint8_t*>("xyz"), -3), 0xBEEF);
  // Continuing from a part gives the CRC of the whole.
  EXPECT_EQ(crc("456789", crc("123")), 0x31C3);
  Bytes all;
  // Because 7 is odd, i * 7 taken mod 256 runs through all 256 byte values, so 600 bytes cover
  // each value at least twice before the table-driven result is compared with a bitwise reference.
  for (int i = 0; i < 600; ++i) all += static_cast<char>(i * 7);
  EXPECT_EQ(crc(all), merrion::testing::BitwiseCrc(all));
}

// The payload goes in at offset 5. AppendFrameCrc adds its two bytes to the length, taking 3 to 5,
// and PutFrameHeader fills the bytes in front, so the first 8 bytes equal the helper's Frame of
// the same payload.
TEST(FrameAssembly, CrcAndHeadAroundThePayload) {
  uint8_t frame[ml::kFrameBufferSize] = {};
  frame[5] = 0x00;
  frame[6] = 0x02;
  frame[7] = 0xFF;
  uint16_t length = 3;
  EXPECT_EQ(ml::AppendFrameCrc(frame, &length), 0);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(ml::PutFrameHeader(frame, length), 0);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(frame), 8), Frame(Bytes("\x00\x02\xFF", 3)));

  uint8_t payload[2] = {0xAA, 0xAA};
  length = 9;
  // With room 0 the call returns 1 and leaves the buffer untouched; with room 1 it writes the
  // command byte and sets the length to 1, replacing the earlier 9.
  EXPECT_EQ(ml::PutSingleByteCommand(payload, &length, 0, 4), 1) << "no room";
  EXPECT_EQ(payload[0], 0xAA);
  EXPECT_EQ(ml::PutSingleByteCommand(payload, &length, 1, 4), 0);
  EXPECT_EQ(payload[0], 4);
  EXPECT_EQ(length, 1);
}

TEST_F(FrameLine, CommandFramesAreTheExactBytesPacedThreeMilliseconds) {
  struct Case {
    int (*send)(uint8_t*, uint16_t);
    Bytes wire;
  } cases[] = {
      {ml::SendEndPacketModeFrame, Bytes("\x01\x03\x00\x84\x40\x04", 6)},
      {ml::SendResetAdapterFrame, Bytes("\x01\x03\x00\xA5\x50\x05", 6)},
  };
  for (const Case& c : cases) {
    CountingClock counting;
    // The counting clock is reset right after the send because it is a local that goes out of
    // scope at the end of each pass.
    tessary::serial::SetClock(&counting);
    EXPECT_EQ(c.send(ml::TxBuffer(), ml::kFrameBufferSize), 0);
    tessary::serial::SetClock(nullptr);
    EXPECT_EQ(Hex(pty_.Sent(6)), Hex(c.wire));
    EXPECT_EQ(counting.sleeps, std::vector<unsigned>(6, 3u)) << "3 ms after every byte, the last included";
    // A buffer of 5 bytes fails with 1, and the empty Sent() that follows shows no partial frame
    // reached the line.
    EXPECT_EQ(c.send(ml::TxBuffer(), 5), 1) << "no room for the payload byte";
    EXPECT_EQ(pty_.Sent(), "");
  }
}

TEST_F(FrameLine, PacedWriterWritesCountBytesOnly) {
  const uint8_t bytes[] = {1, 2, 3, 4};
  EXPECT_EQ(ml::WriteFramePaced(bytes, 3), 0);
  EXPECT_EQ(Hex(pty_.Sent(3)), "01 02 03");
  // A count of 0 still succeeds and writes nothing.
  EXPECT_EQ(ml::WriteFramePaced(bytes, 0), 0);
  EXPECT_EQ(pty_.Sent(), "");
}

// The reader against streams of bytes: what it returns, the length field it reports, and whether the
// CRC check then passes.
TEST_F(FrameLine, ReaderTable) {
  const Bytes ack = Frame("\x02");
  // The payload is 1 + 1 + 507 + 1 = 510 bytes; adding the two CRC bytes gives a length field of
  // 512, the largest the reader accepts.
  const Bytes full = Frame(Bytes(1, '\0') + Bytes(1, '\x03') + Repeat('A', 507) + "\xFF");
  // The little-endian length bytes give 0x01 + 0x02 * 256 = 513, one over that bound, followed by
  // a body of 513 bytes.
  Bytes over = Bytes("\x01\x01\x02", 3) + Repeat('B', 513);
  struct Case {
    const char* name;
    Bytes stream;
    int result;
    uint16_t length;
    int crc;  // result of the CRC check when the read succeeded
  } cases[] = {
      {"plain acknowledgement", ack, 0, 3, 0},
      {"noise before SOH", Bytes("\x55\xAA\x00\x02\xFF", 5) + ack, 0, 3, 0},
      {"tail of an earlier frame", Bytes("\x03\x00\x42\x20", 4) + ack, 0, 3, 0},
      {"length 3", ack, 0, 3, 0},
      {"length 512", full, 0, 512, 0},
      {"length 513", over, 1, 513, -1},
      {"length 2", Bytes("\x01\x02\x00\x00\x00", 5), 1, 2, -1},
      {"length 0", Bytes("\x01\x00\x00", 3), 1, 0, -1},
      {"length 65535", Bytes("\x01\xFF\xFF", 3), 1, 65535, -1},
      {"short body", ack.substr(0, 5), 1, 3, -1},
      {"bad CRC", Bytes("\x01\x03\x00\x43\x20\x02", 6), 0, 3, 1},
      {"payload changed", Bytes("\x01\x03\x00\x42\x20\x00", 6), 0, 3, 1},
      {"silence", "", 1, 0, -1},
      {"noise then silence", "\x7F\x7F\x7F", 1, 0, -1},
      {"silence after SOH", "\x01", 1, 0, -1},
      {"silence after one length byte", Bytes("\x01\x03", 2), 1, 0, -1},
      {"silence after the length", Bytes("\x01\x03\x00", 3), 1, 3, -1},
      {"noise up to the bound", Repeat('\x55', ml::kHuntLimit) + ack, 0, 3, 0},
      {"noise past the bound", Repeat('\x55', ml::kHuntLimit + 1) + ack, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t* rx = ml::RxBuffer();
    pty_.Feed(c.stream);
    // Starting from 0xAAAA shows whether the reader really wrote the length, including in the
    // cases that expect 0.
    uint16_t length = 0xAAAA;
    ASSERT_EQ(ml::ReadFrame(rx, &length), c.result);
    EXPECT_EQ(length, c.length);
    if (c.result == 0) {
      uint8_t type = 0xEE;
      EXPECT_EQ(ml::CheckFrameCrc(rx, &length, &type), c.crc);
      if (c.crc == 0) {
        // A passing check removes the two CRC bytes and the type byte from the length and returns
        // the type, the byte just before the last length bytes of the stream; for the
        // acknowledgement that leaves length 0 and the type is the final byte.
        EXPECT_EQ(type, static_cast<uint8_t>(c.stream[c.stream.size() - length - 1]));
        EXPECT_EQ(length, c.length - 3);
      }
    }
    // Whatever the reader left is discarded before the next stream.
    ml::Drain();
  }
}

TEST_F(FrameLine, OverlongLengthLeavesTheBodyUnread) {
  pty_.Feed(Bytes("\x01\x01\x02", 3) + "body");
  uint16_t length = 0;
  EXPECT_EQ(ml::ReadFrame(ml::RxBuffer(), &length), 1);
  uint8_t next[4] = {};
  EXPECT_EQ(ml::ReadBytes(next, 4), 4u);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(next), 4), "body");
}

// A short body must fail on its own: the bytes behind it in the buffer are those of the frame before,
// and with the same head they would pass the CRC check.
TEST_F(FrameLine, ShortBodyIsNeverCheckedAgainstStaleBytes) {
  // The payload holds 4 + 8 + 2 = 14 bytes. The second feed stops after 9 bytes: the head, the CRC
  // and four payload bytes, all the same as the start of the frame still in the receive buffer.
  const Bytes data = Frame(Bytes("\x00\x02\x00\x09", 4) + "10.0.0.5" + Bytes("\x00\xFF", 2));
  pty_.Feed(data);
  uint16_t length = 0;
  ASSERT_EQ(ml::ReadFrame(ml::RxBuffer(), &length), 0);
  pty_.Feed(data.substr(0, 9));
  EXPECT_EQ(ml::ReadFrame(ml::RxBuffer(), &length), 1);
}

// A length of 2 carries no payload type: the type byte would be the previous frame's.
TEST_F(FrameLine, EmptyPayloadIsNoAcknowledgement) {
  pty_.Feed(Frame("\x02"));
  EXPECT_EQ(ml::AwaitAck(), 0);
  pty_.Feed(Frame(""));
  EXPECT_EQ(ml::AwaitAck(), 1);
}

// AwaitAck passes only a frame with a good CRC whose first payload byte is 2, even with extra
// bytes after it or noise before it; any other type, a bad CRC or silence gives 1.
TEST_F(FrameLine, AwaitAckTable) {
  struct Case {
    const char* name;
    Bytes stream;
    int result;
  } cases[] = {
      {"acknowledgement", Frame("\x02"), 0},
      {"acknowledgement with more bytes", Frame("\x02\x07\x07"), 0},
      {"noise, then acknowledgement", "zz" + Frame("\x02"), 0},
      {"data frame", Frame(Bytes("\x00\x02\xFF", 3)), 1},
      {"end packet type", Frame("\x04"), 1},
      {"acknowledgement with a bad CRC", Bytes("\x01\x03\x00\x42\x21\x02", 6), 1},
      {"silence", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pty_.Feed(c.stream);
    EXPECT_EQ(ml::AwaitAck(), c.result);
    ml::Drain();
  }
}

TEST_F(FrameLine, DrainEndsEvenWhenThePeerNeverFallsSilent) {
  // Drain discards at most kDrainLimit bytes, so a peer that never stops sending cannot hold it;
  // exactly the 100 extra bytes stay readable afterwards.
  pty_.Feed(Repeat('\x55', ml::kDrainLimit + 100));
  ml::Drain();
  uint8_t rest[200] = {};
  EXPECT_EQ(ml::ReadBytes(rest, sizeof rest), 100u);
}
