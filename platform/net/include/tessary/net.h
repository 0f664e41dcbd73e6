// Thin socket layer for the BOOTP server: every call is one system step, so the caller decides
// what a failure means. Addresses are IPv4 in network byte order, ports in host order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessary::net {

// Full host name into buf (at most cap bytes with its terminator); false when it cannot be read
// or does not fit.
bool host_name(char* buf, std::size_t cap);

// First IPv4 address of a host name; false when the name has none.
bool host_address(const char* name, std::uint32_t* address);

// Port of a services-database entry for "udp", or fallback when there is none.
std::uint16_t service_port(const char* service, std::uint16_t fallback);

// An IPv4 datagram socket, or -1.
int udp_open();
// Binds to the wildcard address on port, so that broadcasts arrive too.
bool bind_any(int fd, std::uint16_t port);
bool set_reuse_address(int fd);
// Asks the kernel to tell, with each datagram, the interface and local address it came to.
bool enable_packet_info(int fd);
// Asks for a receive buffer of at least bytes, beyond the system's default limit where the
// process has the right; false when even the limited size cannot be set.
bool set_receive_buffer(int fd, int bytes);
bool close_socket(int fd);

enum class Wait { Readable, Empty, Failed };
// Waits at most timeout_us microseconds for a datagram.
Wait wait_readable(int fd, int timeout_us);

struct Received {
  std::size_t length = 0;
  int interface = 0;          // index of the interface it came in on, 0 when unknown
  std::uint32_t local = 0;    // our address on that interface, 0 when unknown
  std::uint32_t peer = 0;
  std::uint16_t peer_port = 0;
};
// Takes one waiting datagram without blocking. False when nothing could be taken, or when the
// datagram was longer than cap (it is consumed and must be treated as dropped).
bool receive(int fd, std::uint8_t* buf, std::size_t cap, Received* info);

// Sends one unicast datagram. A non-zero interface forces it out of that interface (the
// destination is then taken as on-link when no route covers it); a non-zero source is used as
// the datagram's source address.
bool send_to(int fd, const std::uint8_t* buf, std::size_t len, std::uint32_t destination,
             std::uint16_t port, int interface, std::uint32_t source);

enum class ArpResult { Made, NoPermission, Failed };
// Makes a complete ARP entry for address on the given interface (0: the kernel picks it by
// route) with the hardware address bytes; fd only carries the request to the kernel's network
// namespace. An address shorter than Ethernet's six bytes is refused.
ArpResult set_arp_entry(int fd, int interface, std::uint32_t address, const std::uint8_t* hw,
                        std::size_t hw_len);

}  // namespace tessary::net
