// The check of a received ICMP datagram against our echo requests, on arbitrary bytes. The check
// is internal to the echo exchange, so its source is compiled into this target.
//
// Input: byte 0 picks the socket kind (even: raw, the datagram with its IP header; odd: datagram
// socket, ICMP only), bytes 1-2 the last sequence number sent, bytes 3-4 the request identifier,
// bytes 5-20 the request's cookie; the rest is the datagram as it came from the network.
#include <cstdlib>
#include <cstring>

#include "echo.cpp"

namespace ping = tessary::ping;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kLead = 5 + ping::kCookieSize;
  if (size < kLead) return 0;
  ping::Socket socket;
  socket.kind = (data[0] & 1) ? ping::kDatagram : ping::kRaw;
  const uint16_t last_seq = static_cast<uint16_t>(data[1] << 8 | data[2]);
  ping::Request request;
  request.id = static_cast<uint16_t>(data[3] << 8 | data[4]);
  std::memcpy(request.cookie, data + 5, ping::kCookieSize);
  // The datagram ends where the input ends, so a read past it meets the sanitizer.
  const uint8_t* datagram = data + kLead;
  const size_t n = size - kLead;

  if (!ping::IsOurReply(socket, datagram, n, request, last_seq)) return 0;
  // Accepted: the IP header length the datagram states fits in it, and behind it stands a whole
  // echo reply to one of our requests, carrying our cookie.
  size_t header = 0;
  if (socket.kind == ping::kRaw) {
    header = static_cast<size_t>(datagram[0] & 0x0F) * 4;
    if (header < 20 || header > n) std::abort();
  }
  const uint8_t* icmp = datagram + header;
  if (n - header < 8 + ping::kCookieSize) std::abort();
  if (icmp[0] != 0 || icmp[1] != 0) std::abort();
  const unsigned seq = static_cast<unsigned>(icmp[6] << 8 | icmp[7]);
  if (seq < 1 || seq > last_seq) std::abort();
  if (socket.kind == ping::kRaw && (icmp[4] << 8 | icmp[5]) != request.id) std::abort();
  if (std::memcmp(icmp + 8, request.cookie, ping::kCookieSize) != 0) std::abort();
  return 0;
}
