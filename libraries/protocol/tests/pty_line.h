// Test helpers: a pseudo-terminal whose slave side the library opens as its serial port, frames
// built with a bitwise CRC written apart from the library's table, and a clock that runs fast.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "tessary/serial.h"

namespace merrion::testing {

using Bytes = std::string;

// CRC-16/XMODEM bit by bit, as a cross-check on the library's table-driven one.
inline uint16_t BitwiseCrc(const Bytes& bytes) {
  uint16_t crc = 0;
  for (unsigned char b : bytes) {
    crc ^= static_cast<uint16_t>(b << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// SOH, length (payload + 2), CRC, payload.
inline Bytes Frame(const Bytes& payload) {
  const size_t length = payload.size() + 2;
  const uint16_t crc = BitwiseCrc(payload);
  Bytes out;
  out += '\x01';
  out += static_cast<char>(length & 0xFF);
  out += static_cast<char>(length >> 8);
  out += static_cast<char>(crc & 0xFF);
  out += static_cast<char>(crc >> 8);
  return out + payload;
}

inline Bytes Hex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  Bytes out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    path_ = ptsname(master_);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    // A new device echoes and translates until someone makes it raw; a card's line does neither.
    termios tio{};
    tcgetattr(master_, &tio);
    cfmakeraw(&tio);
    tcsetattr(master_, TCSANOW, &tio);
  }
  ~Pty() { close(master_); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& path() const { return path_; }
  void Feed(const Bytes& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the host wrote: waits up to a second for `n` bytes, then takes whatever else is there.
  Bytes Sent(size_t n = 0) {
    Bytes out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
      char buf[256];
      const ssize_t r = read(master_, buf, sizeof buf);
      if (r > 0) {
        out.append(buf, static_cast<size_t>(r));
        continue;
      }
      if (out.size() >= n || std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return out;
  }

 private:
  int master_ = -1;
  std::string path_;
};

// Installs a clock for the test's lifetime.
class FastClock {
 public:
  explicit FastClock(unsigned divisor) : clock_(divisor) { tessary::serial::SetClock(&clock_); }
  ~FastClock() { tessary::serial::SetClock(nullptr); }

 private:
  tessary::serial::ScaledClock clock_;
};

}  // namespace merrion::testing
