// Internal: the echo exchange behind qPing, with the choices that tests set.
#pragma once

namespace tessary::ping {

enum SocketKinds : unsigned { kDatagram = 1, kRaw = 2, kAnyKind = kDatagram | kRaw };

struct Options {
  unsigned kinds = kAnyKind;  // socket kinds that may be tried, datagram first
  int interval_ms = 1000;     // time between requests, and the wait after the last one
};

struct Outcome {
  int result = 0;      // a qPing result
  unsigned used = 0;   // the socket kind that was used, 0 when none could be opened
};

Outcome Echo(const char* address, int count, const Options& options);

}  // namespace tessary::ping
