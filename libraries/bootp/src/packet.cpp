#include "packet.h"

#include <algorithm>
#include <cstring>

namespace tarnwell {
namespace {

constexpr std::uint8_t kPad = 0, kEnd = 255, kSubnetMask = 1, kRouter = 3, kMaxMessageSize = 57;
// Only the fixed 64-byte vendor area behind the magic cookie is searched for option 57.
constexpr std::size_t kOptionsStart = offset::vendor + 4;
constexpr std::size_t kOptionsEnd = offset::vendor + 64;

std::uint32_t load(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void store(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }

// Writes one option carrying a 32-bit value already in network order; returns the next cursor.
std::uint8_t* insert_long_option(std::uint8_t* cursor, std::uint8_t tag, std::uint32_t value) {
  *cursor++ = tag;
  *cursor++ = 4;
  store(cursor, value);
  return cursor + 4;
}

}  // namespace

std::size_t hardware_address_text(const std::uint8_t* bytes, std::size_t count, char* out,
                                  std::size_t cap) {
  if (out == nullptr || cap == 0) return 0;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  count = std::min(count, kHardwareTextBytes);
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t need = (i == 0 ? 2 : 3);
    if (written + need + 1 > cap) break;  // keep room for the terminator
    if (i != 0) out[written++] = '-';
    out[written++] = kDigits[bytes[i] >> 4];
    out[written++] = kDigits[bytes[i] & 0x0F];
  }
  out[written] = '\0';
  return written;
}

Verdict check_datagram(const std::uint8_t* data, std::size_t length) {
  if (length < kMinimumMessage) return Verdict::TooShort;
  return data[offset::op] == kBootRequest ? Verdict::Request : Verdict::NotRequest;
}

std::size_t reply_length(const std::uint8_t* packet, std::size_t received) {
  received = std::min(received, kPacketSize);
  std::size_t length = received;
  if (received > kMinimumMessage) {
    std::size_t asked = 0;
    std::size_t at = kOptionsStart;
    while (at < kOptionsEnd) {
      std::uint8_t tag = packet[at];
      if (tag == kPad) {
        ++at;
        continue;
      }
      if (tag == kEnd || at + 1 >= received) break;
      std::size_t size = packet[at + 1];
      if (at + 2 + size > received) break;  // an option running past the datagram ends the scan
      if (tag == kMaxMessageSize && size == 2)
        asked = static_cast<std::size_t>(packet[at + 2]) << 8 | packet[at + 3];
      at += 2 + size;
    }
    // The reply is built in the packet buffer, so a larger size is held to the buffer.
    if (asked > kMinimumMessage) length = std::min(asked, kPacketSize);
  }
  return std::max(length, kMinimumMessage);
}

BuildResult build_reply(std::uint8_t* packet, std::size_t received, const ReplyValues& values,
                        Reply* reply) {
  store(packet + offset::ciaddr, 0);
  store(packet + offset::yiaddr, values.address);
  std::uint32_t relay = load(packet + offset::giaddr);
  reply->relayed = relay != 0;
  reply->destination = reply->relayed ? relay : values.address;
  store(packet + offset::giaddr, values.gateway);

  std::uint8_t* sname = packet + offset::sname;
  std::size_t host_length = std::min(values.host_name_length, kSnameSize);
  if (sname[0] == 0) {
    std::memcpy(sname, values.host_name, host_length);
  } else {
    // The field need not be terminated, so the name ends at its first zero or at the field's end.
    const void* zero = std::memchr(sname, 0, kSnameSize);
    std::size_t named = zero ? static_cast<const std::uint8_t*>(zero) - sname : kSnameSize;
    if (named != host_length || std::memcmp(sname, values.host_name, named) != 0)
      return BuildResult::ServerNameMismatch;
  }

  packet[offset::op] = kBootReply;
  std::memcpy(packet + offset::file, kBootFile, sizeof kBootFile - 1);
  store(packet + offset::siaddr, values.server);

  reply->length = reply_length(packet, received);
  std::uint8_t* cursor = packet + kOptionsStart;
  cursor = insert_long_option(cursor, kSubnetMask, values.mask);
  cursor = insert_long_option(cursor, kRouter, values.gateway);
  *cursor++ = kEnd;
  std::memset(cursor, 0, packet + reply->length - cursor);
  return BuildResult::Built;
}

}  // namespace tarnwell
