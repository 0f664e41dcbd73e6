// Plays arbitrary console answers to the session's dialogue: the wake-up and its prompt read, the
// recovery of a console in its menu, the revival of one waiting inside a frame, the login's prompt
// reads and its acknowledgement, and the end of packet mode or the reset after it.
//
// Input: one byte choosing the dialogue, then bursts of the card's answer, each a length byte and
// that many bytes. A burst ends in silence: the read that finds it used up gets nothing, as a read
// time-out would, and the next read hears the next burst.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "link.h"
#include "session.h"

namespace ml = merrion::link;
namespace session = merrion::session;

namespace {

class BurstLine final : public ml::Line {
 public:
  void Reset(const uint8_t* data, size_t size) {
    data_ = data;
    left_ = size;
    in_burst_ = false;
  }
  void Write(const uint8_t*, size_t) override {}
  void Pause(unsigned) override {}
  size_t Read(uint8_t* buffer, size_t count, unsigned) override {
    if (!in_burst_) {
      if (left_ == 0) return 0;
      burst_ = data_[0] < left_ - 1 ? data_[0] : left_ - 1;
      ++data_;
      --left_;
      in_burst_ = true;
    }
    if (burst_ == 0) {  // used up: this read times out
      in_burst_ = false;
      return 0;
    }
    const size_t n = count < burst_ ? count : burst_;
    std::memcpy(buffer, data_, n);
    data_ += n;
    left_ -= n;
    burst_ -= n;
    return n;
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t left_ = 0;
  size_t burst_ = 0;
  bool in_burst_ = false;
};

// A device the session can open as its port; the dialogue itself runs on the burst line.
const std::string& DevicePath() {
  static const std::string path = [] {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return std::string();
    return std::string(ptsname(master));  // the master stays open for the whole run
  }();
  return path;
}

void Check(int result) {
  if (result != 0 && result != 1) __builtin_trap();
}

BurstLine g_line;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || DevicePath().empty()) return 0;
  ml::SetLine(&g_line);
  g_line.Reset(data + 1, size - 1);
  const uint8_t mode = data[0] & 3;
  if (mode != 1) Check(session::InitializeComport(DevicePath().c_str(), "9600"));
  if (mode != 0) {
    Check(session::LoginPacketMode("rvt", "rvt"));
    Check(mode == 3 ? session::ResetAdapter() : session::EndPacketMode());
  }
  session::Close();
  return 0;
}
