// BOOTP messages in memory: what a request must look like, its hardware-address text, and the
// reply built over a copy of it. Nothing here touches a socket.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwell {

inline constexpr std::size_t kPacketSize = 1536;
inline constexpr std::size_t kMinimumMessage = 300;

// Field offsets of a BOOTP message.
namespace offset {
inline constexpr std::size_t op = 0, htype = 1, hlen = 2, hops = 3, xid = 4, secs = 8, flags = 10;
inline constexpr std::size_t ciaddr = 12, yiaddr = 16, siaddr = 20, giaddr = 24, chaddr = 28;
inline constexpr std::size_t sname = 44, file = 108, vendor = 236;
}  // namespace offset
inline constexpr std::size_t kChaddrSize = 16, kSnameSize = 64;

inline constexpr std::uint8_t kBootRequest = 1, kBootReply = 2;
inline constexpr char kBootFile[] = "TRKNEL.QMV";

// Most hardware-address bytes ever written as text, and the room that text needs.
inline constexpr std::size_t kHardwareTextBytes = 8;
inline constexpr std::size_t kHardwareTextRoom = kHardwareTextBytes * 3;

// Writes up to eight bytes as uppercase hex pairs joined by "-" into out (cap bytes, always
// terminated while cap > 0); returns the characters written. No bytes give an empty text.
std::size_t hardware_address_text(const std::uint8_t* bytes, std::size_t count, char* out,
                                  std::size_t cap);

enum class Verdict { TooShort, NotRequest, Request };
// What Poll does with a datagram: keep it only when it is a BOOTREQUEST of 300 bytes or more.
Verdict check_datagram(const std::uint8_t* data, std::size_t length);

// Length of the reply to a request of `received` bytes: its own length, or the size its last
// option 57 asks for when that is above 300; never below 300 nor above the packet buffer.
std::size_t reply_length(const std::uint8_t* packet, std::size_t received);

struct ReplyValues {
  std::uint32_t address = 0;  // all network order
  std::uint32_t gateway = 0;
  std::uint32_t mask = 0;
  std::uint32_t server = 0;   // our own address, for siaddr
  const char* host_name = "";
  std::size_t host_name_length = 0;
};

struct Reply {
  std::size_t length = 0;
  std::uint32_t destination = 0;  // network order
  bool relayed = false;           // destination is the relay agent rather than the client
};

enum class BuildResult { Built, ServerNameMismatch };
// Turns the request held in packet (kPacketSize bytes, `received` of them valid, the rest zero)
// into the reply. On ServerNameMismatch the packet is partly rewritten and must not be sent.
BuildResult build_reply(std::uint8_t* packet, std::size_t received, const ReplyValues& values,
                        Reply* reply);

}  // namespace tarnwell
