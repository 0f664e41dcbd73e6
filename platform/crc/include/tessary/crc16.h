// CRC-16/XMODEM: polynomial 0x1021 taken most significant bit first, no reflection of input or
// output, no final XOR (check value 0x31C3 over "123456789"). Header only, table built at compile
// time; used by the card protocol's frames and by the firmware image check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessary::crc {

namespace detail {

// Entry i is the CRC of the single byte i.
constexpr std::array<uint16_t, 256> MakeCrc16Table() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    table[i] = crc;
  }
  return table;
}

inline constexpr std::array<uint16_t, 256> kCrc16Table = MakeCrc16Table();
static_assert(kCrc16Table[1] == 0x1021 && kCrc16Table[255] == 0x1EF0);

}  // namespace detail

// The CRC continued from `crc` over `count` bytes; a count of 0 returns `crc`.
constexpr uint16_t Crc16Xmodem(uint16_t crc, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    crc = static_cast<uint16_t>((crc << 8) ^ detail::kCrc16Table[((crc >> 8) ^ bytes[i]) & 0xFF]);
  }
  return crc;
}

}  // namespace tessary::crc
