// Feeds arbitrary bytes to the frame reader as if they came from the card. The first byte picks
// the mode: odd, the rest is a stream read frame after frame; even, the rest (after a kind and an
// instance byte) becomes the payload of one well-framed reply, so the decoders see it too.
#include <cstring>

#include "link.h"

namespace ml = merrion::link;

namespace {

// The card's side of the line, played from memory; writes and pauses go nowhere.
class MemoryLine final : public ml::Line {
 public:
  void Reset(const uint8_t* data, size_t size) {
    data_ = data;
    left_ = size;
  }
  size_t left() const { return left_; }
  void Write(const uint8_t*, size_t) override {}
  void Pause(unsigned) override {}
  size_t Read(uint8_t* buffer, size_t count, unsigned) override {
    const size_t n = count < left_ ? count : left_;
    std::memcpy(buffer, data_, n);
    data_ += n;
    left_ -= n;
    return n;
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t left_ = 0;
};

MemoryLine g_line;
uint8_t g_frame[ml::kFrameBufferSize];

void ReadStream(const uint8_t* data, size_t size) {
  g_line.Reset(data, size);
  while (g_line.left() > 0) {
    uint8_t* rx = ml::RxBuffer();
    uint16_t length = 0;
    uint8_t type = 0;
    if (ml::ReadFrame(rx, &length) == 0 && length > ml::kMaxFrameLength) __builtin_trap();
    if (ml::CheckFrameCrc(rx, &length, &type) == 0 && length > ml::kPayloadRoom) __builtin_trap();
    ml::AwaitAck();
  }
}

void ReadReply(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const uint8_t kind = data[0] & 7;
  const uint8_t instance = data[1];
  uint16_t length = static_cast<uint16_t>(size - 2 < ml::kPayloadRoom ? size - 2 : ml::kPayloadRoom);
  std::memcpy(g_frame + ml::kFrameHead, data + 2, length);
  ml::AppendFrameCrc(g_frame, &length);
  ml::PutFrameHeader(g_frame, length);
  g_line.Reset(g_frame, length + 3u);
  ml::ReceiveDataSubpacket(kind, instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ml::SetLine(&g_line);
  if (size == 0) return 0;
  if (data[0] & 1) {
    ReadStream(data + 1, size - 1);
  } else {
    ReadReply(data + 1, size - 1);
  }
  return 0;
}
