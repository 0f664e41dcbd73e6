// Feeds arbitrary bytes to the frame reader as if they came from the card, frame after frame.
#include <cstring>

#include "link.h"

namespace ml = merrion::link;

namespace {

// The card's side of the line, played from the fuzzer's bytes; writes and pauses go nowhere.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryLine line;
  ml::SetLine(&line);
  line.Reset(data, size);
  while (line.left() > 0) {
    uint8_t* rx = ml::RxBuffer();
    uint16_t length = 0;
    uint8_t type = 0;
    if (ml::ReadFrame(rx, &length) == 0 && length > ml::kMaxFrameLength) __builtin_trap();
    if (ml::CheckFrameCrc(rx, &length, &type) == 0 && length > ml::kPayloadRoom) __builtin_trap();
    ml::AwaitAck();
  }
  return 0;
}
