// Serial line layer: named ports on termios devices, reads against a total deadline, paced writes,
// and a clock seam through which every protocol pause and time-out passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessary::serial {

// Maps a port name to a device path: "COM1".."COM4" give $TESSARY_COM1..4 when set, else
// /dev/ttyS0..3; a name starting with "/" is a path as it stands. Anything else gives "".
std::string DevicePath(const char* name);

// Time as the protocol sees it. Pauses and read time-outs are given in protocol milliseconds; a clock
// decides how long they really take, so tests can run the protocol's fixed waits faster.
class Clock {
 public:
  virtual ~Clock() = default;
  // Blocks for a protocol pause of `ms` milliseconds.
  virtual void Sleep(unsigned ms) = 0;
  // Monotonic time in protocol milliseconds.
  virtual int64_t NowMs() = 0;
  // Real milliseconds to wait in poll() for `ms` protocol milliseconds (rounded up).
  virtual int RealMs(int64_t ms) = 0;
};

// Real time divided by `divisor`: a divisor of 1 is wall-clock timing, 10 runs every wait ten times
// faster. Protocol time keeps its full resolution (microsecond sleeps).
class ScaledClock final : public Clock {
 public:
  explicit ScaledClock(unsigned divisor) : divisor_(divisor ? divisor : 1) {}
  void Sleep(unsigned ms) override;
  int64_t NowMs() override;
  int RealMs(int64_t ms) override;
  unsigned divisor() const { return divisor_; }

 private:
  unsigned divisor_;
};

// The clock used by every port: the installed one, else the default. The default runs in real time
// unless the environment variable TESSARY_SERIAL_TIME_SCALE holds a divisor (1-1000), read at the
// first use: tests of programs that load a library by name run its waits faster that way.
// SetClock(nullptr) restores the default. The caller keeps ownership of an installed clock and keeps
// it alive while installed.
Clock& CurrentClock();
void SetClock(Clock* clock);

// Converts a baud text ("9600") to a termios speed; false for a text that names no rate.
bool BaudFromText(const char* text, unsigned* speed);

// One open serial device. Move-only; closes itself.
class Port {
 public:
  Port() = default;
  ~Port() { Close(); }
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;
  Port(Port&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Port& operator=(Port&& other) noexcept;

  // Opens the named port (DevicePath) for reading and writing, exclusively: fails while another
  // handle holds it. Sets raw 8N1, CLOCAL|CREAD, no flow control. Closes an earlier device first.
  bool Open(const char* name);
  // Sets input and output speed from a baud text; false (nothing changed) for an unknown rate.
  bool SetBaud(const char* text);
  // Reads up to n bytes; returns when n have arrived or `timeout_ms` protocol milliseconds have
  // passed since the call. Returns the count read, 0 meaning silence (or a closed port).
  size_t Read(void* buffer, size_t n, unsigned timeout_ms);
  // Writes the bytes one at a time, pausing `pause_ms` after each (the last included). Write errors
  // are ignored: a lost byte shows as a missing answer.
  void WritePaced(const void* bytes, size_t n, unsigned pause_ms);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace tessary::serial
