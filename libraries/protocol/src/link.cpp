// Frames on the serial line: CRC-16, the paced writer, the frame reader and the command frames.
#include "link.h"

#include "tessary/crc16.h"

namespace merrion::link {

namespace {

// One shared instance, reached through State(), backs every frame function: TxBuffer and RxBuffer
// hand out these same arrays, so each read into rx overwrites the frame before it. While line is
// null, reads and writes go to the serial port line.
struct LinkState {
  tessary::serial::Port port;
  unsigned read_timeout_ms = 1000;
  uint8_t tx[kFrameBufferSize] = {};
  uint8_t rx[kFrameBufferSize] = {};
  Line* line = nullptr;
};

LinkState& State() {
  static LinkState state;
  return state;
}

}  // namespace

// A count of zero or below returns the start value unchanged and never reaches the CRC routine.
uint16_t Crc16Update(uint16_t start, const uint8_t* bytes, int32_t count) {
  return count > 0 ? tessary::crc::Crc16Xmodem(start, bytes, static_cast<size_t>(count)) : start;
}

// The CRC covers the payload from kFrameHead on and is stored low byte first at offsets 3 and 4.
// The length grows by the two CRC bytes, so a one-byte payload leaves 3.
int AppendFrameCrc(uint8_t* frame, uint16_t* length) {
  if (*length > kPayloadRoom) return 1;
  const uint16_t crc = Crc16Update(0, frame + kFrameHead, *length);
  frame[3] = static_cast<uint8_t>(crc & 0xFF);
  frame[4] = static_cast<uint8_t>(crc >> 8);
  *length = static_cast<uint16_t>(*length + 2);
  return 0;
}

// Expects the length already grown by AppendFrameCrc; the whole frame is then length + 3 bytes,
// counting SOH and the two length bytes.
int PutFrameHeader(uint8_t* frame, uint16_t length) {
  frame[0] = kSoh;
  frame[1] = static_cast<uint8_t>(length & 0xFF);
  frame[2] = static_cast<uint8_t>(length >> 8);
  return 0;
}

int PutSingleByteCommand(uint8_t* payload, uint16_t* length, uint16_t room, uint8_t value) {
  if (room < 1) return 1;
  payload[0] = value;
  *length = 1;
  return 0;
}

uint8_t* TxBuffer() { return State().tx; }
uint8_t* RxBuffer() { return State().rx; }
tessary::serial::Port& Port() { return State().port; }
void SetReadTimeout(unsigned ms) { State().read_timeout_ms = ms; }
unsigned ReadTimeout() { return State().read_timeout_ms; }

namespace {

// The line used when no other is set: each write is paced by kBytePauseMs between bytes, and each
// read waits at most the given time-out.
class PortLine final : public Line {
 public:
  void Write(const uint8_t* bytes, size_t count) override { Port().WritePaced(bytes, count, kBytePauseMs); }
  size_t Read(uint8_t* buffer, size_t count, unsigned timeout_ms) override {
    return Port().Read(buffer, count, timeout_ms);
  }
  void Pause(unsigned ms) override { tessary::serial::CurrentClock().Sleep(ms); }
};

Line& CurrentLine() {
  Line* line = State().line;
  return line != nullptr ? *line : SerialLine();
}

}  // namespace

Line& SerialLine() {
  static PortLine line;
  return line;
}

void SetLine(Line* line) { State().line = line; }
void Pause(unsigned ms) { CurrentLine().Pause(ms); }
void WriteRaw(const void* bytes, size_t count) { CurrentLine().Write(static_cast<const uint8_t*>(bytes), count); }
// Each call waits up to the current read time-out, so a silent line costs a full time-out per
// call.
size_t ReadBytes(uint8_t* buffer, size_t count) { return CurrentLine().Read(buffer, count, State().read_timeout_ms); }

// Throws bytes away one at a time until a read comes back empty or kDrainLimit bytes have gone.
void Drain() {
  uint8_t byte = 0;
  for (size_t i = 0; i < kDrainLimit && ReadBytes(&byte, 1) == 1; ++i) {
  }
}

int WriteFramePaced(const uint8_t* bytes, uint16_t count) {
  WriteRaw(bytes, count);
  return 0;
}

// On failure `length` may still hold the length field that was read. A frame with length field 3
// takes six bytes in all: SOH, two length bytes and a three-byte body.
int ReadFrame(uint8_t* buffer, uint16_t* length) {
  *length = 0;
  // Skip everything up to SOH: noise, or the tail of an earlier message.
  for (size_t skipped = 0; ; ++skipped) {
    if (skipped > kHuntLimit || ReadBytes(buffer, 1) != 1) return 1;
    if (buffer[0] == kSoh) break;
  }
  if (ReadBytes(buffer + 1, 1) != 1 || ReadBytes(buffer + 2, 1) != 1) return 1;
  *length = static_cast<uint16_t>(buffer[1] | (buffer[2] << 8));
  // Below 3 there is no payload type; above 512 the body would not fit. Neither is read.
  if (*length < kMinFrameLength || *length > kMaxFrameLength) return 1;
  // A short body is a failure of its own: the bytes behind it are left from an earlier frame.
  return ReadBytes(buffer + 3, *length) == *length ? 0 : 1;
}

// For length field 4, the CRC runs over 2 bytes (the type and one more), and the length returned
// is 1, the bytes after the type.
int CheckFrameCrc(const uint8_t* frame, uint16_t* length, uint8_t* type) {
  if (*length < kMinFrameLength || *length > kMaxFrameLength) return 1;
  const uint16_t crc = Crc16Update(0, frame + kFrameHead, *length - 2);
  if (crc != static_cast<uint16_t>(frame[3] | (frame[4] << 8))) return 1;
  *type = frame[kFrameHead];
  *length = static_cast<uint16_t>(*length - 3);
  return 0;
}

// The payload must already sit at kFrameHead, and `length` counts only its bytes.
int SendCommandFrame(uint8_t* frame, uint16_t* length) {
  if (AppendFrameCrc(frame, length) != 0) return 1;
  PutFrameHeader(frame, *length);
  return WriteFramePaced(frame, static_cast<uint16_t>(*length + 3));
}

namespace {

int SendSingleByteFrame(uint8_t* frame, uint16_t room, uint8_t value) {
  uint16_t length = 0;
  if (room < kFrameHead || PutSingleByteCommand(frame + kFrameHead, &length,
                                                static_cast<uint16_t>(room - kFrameHead), value) != 0) {
    return 1;
  }
  return SendCommandFrame(frame, &length);
}

}  // namespace

int SendEndPacketModeFrame(uint8_t* frame, uint16_t room) { return SendSingleByteFrame(frame, room, kEndPacket); }
int SendResetAdapterFrame(uint8_t* frame, uint16_t room) { return SendSingleByteFrame(frame, room, kReset); }

// Reads into the shared receive buffer, so any frame kept there before is lost. A read, length or
// CRC failure and a frame of any other type all give 1.
int AwaitAck() {
  uint8_t* rx = RxBuffer();
  uint16_t length = 0;
  uint8_t type = 0;
  if (ReadFrame(rx, &length) != 0 || CheckFrameCrc(rx, &length, &type) != 0) return 1;
  return type == kAck ? 0 : 1;
}

}  // namespace merrion::link
