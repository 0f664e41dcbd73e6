// Bursts of 1000 BOOTREQUESTs from distinct cards, written onto the client's veth in one
// network namespace and answered by a BOOTP server in the other: first Tarnwell driven as the
// wizard drives it (Poll, SavePacketBuff, SendBootpReply), then dnsmasq on the same namespaces.
// Prints for each the requests answered, the median time from the first request sent to the last
// reply seen and that time per reply, and the ratios of both.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tarnwell.h"
#include "tarnwell_burst.h"
#include "testbed.h"

namespace {

using tarnwell::bench::Burst;
using tarnwell::bench::BurstResult;
using tarnwell::testbed::Child;
using tarnwell::testbed::Link;

constexpr int kBurst = 1000;
constexpr int kRounds = 5;

struct Summary {
  int sent = 0, answered = 0;
  double median_seconds = 0;    // first request sent to last reply seen
  double median_per_reply = 0;  // that time divided by the replies of the burst
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Several bursts with fresh transaction ids; the same cards each time.
Summary measure(Burst& burst) {
  Summary summary;
  std::vector<double> times, per_reply;
  for (int round = 0; round < kRounds; ++round) {
    BurstResult r = burst.run(kBurst, 0x70000000u + round * kBurst, 2.0);
    summary.sent += r.sent;
    summary.answered += r.answered;
    times.push_back(r.seconds);
    per_reply.push_back(r.answered ? r.seconds / r.answered : 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  summary.median_seconds = median(times);
  summary.median_per_reply = median(per_reply);
  return summary;
}

// The address given to the n-th card of a burst: 10.77.1.1 onwards, inside the link's /16. The
// same card gets the same address in every burst, as the kernel's neighbour table has room for
// about a thousand fresh entries only.
std::string card_address(int n) {
  n %= kBurst;
  return "10.77." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250);
}

bool run_tarnwell(Link& link, Burst& burst, Summary* summary) {
  if (!link.enter_server() || unshare(CLONE_NEWUTS) != 0) return false;
  const char name[] = "localhost.bench";  // a name that resolves everywhere
  sethostname(name, sizeof name - 1);
  char message[TARNWELL_MESSAGE_SIZE];
  StartUp();
  int status;
  while ((status = CheckStartUp(message)) == 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (status != 0) {
    std::printf("tarnwell did not start: %s\n", message);
    link.leave();
    return false;
  }
  std::atomic<bool> stop{false};
  int answered = 0, failed = 0;
  std::thread serve([&] {
    char text[TARNWELL_MESSAGE_SIZE], hw[TARNWELL_HWADDR_TEXT_SIZE];
    while (!stop.load(std::memory_order_relaxed)) {
      if (Poll(text, hw) != 0) continue;
      uint8_t slot;
      SavePacketBuff(&slot);
      std::string address = card_address(answered + failed);
      int result = SendBootpReply(text, address.c_str(), "10.77.0.1", "255.255.0.0", slot);
      ++(result == 0 ? answered : failed);
    }
  });
  link.leave();
  *summary = measure(burst);
  stop = true;
  serve.join();
  CloseSocket(message);
  if (failed) std::printf("tarnwell: %d replies not sent\n", failed);
  return true;
}

bool run_dnsmasq(Link& link, Burst& burst, Summary* summary) {
  const std::string dir = link.dir();
  // The neighbour table is shared by all namespaces and full of the first run's cards.
  tarnwell::testbed::run(link.in_server({"/usr/sbin/ip", "neigh", "flush", "dev", link.server_if()}));
  Child dnsmasq(link.in_server({"/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null",
                                "--port=0", "--bind-interfaces", "--interface=" + link.server_if(),
                                "--dhcp-range=10.77.1.1,10.77.9.250,255.255.0.0,1h",
                                // Its fastest: no ping before an address, no logging and
                                // no lease file to write per card.
                                "--bootp-dynamic", "--no-ping", "--quiet-dhcp", "--leasefile-ro",
                                "--dhcp-lease-max=5000", "--pid-file=" + dir + "/pid",
                                "--log-facility=" + dir + "/dnsmasq.log"}),
                dir + "/dnsmasq.out");
  for (int i = 0; i < 500 && access((dir + "/pid").c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (access((dir + "/pid").c_str(), F_OK) != 0) {
    std::printf("dnsmasq did not start\n");
    return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  *summary = measure(burst);
  return true;
}

void print(const char* name, const Summary& s) {
  std::printf("%-9s %5d of %d requests answered; median burst: last reply after %.2f ms, "
              "%.2f us per reply\n",
              name, s.answered, s.sent, s.median_seconds * 1e3, s.median_per_reply * 1e6);
}

}  // namespace

int main() {
  std::string why;
  auto link = Link::create(&why);
  if (!link) {
    std::printf("SKIPPED: the BOOTP benchmark needs network namespaces: %s\n", why.c_str());
    return 0;
  }
  if (!link->enter_client()) return 1;
  Burst burst(link->client_if());
  link->leave();
  if (!burst.ready()) {
    std::printf("no packet socket on the client side\n");
    return 1;
  }
  std::printf("%d bursts of %d BOOTREQUESTs from distinct cards\n", kRounds, kBurst);
  Summary ours, theirs;
  if (!run_tarnwell(*link, burst, &ours) || !run_dnsmasq(*link, burst, &theirs)) return 1;
  print("tarnwell", ours);
  print("dnsmasq", theirs);
  if (ours.median_per_reply <= 0 || theirs.median_per_reply <= 0) {
    std::printf("no ratio: a server answered nothing\n");
    return 1;
  }
  // A server that lets the kernel drop part of a burst finishes early with fewer replies, so
  // the time per reply is the fair comparison; the time to the last reply is shown too.
  std::printf("ratio dnsmasq/tarnwell, time per reply: %.2f (above 1: tarnwell is faster)\n",
              theirs.median_per_reply / ours.median_per_reply);
  std::printf("ratio dnsmasq/tarnwell, time to the last reply: %.2f\n",
              theirs.median_seconds / ours.median_seconds);
  return ours.answered == ours.sent ? 0 : 1;
}
