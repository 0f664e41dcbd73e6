// Bursts of 100, 1000 and 5000 BOOTREQUESTs from distinct cards, written onto the client's veth in
// one network namespace and answered by a BOOTP server in the other: first Tarnwell driven as the
// wizard drives it (Poll, SavePacketBuff, SendBootpReply), then dnsmasq on the same namespaces with
// the same receive buffer (a preloaded library gives its socket the room Tarnwell asks for). For
// each server and size it prints the requests answered and lost, the requests its socket kept and
// the kernel dropped (the server namespace's UDP counters), and the median time from the first
// request to the last reply, in all and per reply. The ratio of the rates is printed only where
// both servers answered at least 99 %. The goal: ahead of dnsmasq at every burst size, none lost.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

constexpr int kSizes[] = {100, 1000, 5000};
constexpr int kRounds = 5;
constexpr double kWaitSeconds = 2.0;
// Addresses repeat every kAddressCycle cards: a card without an address is answered through a
// neighbour entry made for it, and the kernel's neighbour table holds 1024 entries by default.
constexpr int kAddressCycle = 1000;
constexpr int kReceiveBufferBytes = 4 << 20;  // what Tarnwell asks for its socket
constexpr double kRatioNeedsShare = 0.99;

// The server namespace's UDP counters: datagrams handed to a socket and datagrams dropped.
struct Udp {
  long long kept = 0, dropped = 0;
};

struct Summary {
  int sent = 0, answered = 0;
  long long kept = 0, dropped = 0;
  double median_seconds = 0;    // first request sent to last reply seen
  double median_per_reply = 0;  // that time divided by the replies of the burst
  double share() const { return sent > 0 ? static_cast<double>(answered) / sent : 0; }
};

struct Server {
  const char* name;
  std::string receive_buffer;  // as the kernel reports it for the socket on port 67
  Summary by_size[std::size(kSizes)];
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The address of card n: 10.77.1.1 onwards inside the link's /16; with `cycle`, repeating every
// `cycle` cards.
std::string card_address(int n, int cycle = 0) {
  if (cycle > 0) n %= cycle;
  return "10.77." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250);
}

// The card number the burst put into the last three bytes of a hardware address "02-5A-3C-XX-YY-ZZ".
int card_number(const char* hardware_address) {
  int n = 0;
  for (int at : {9, 12, 15}) n = n << 8 | static_cast<int>(std::strtoul(hardware_address + at, nullptr, 16));
  return n;
}

class Bench {
 public:
  Bench(Link& link, Burst& burst) : link_(link), burst_(burst) {}

  // kRounds bursts of `size` cards with fresh transaction ids; the same cards each time.
  void measure(int size, Summary* summary) {
    std::vector<double> times, per_reply;
    for (int round = 0; round < kRounds; ++round) {
      const Udp before = udp();
      const BurstResult r = burst_.run(size, next_xid_, kWaitSeconds);
      next_xid_ += size;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // late replies, counters
      const Udp after = udp();
      summary->sent += r.sent;
      summary->answered += r.answered;
      summary->kept += after.kept - before.kept;
      summary->dropped += after.dropped - before.dropped;
      times.push_back(r.seconds);
      per_reply.push_back(r.answered ? r.seconds / r.answered : 0);
    }
    summary->median_seconds = median(times);
    summary->median_per_reply = median(per_reply);
  }

  // The receive buffer of the socket on port 67 in the server namespace, as `ss` shows it.
  std::string receive_buffer() {
    const std::string out = link_.dir() + "/ss.out";
    Child ss(link_.in_server({"/usr/bin/ss", "-u", "-a", "-m", "-n", "sport", "=", ":67"}), out);
    ss.wait();
    const std::string text = ss.output();
    const std::size_t at = text.find(",rb");
    if (at == std::string::npos) return "unknown";
    return std::to_string(std::atoll(text.c_str() + at + 3)) + " bytes";
  }

 private:
  Udp udp() {
    Udp counters;
    if (!link_.enter_server()) return counters;
    std::ifstream snmp("/proc/thread-self/net/snmp");
    std::string names, values;
    while (std::getline(snmp, names) && std::getline(snmp, values)) {
      if (names.rfind("Udp: ", 0) != 0) continue;
      std::istringstream n(names), v(values);
      std::string name, value;
      while (n >> name && v >> value) {
        if (name == "InDatagrams") counters.kept = std::atoll(value.c_str());
        if (name == "InErrors") counters.dropped = std::atoll(value.c_str());
      }
    }
    link_.leave();
    return counters;
  }

  Link& link_;
  Burst& burst_;
  unsigned next_xid_ = 0x70000000u;
};

bool run_tarnwell(Link& link, Bench& bench, Server* server) {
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
  int failed = 0;
  std::thread serve([&] {
    char text[TARNWELL_MESSAGE_SIZE], hw[TARNWELL_HWADDR_TEXT_SIZE];
    while (!stop.load(std::memory_order_relaxed)) {
      if (Poll(text, hw) != 0) continue;
      uint8_t slot;
      SavePacketBuff(&slot);
      const std::string address = card_address(card_number(hw), kAddressCycle);
      if (SendBootpReply(text, address.c_str(), "10.77.0.1", "255.255.0.0", slot) != 0) ++failed;
    }
  });
  link.leave();
  server->receive_buffer = bench.receive_buffer();
  for (std::size_t s = 0; s < std::size(kSizes); ++s) bench.measure(kSizes[s], &server->by_size[s]);
  stop = true;
  serve.join();
  CloseSocket(message);
  if (failed) std::printf("tarnwell: %d replies not sent\n", failed);
  return true;
}

// The host's neighbour table raised to `entries` while the object lives, when it holds fewer. The
// table is the kernel's, one for all namespaces; a larger one only gives room.
class NeighbourRoom {
 public:
  explicit NeighbourRoom(int entries) {
    std::ifstream(kPath) >> old_;
    if (old_ > 0 && old_ < entries && std::ofstream(kPath) << entries) raised_ = entries;
  }
  ~NeighbourRoom() {
    if (raised_ > 0) std::ofstream(kPath) << old_;
  }
  int old_entries() const { return old_; }
  int raised() const { return raised_; }

 private:
  static constexpr char kPath[] = "/proc/sys/net/ipv4/neigh/default/gc_thresh3";
  int old_ = 0, raised_ = 0;
};

// dnsmasq at its fastest: no ping before an address, no logging, no lease file written per card,
// addresses handed out from a range (a hosts file naming every card made it several times slower),
// and a fresh start for each size, so that it never holds more leases than the cards it serves.
// It will not give one address to two cards, so for bursts past a thousand cards the neighbour
// table gets room while it runs.
bool run_dnsmasq(Link& link, Bench& bench, Server* server, std::string* note) {
  const std::string dir = link.dir();
  const auto flush = [&] {
    tarnwell::testbed::run(link.in_server({"/usr/sbin/ip", "neigh", "flush", "dev", link.server_if()}));
  };
  for (std::size_t s = 0; s < std::size(kSizes); ++s) {
    const int cards = kSizes[s];
    flush();  // the cards of the run before
    NeighbourRoom room(cards + 1024);
    if (room.old_entries() < cards + 1024)
      *note = "dnsmasq gives each card an address of its own: for its bursts of " + std::to_string(cards) +
              "\nthe host's neighbour table " +
              (room.raised() > 0 ? "was raised from " + std::to_string(room.old_entries()) + " to " +
                                       std::to_string(room.raised()) + " entries."
                                 : "could not be raised from " + std::to_string(room.old_entries()) + ".");
    std::remove((dir + "/pid").c_str());
    bool started = false;
    {
      Child dnsmasq(link.in_server({"/usr/bin/env", std::string("LD_PRELOAD=") + TESSARY_RCVBUF_PRELOAD,
                                    "TESSARY_BENCH_RCVBUF=" + std::to_string(kReceiveBufferBytes),
                                    "/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null",
                                    "--port=0", "--bind-interfaces", "--interface=" + link.server_if(),
                                    "--dhcp-range=10.77.1.1,10.77.40.250,255.255.0.0,infinite",
                                    "--bootp-dynamic", "--no-ping", "--quiet-dhcp", "--leasefile-ro",
                                    "--dhcp-lease-max=" + std::to_string(2 * cards),
                                    "--pid-file=" + dir + "/pid", "--log-facility=" + dir + "/dnsmasq.log"}),
                    dir + "/dnsmasq.out");
      for (int i = 0; i < 500 && access((dir + "/pid").c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      started = access((dir + "/pid").c_str(), F_OK) == 0;
      if (started) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (s == 0) server->receive_buffer = bench.receive_buffer();
        bench.measure(cards, &server->by_size[s]);
      }
    }
    flush();  // before the table shrinks back
    if (!started) {
      std::printf("dnsmasq did not start\n");
      return false;
    }
  }
  return true;
}

// What print_size makes of one burst size against the goal.
enum class Goal { kMet, kMissed, kUnjudged };

Goal print_size(int size, const Server& a, const Server& b, std::size_t s) {
  for (const Server* server : {&a, &b}) {
    const Summary& m = server->by_size[s];
    std::printf("%6d  %-9s %6d of %-6d %6d %8lld %8lld %10.2f ms %8.2f us\n", size, server->name,
                m.answered, m.sent, m.sent - m.answered, m.kept, m.dropped, m.median_seconds * 1e3,
                m.median_per_reply * 1e6);
  }
  const Summary &ours = a.by_size[s], &theirs = b.by_size[s];
  const int lost = ours.sent - ours.answered;
  std::printf("%6d  ", size);
  if (ours.share() < kRatioNeedsShare || theirs.share() < kRatioNeedsShare || ours.median_per_reply <= 0) {
    // Without a ratio only a loss of tarnwell's decides the goal.
    const Goal goal = lost > 0 ? Goal::kMissed : Goal::kUnjudged;
    std::printf("no ratio: tarnwell answered %.1f %%, dnsmasq %.1f %% (a ratio needs %.0f %% of both)"
                "  (goal: %s)\n",
                ours.share() * 100, theirs.share() * 100, kRatioNeedsShare * 100,
                goal == Goal::kMissed ? "MISSED" : "not judged");
    return goal;
  }
  const double ratio = theirs.median_per_reply / ours.median_per_reply;
  const Goal goal = ratio > 1.0 && lost == 0 ? Goal::kMet : Goal::kMissed;
  std::printf("tarnwell's rate / dnsmasq's: %.2f, tarnwell lost %d  (goal: above 1, 0 lost: %s)\n", ratio,
              lost, goal == Goal::kMet ? "met" : "MISSED");
  return goal;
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
  Bench bench(*link, burst);
  Server ours{"tarnwell", {}, {}}, theirs{"dnsmasq", {}, {}};
  std::string note;
  if (!run_tarnwell(*link, bench, &ours) || !run_dnsmasq(*link, bench, &theirs, &note)) return 1;

  std::printf("BOOTP: %d bursts of each size from distinct cards. Tarnwell's addresses repeat every %d\n"
              "cards (the kernel's neighbour table holds 1024 entries by default).\n",
              kRounds, kAddressCycle);
  if (!note.empty()) std::printf("%s\n", note.c_str());
  std::printf("Receive buffer asked: %d bytes; the kernel gave tarnwell %s, dnsmasq %s.\n",
              kReceiveBufferBytes, ours.receive_buffer.c_str(), theirs.receive_buffer.c_str());
  std::printf("%6s  %-9s %16s %6s %8s %8s %13s %11s\n", "burst", "server", "answered", "lost", "kept",
              "dropped", "last reply", "per reply");
  Goal overall = Goal::kMet;
  for (std::size_t s = 0; s < std::size(kSizes); ++s) {
    const Goal goal = print_size(kSizes[s], ours, theirs, s);
    if (goal == Goal::kMissed || (goal == Goal::kUnjudged && overall == Goal::kMet)) overall = goal;
  }
  std::printf("Goal: ahead of dnsmasq at every burst size, none lost: %s\n",
              overall == Goal::kMet      ? "met"
              : overall == Goal::kMissed ? "MISSED"
                                         : "not judged (a size has no ratio)");
  return 0;
}
