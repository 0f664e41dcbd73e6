// Internal: the echo exchange behind qPing, with the choices that tests set.
#pragma once

#include <string>

namespace tessary::ping {

enum SocketKinds : unsigned { kDatagram = 1, kRaw = 2, kAnyKind = kDatagram | kRaw };

struct Options {
  unsigned kinds = kAnyKind;  // socket kinds that may be tried, datagram first
  int interval_ms = 1000;     // time between requests, and the wait after the last one
};

struct Outcome {
  int result = 0;      // a qPing result
  unsigned used = 0;   // the socket kind that was used, 0 when none could be opened
  int datagram_errno = 0;  // why each kind that was tried could not be opened, else 0
  int raw_errno = 0;
};

// Why no socket could be opened, in words a person can act on; "" when one was.
std::string NoSocketReason(const Outcome& outcome);

Outcome Echo(const char* address, int count, const Options& options);

}  // namespace tessary::ping
