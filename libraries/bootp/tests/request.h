// A BOOTP request built in memory for the tests.
#pragma once

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "packet.h"

namespace tarnwell {

inline std::uint32_t ip(const char* text) { return inet_addr(text); }

inline std::uint32_t field(const std::uint8_t* packet, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, packet + at, 4);
  return value;
}

// A request in a full packet buffer: `length` valid bytes, the rest zero.
struct Request {
  std::array<std::uint8_t, kPacketSize> bytes{};
  std::size_t length = 300;

  explicit Request(std::size_t len = 300) : length(len) {
    const std::uint8_t head[] = {1, 1, 6, 0, 0x12, 0x34, 0x56, 0x78, 0, 9, 0x80, 0};
    std::memcpy(bytes.data(), head, sizeof head);
    const std::uint8_t mac[] = {0x02, 0x5a, 0x3c, 0x00, 0xab, 0x01};
    std::memcpy(bytes.data() + offset::chaddr, mac, sizeof mac);
    const std::uint8_t cookie[] = {99, 130, 83, 99};
    std::memcpy(bytes.data() + offset::vendor, cookie, sizeof cookie);
  }
  // Vendor options behind the cookie.
  Request& options(std::vector<std::uint8_t> opts) {
    std::memcpy(bytes.data() + offset::vendor + 4, opts.data(), opts.size());
    return *this;
  }
  Request& text(std::size_t at, const std::string& s) {
    std::memcpy(bytes.data() + at, s.data(), s.size());
    return *this;
  }
  Request& address(std::size_t at, const char* dotted) {
    std::uint32_t value = ip(dotted);
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return *this;
  }
  std::uint8_t* data() { return bytes.data(); }
};

}  // namespace tarnwell
