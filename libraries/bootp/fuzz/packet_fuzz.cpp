// Arbitrary datagrams through the request check, the hardware-address text and the reply.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "packet.h"

using namespace tarnwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The packet buffer as Poll leaves it: the datagram, and zeros behind it.
  static std::uint8_t packet[kPacketSize];
  std::size_t received = size < kPacketSize ? size : kPacketSize;
  std::memset(packet, 0, sizeof packet);
  std::memcpy(packet, data, received);

  check_datagram(packet, received);

  char text[kHardwareTextRoom];
  std::size_t hlen = received > offset::hlen ? packet[offset::hlen] : 0;
  std::size_t written = hardware_address_text(packet + offset::chaddr, hlen, text, sizeof text);
  if (written != std::strlen(text) || written > kHardwareTextRoom - 1) std::abort();
  char caller[18];
  hardware_address_text(packet + offset::chaddr, 6, caller, sizeof caller);

  ReplyValues values;
  values.host_name = "fuzzhost";
  values.host_name_length = 8;
  values.address = 0x0100000a;
  Reply reply;
  if (build_reply(packet, received, values, &reply) == BuildResult::Built) {
    if (reply.length < kMinimumMessage || reply.length > kPacketSize) std::abort();
    if (packet[offset::op] != kBootReply) std::abort();
  }
  return 0;
}
