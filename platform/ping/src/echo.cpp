#include "echo.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "ipv4_text.h"
#include "tessary/ping.h"

namespace tessary::ping {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxCount = 100;
constexpr size_t kCookieSize = 16;

uint16_t InternetChecksum(const uint8_t* bytes, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < n; i += 2) sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
  if (n & 1) sum += static_cast<uint32_t>(bytes[n - 1] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

struct Socket {
  int fd = -1;
  unsigned kind = 0;
  int datagram_errno = 0;
  int raw_errno = 0;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

// Datagram sockets need the caller's group in net.ipv4.ping_group_range; raw sockets need
// CAP_NET_RAW. Either refusal moves on to the next kind; each refusal is kept for the reason.
void OpenSocket(unsigned kinds, Socket* s) {
  if (kinds & kDatagram) {
    s->fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s->fd >= 0) {
      s->kind = kDatagram;
      return;
    }
    s->datagram_errno = errno;
  }
  if (kinds & kRaw) {
    s->fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s->fd < 0) s->raw_errno = errno;
    if (s->fd >= 0) {
      s->kind = kRaw;
      // Only echo replies are of interest; the kernel drops every other ICMP type for us.
      // (The option and its bit mask as <linux/icmp.h> has them; that header clashes with libc's.)
      constexpr int kIcmpFilter = 1;
      const uint32_t filter = ~(1U << ICMP_ECHOREPLY);
      setsockopt(s->fd, SOL_RAW, kIcmpFilter, &filter, sizeof filter);
    }
  }
}

struct Request {
  uint16_t id = 0;
  uint8_t cookie[kCookieSize] = {};
};

bool SendRequest(const Socket& s, const sockaddr_in& to, const Request& request, uint16_t seq,
                 int* error) {
  uint8_t packet[8 + kCookieSize] = {};
  packet[0] = ICMP_ECHO;
  packet[4] = request.id >> 8;
  packet[5] = request.id & 0xFF;
  packet[6] = seq >> 8;
  packet[7] = seq & 0xFF;
  std::memcpy(packet + 8, request.cookie, kCookieSize);
  const uint16_t sum = InternetChecksum(packet, sizeof packet);
  packet[2] = sum >> 8;
  packet[3] = sum & 0xFF;
  const ssize_t sent =
      sendto(s.fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  *error = sent < 0 ? errno : 0;
  return sent == static_cast<ssize_t>(sizeof packet);
}

// True for an echo reply from `from` to one of our requests so far. A raw socket sees every echo
// reply of the host with its IP header; a datagram socket sees only its own, with the identifier
// rewritten by the kernel, so only the raw socket's identifier is compared.
bool IsOurReply(const Socket& s, const uint8_t* bytes, size_t n, const Request& request,
                uint16_t last_seq) {
  if (s.kind == kRaw) {
    if (n < sizeof(iphdr)) return false;
    const size_t header = static_cast<size_t>(bytes[0] & 0x0F) * 4;
    if (header < sizeof(iphdr) || header > n) return false;
    bytes += header;
    n -= header;
  }
  if (n < 8 + kCookieSize || bytes[0] != ICMP_ECHOREPLY || bytes[1] != 0) return false;
  if (s.kind == kRaw && (bytes[4] << 8 | bytes[5]) != request.id) return false;
  const unsigned seq = static_cast<unsigned>(bytes[6] << 8 | bytes[7]);
  if (seq < 1 || seq > last_seq) return false;
  return std::memcmp(bytes + 8, request.cookie, kCookieSize) == 0;
}

// Waits until `until` for a reply; true when one came.
bool AwaitReply(const Socket& s, const sockaddr_in& to, const Request& request, uint16_t last_seq,
                Clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{s.fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    uint8_t buffer[1500];
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    const ssize_t n = recvfrom(s.fd, buffer, sizeof buffer, MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &from_len);
    if (n <= 0) continue;
    if (from.sin_addr.s_addr != to.sin_addr.s_addr) continue;
    if (IsOurReply(s, buffer, static_cast<size_t>(n), request, last_seq)) return true;
  }
}

}  // namespace

Outcome Echo(const char* address, int count, const Options& options) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  if (!ParseIpv4Text(address, &to.sin_addr)) {
    return {kPingBadAddress, 0};
  }
  count = count < 1 ? 1 : count > kMaxCount ? kMaxCount : count;

  Socket s;
  OpenSocket(options.kinds, &s);
  if (s.fd < 0) return {kPingNoSocket, 0, s.datagram_errno, s.raw_errno};

  Request request;
  uint16_t id = 0;
  if (getrandom(&id, sizeof id, 0) != sizeof id) id = static_cast<uint16_t>(getpid());
  request.id = id;
  if (getrandom(request.cookie, kCookieSize, 0) != static_cast<ssize_t>(kCookieSize)) {
    const auto now = Clock::now().time_since_epoch().count();
    std::memcpy(request.cookie, &now, sizeof now);
  }

  const auto interval = std::chrono::milliseconds(options.interval_ms);
  auto next = Clock::now();
  for (uint16_t seq = 1; seq <= count; ++seq) {
    int error = 0;
    SendRequest(s, to, request, seq, &error);
    // Without a route nobody can answer; later requests would fail the same way.
    if (error == ENETUNREACH) return {kPingNoAnswer, s.kind};
    next += interval;
    if (AwaitReply(s, to, request, seq, next)) return {kPingAnswered, s.kind};
  }
  return {kPingNoAnswer, s.kind};
}

std::string NoSocketReason(const Outcome& outcome) {
  if (outcome.result != kPingNoSocket) return "";
  std::string reason;
  auto add = [&reason](const std::string& part) { reason += (reason.empty() ? "" : " and ") + part; };
  // The refusals that settings decide are named by the setting; anything else by the system's words.
  if (outcome.datagram_errno == EACCES || outcome.datagram_errno == EPERM) {
    add("the user's group is outside net.ipv4.ping_group_range");
  } else if (outcome.datagram_errno != 0) {
    add(std::string("no ICMP datagram socket: ") + std::strerror(outcome.datagram_errno));
  }
  if (outcome.raw_errno == EPERM || outcome.raw_errno == EACCES) {
    add("the program lacks the CAP_NET_RAW capability");
  } else if (outcome.raw_errno != 0) {
    add(std::string("no raw ICMP socket: ") + std::strerror(outcome.raw_errno));
  }
  return reason.empty() ? "no ICMP socket may be opened" : reason;
}

namespace {
// The reason of the calling thread's last qPing, "" when it had a socket.
thread_local std::string t_last_reason;
}  // namespace

}  // namespace tessary::ping

extern "C" int qPing(const char* address, int count) {
  const tessary::ping::Outcome outcome = tessary::ping::Echo(address, count, {});
  tessary::ping::t_last_reason = tessary::ping::NoSocketReason(outcome);
  return outcome.result;
}

extern "C" int qPingSocketError(char* buffer, int size) {
  const std::string& reason = tessary::ping::t_last_reason;
  if (buffer == nullptr || size < 2 || reason.empty()) return 0;
  const size_t n = std::min(reason.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, reason.data(), n);
  buffer[n] = '\0';
  return 1;
}
