// Link layer of the card protocol: CRC-16, frames, paced writing, frame reading with the SOH hunt,
// acknowledgements, the command frames and the record subpacket exchanges. One serial session per
// process: the port, the read time-out and the two frame buffers are module-wide.
//
// Frame: SOH 0x01, length (payload + 2, little-endian), CRC-16/XMODEM of the payload
// (little-endian), payload. Results are 0 for success and 1 for failure unless stated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tessary/serial.h"

namespace merrion::link {

constexpr uint8_t kSoh = 0x01;
constexpr size_t kFrameHead = 5;           // SOH, length, CRC
constexpr uint16_t kPayloadRoom = 510;     // room given to every payload builder
constexpr size_t kFrameBufferSize = 515;   // head plus payload room
constexpr uint16_t kMaxFrameLength = 512;  // largest length field accepted
constexpr uint16_t kMinFrameLength = 3;    // CRC plus the payload type byte
constexpr unsigned kBytePauseMs = 3;       // pause after every byte written

// Bounds on discarding input, so a peer that never falls silent cannot hold a read forever.
constexpr size_t kHuntLimit = 4096;   // bytes skipped while looking for SOH
constexpr size_t kDrainLimit = 4096;  // bytes discarded by one drain

enum PayloadType : uint8_t {
  kData = 0,
  kGetRequest = 1,
  kAck = 2,
  kEndPacket = 4,
  kReset = 5,
};

// Result of a builder for an instance whose field-enable string is empty: nothing to send.
constexpr int kEmpty = 5;

// CRC-16/XMODEM continued from `start`; a count of 0 or less returns `start`.
uint16_t Crc16Update(uint16_t start, const uint8_t* bytes, int32_t count);

// Frame assembly in a caller's buffer (payload at offset 5, `length` its size on entry).
int AppendFrameCrc(uint8_t* frame, uint16_t* length);  // CRC at 3-4, length += 2
int PutFrameHeader(uint8_t* frame, uint16_t length);   // SOH at 0, length at 1-2
int PutSingleByteCommand(uint8_t* payload, uint16_t* length, uint16_t room, uint8_t value);

// The module-wide frame buffers (kFrameBufferSize bytes each), shared with the file writer.
uint8_t* TxBuffer();
uint8_t* RxBuffer();

// The session's serial port. Opening and closing belong to the session exports.
tessary::serial::Port& Port();

// The read time-out in force for every read until the next change (protocol milliseconds).
void SetReadTimeout(unsigned ms);
unsigned ReadTimeout();

// Line access used by the protocol: every byte, pause and read goes through the current Line.
void Pause(unsigned ms);
void WriteRaw(const void* bytes, size_t count);           // paced, kBytePauseMs after each byte
size_t ReadBytes(uint8_t* buffer, size_t count);          // one read against the read time-out
void Drain();                                             // single bytes until silence (bounded)

// Writes `count` bytes paced; 0 always.
int WriteFramePaced(const uint8_t* bytes, uint16_t count);
// Reads one frame into `buffer` (kFrameBufferSize bytes); `length` gets the length field.
int ReadFrame(uint8_t* buffer, uint16_t* length);
// Checks the CRC of a frame read by ReadFrame; on success `type` is the payload type and `length`
// counts the bytes after it (kind byte and items).
int CheckFrameCrc(const uint8_t* frame, uint16_t* length, uint8_t* type);

// CRC, head, paced write of length + 3 bytes; the payload is at offset 5, `length` its size.
int SendCommandFrame(uint8_t* frame, uint16_t* length);
int SendEndPacketModeFrame(uint8_t* frame, uint16_t room);
int SendResetAdapterFrame(uint8_t* frame, uint16_t room);

// Data subpacket of a kind and instance: type 0, kind, the kind's items. 0 built, kEmpty nothing to
// send, 1 failure (no encoder, no room).
int BuildSetSubpacket(uint8_t* payload, uint16_t* length, uint16_t room, uint8_t kind,
                      uint8_t instance);
// Build into the transmit buffer and write the frame; a non-zero build result writes nothing and is
// returned as it is.
int SendSetSubpacket(uint8_t kind, uint8_t instance);
int SendGetRequest(uint8_t kind, uint8_t instance);
// Reads one frame: success only for a good CRC and payload type Ack.
int AwaitAck();
// Reads one frame: a good CRC, payload type Data and the kind asked for, then decodes it into the
// structure memory; a reply for another kind or instance is a failure.
int ReceiveDataSubpacket(uint8_t kind, uint8_t instance);

// The line under the protocol: the session's serial port unless a test or fuzzer puts another in
// its place (a recording wrapper, bytes from memory). nullptr restores the serial line.
class Line {
 public:
  virtual ~Line() = default;
  // Writes the bytes one at a time, kBytePauseMs after each.
  virtual void Write(const uint8_t* bytes, size_t count) = 0;
  // One read of up to `count` bytes against a total time-out; the count read, 0 for silence.
  virtual size_t Read(uint8_t* buffer, size_t count, unsigned timeout_ms) = 0;
  virtual void Pause(unsigned ms) = 0;
};
Line& SerialLine();
void SetLine(Line* line);

}  // namespace merrion::link
