// Ping: ICMP echo to one IPv4 address, to learn whether something answers there.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Results of qPing.
enum {
  kPingAnswered = 0,
  kPingNoAnswer = 1,     // no echo reply within the time-out, or no route to the address
  kPingBadAddress = 2,   // the text is not four decimal parts 0 to 255 joined by dots (null included)
  kPingNoSocket = 3,     // the system allows neither an ICMP datagram socket nor a raw socket
};

// Sends up to `count` echo requests to `address` (a dotted-quad text such as "10.0.0.5"; leading
// zeros are read as decimal, names are not looked up), one a second, and returns 0 as soon as an echo reply from that address arrives.
// When none has arrived one second after the last request it returns kPingNoAnswer, so the call
// takes at most `count` seconds. A count below 1 counts as 1, above 100 as 100. Uses an ICMP
// datagram socket where the system allows it, else a raw socket. The caller owns `address`.
int qPing(const char* address, int count);

// Why the calling thread's last qPing could open no socket (its result was kPingNoSocket), in words
// a person can act on, for example "the user's group is outside net.ipv4.ping_group_range and the
// program lacks the CAP_NET_RAW capability". Copies the text into `buffer` of `size` bytes, cut to
// fit and terminated, and returns 1; returns 0, leaving the buffer as it was, when that qPing had a
// socket, when there was none yet, or when there is no room (null buffer, size below 2). The caller
// owns the buffer.
int qPingSocketError(char* buffer, int size);

#ifdef __cplusplus
}
#endif
