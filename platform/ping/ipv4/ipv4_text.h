// Internal, shared by the ping and FTP layers: reads the address texts that the wizard accepts.
#pragma once

#include <netinet/in.h>

#include <cstdint>

namespace tessary {

// Reads four decimal parts of at most 255 joined by dots, nothing else (no blanks, no names, no
// shorter forms). Leading zeros are allowed and read as decimal, as the wizard's own address check
// accepts them: "010.001.000.001" is 10.1.0.1, never an octal 8.1.0.1. False for anything else.
inline bool ParseIpv4Text(const char* text, in_addr* address) {
  if (text == nullptr) return false;
  uint32_t value = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *text++ != '.') return false;
    if (*text < '0' || *text > '9') return false;
    unsigned number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
      number = number * 10 + static_cast<unsigned>(*text - '0');
      if (number > 255) return false;
    }
    value = value << 8 | number;
  }
  if (*text != '\0') return false;
  address->s_addr = htonl(value);
  return true;
}

}  // namespace tessary
