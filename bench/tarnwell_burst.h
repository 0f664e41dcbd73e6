// A burst of BOOTREQUESTs written straight onto the client's veth from a packet socket, and the
// replies counted on the same socket: no interpreter between the wire and the clock.
#pragma once

#include <string>

namespace tarnwell::bench {

struct BurstResult {
  int sent = 0;
  int answered = 0;       // distinct requests that got a reply
  double seconds = 0;     // first request sent to last new reply seen
  double send_seconds = 0;
};

class Burst {
 public:
  // Opens the packet socket on interface, in the calling thread's network namespace.
  explicit Burst(const std::string& interface);
  ~Burst();
  bool ready() const { return fd_ >= 0; }
  // Broadcasts `count` requests from distinct cards (02:5a:3c:..) with xids from first_xid,
  // then waits up to wait_seconds for the replies.
  BurstResult run(int count, unsigned first_xid, double wait_seconds);

 private:
  int fd_ = -1;
  int interface_ = 0;
  unsigned char mac_[6] = {};
};

}  // namespace tarnwell::bench
