/*
 * Implements the socket layer with POSIX and Linux calls, each function doing one system step and
 * reporting failure as false, -1 or an enum value, never retrying. Addresses pass through
 * unchanged in network byte order, while ports are converted with htons and ntohs here. A typical
 * sequence is udp_open, set_reuse_address, enable_packet_info, set_receive_buffer and bind_any,
 * then a loop of wait_readable and receive. The interface and local address that receive reports
 * can be handed to send_to and set_arp_entry, so a reply leaves by the interface the request came
 * in on. No state is kept between calls.
 */
#include "tessary/net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <net/if.h>
#include <net/if_arp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessary::net {

bool host_name(char* buf, std::size_t cap) {
  if (buf == nullptr || cap == 0) return false;
  if (gethostname(buf, cap) != 0) return false;
  // A name that filled the buffer may have lost its terminator.
  return std::memchr(buf, '\0', cap) != nullptr;
}

bool host_address(const char* name, std::uint32_t* address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // The AF_INET hint makes ai_addr a sockaddr_in, and SOCK_DGRAM keeps one entry per address; only
  // the first entry is read.
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return false;
  *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return true;
}

std::uint16_t service_port(const char* service, std::uint16_t fallback) {
  servent entry{};
  servent* found = nullptr;
  // The reentrant lookup stores the entry's strings here; an entry too large for it makes the call
  // fail, which gives the fallback.
  char scratch[1024];
  if (getservbyname_r(service, "udp", &entry, scratch, sizeof scratch, &found) != 0 ||
      found == nullptr)
    return fallback;
  // s_port holds the port in network order inside an int; bootps comes back as 67.
  return ntohs(static_cast<std::uint16_t>(found->s_port));
}

// SOCK_CLOEXEC keeps the descriptor out of programs started with exec.
int udp_open() { return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); }

bool bind_any(int fd, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool set_reuse_address(int fd) {
  int on = 1;
  return setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

bool enable_packet_info(int fd) {
  int on = 1;
  return setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0;
}

bool set_receive_buffer(int fd, int bytes) {
  // SO_RCVBUFFORCE passes the system limit but needs CAP_NET_ADMIN; without it, SO_RCVBUF is tried
  // and the kernel caps that request at the limit.
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) == 0) return true;
  return setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

bool close_socket(int fd) { return close(fd) == 0; }

Wait wait_readable(int fd, int timeout_us) {
  if (fd < 0) return Wait::Failed;  // poll() would silently skip it
  pollfd entry{fd, POLLIN, 0};
  // ppoll takes a timespec, which keeps microsecond resolution; 1500000 microseconds becomes 1 s
  // and 500000000 ns.
  timespec timeout{timeout_us / 1000000, (timeout_us % 1000000) * 1000L};
  int ready = ppoll(&entry, 1, &timeout, nullptr);
  // A signal during the wait counts as an empty wait, so the caller's loop simply waits again.
  if (ready < 0) return errno == EINTR ? Wait::Empty : Wait::Failed;
  if (ready == 0) return Wait::Empty;
  if (entry.revents & POLLNVAL) return Wait::Failed;
  return Wait::Readable;
}

bool receive(int fd, std::uint8_t* buf, std::size_t cap, Received* info) {
  sockaddr_in peer{};
  iovec data{buf, cap};
  // Room for exactly one IP_PKTINFO message, aligned as the CMSG macros expect.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
  msghdr message{};
  message.msg_name = &peer;
  message.msg_namelen = sizeof peer;
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  // MSG_DONTWAIT keeps even a blocking socket from hanging when the datagram is already gone after
  // wait_readable.
  ssize_t got = recvmsg(fd, &message, MSG_DONTWAIT);
  if (got < 0) return false;
  // A datagram longer than the buffer would be cut short; it is not a packet we can trust.
  if (message.msg_flags & MSG_TRUNC) return false;
  *info = Received{};
  info->length = static_cast<std::size_t>(got);
  info->peer = peer.sin_addr.s_addr;
  info->peer_port = ntohs(peer.sin_port);
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
      in_pktinfo packet_info;
      // Copied rather than cast, since CMSG_DATA need not be aligned for in_pktinfo.
      std::memcpy(&packet_info, CMSG_DATA(c), sizeof packet_info);
      info->interface = packet_info.ipi_ifindex;
      // For a broadcast, spec_dst is the interface's own address: the one to answer from.
      info->local = packet_info.ipi_spec_dst.s_addr;
    }
  }
  return true;
}

bool send_to(int fd, const std::uint8_t* buf, std::size_t len, std::uint32_t destination,
             std::uint16_t port, int interface, std::uint32_t source) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = destination;
  to.sin_port = htons(port);
  iovec data{const_cast<std::uint8_t*>(buf), len};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  msghdr message{};
  message.msg_name = &to;
  message.msg_namelen = sizeof to;
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  // With both zero no control message is attached and the kernel routes by destination alone.
  if (interface != 0 || source != 0) {
    // The client has no address yet, so the route may not know it: the request's interface and
    // our address on it decide where the reply leaves.
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo packet_info{};
    packet_info.ipi_ifindex = interface;
    packet_info.ipi_spec_dst.s_addr = source;
    std::memcpy(CMSG_DATA(c), &packet_info, sizeof packet_info);
  }
  ssize_t sent = sendmsg(fd, &message, 0);
  // A partial send counts as failure.
  return sent == static_cast<ssize_t>(len);
}

ArpResult set_arp_entry(int fd, int interface, std::uint32_t address, const std::uint8_t* hw,
                        std::size_t hw_len) {
  constexpr std::size_t kEthernetLength = 6;
  if (hw == nullptr || hw_len < kEthernetLength) return ArpResult::Failed;
  arpreq request{};
  auto* protocol = reinterpret_cast<sockaddr_in*>(&request.arp_pa);
  protocol->sin_family = AF_INET;
  protocol->sin_addr.s_addr = address;
  request.arp_ha.sa_family = ARPHRD_ETHER;
  // At most sa_data's size is copied, so a longer hardware address is cut.
  std::memcpy(request.arp_ha.sa_data, hw,
              hw_len < sizeof request.arp_ha.sa_data ? hw_len : sizeof request.arp_ha.sa_data);
  // ATF_COM marks the entry complete, so the kernel sends to the address without first asking for
  // it by ARP.
  request.arp_flags = ATF_COM;
  if (interface != 0) {
    // The name is looked up through the same socket, so it belongs to the socket's namespace.
    ifreq name_request{};
    name_request.ifr_ifindex = interface;
    if (ioctl(fd, SIOCGIFNAME, &name_request) != 0) return ArpResult::Failed;
    static_assert(sizeof request.arp_dev >= sizeof name_request.ifr_name);
    std::memcpy(request.arp_dev, name_request.ifr_name, sizeof name_request.ifr_name);
    // Forces a terminator even if the copied name filled the field.
    request.arp_dev[sizeof request.arp_dev - 1] = '\0';
  }
  if (ioctl(fd, SIOCSARP, &request) == 0) return ArpResult::Made;
  // Permission refusals are told apart because SIOCSARP needs network admin rights; every other
  // error is Failed.
  return (errno == EPERM || errno == EACCES) ? ArpResult::NoPermission : ArpResult::Failed;
}

}  // namespace tessary::net
