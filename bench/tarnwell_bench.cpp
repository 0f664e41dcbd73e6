// A burst of BOOTREQUESTs from distinct cards, sent by the scapy client in one network namespace
// to a BOOTP server in the other: first Tarnwell driven as the wizard drives it (Poll,
// SavePacketBuff, SendBootpReply), then dnsmasq on the same namespaces. Prints both times, from
// the first request sent to the last reply received, and their ratio.
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tarnwell.h"
#include "testbed.h"

namespace {

using tarnwell::testbed::Child;
using tarnwell::testbed::Link;

constexpr int kBurst = 1000;

struct Result {
  int replies = -1;
  double seconds = 0, send_seconds = 0;
};

double number(const std::string& line, const std::string& key) {
  std::size_t at = line.find("\"" + key + "\": ");
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size() + 4);
}

Result run_client(const Link& link, const std::string& name) {
  Child client(tarnwell::testbed::client_command(
                   link, {"--burst", std::to_string(kBurst), "--expect", std::to_string(kBurst),
                          "--timeout", "30"}),
               link.dir() + "/" + name + ".json");
  Result result;
  if (client.wait() != 0) return result;
  std::string out = client.output();
  result.replies = static_cast<int>(number(out, "replies"));
  result.seconds = number(out, "seconds");
  result.send_seconds = number(out, "send_seconds");
  return result;
}

// The address given to the n-th card: 10.77.1.1 onwards, inside the link's /16.
std::string card_address(int n) {
  return "10.77." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250);
}

Result run_tarnwell(Link& link) {
  if (!link.enter_server() || unshare(CLONE_NEWUTS) != 0) return {};
  const char name[] = "localhost.bench";  // a name that resolves everywhere
  sethostname(name, sizeof name - 1);
  char message[TARNWELL_MESSAGE_SIZE];
  StartUp();
  int status;
  while ((status = CheckStartUp(message)) == 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (status != 0) {
    std::printf("tarnwell did not start: %s\n", message);
    return {};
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
      (SendBootpReply(text, address.c_str(), "10.77.0.1", "255.255.0.0", slot) == 0 ? answered
                                                                                   : failed)++;
    }
  });
  link.leave();
  Result result = run_client(link, "tarnwell");
  stop = true;
  serve.join();
  CloseSocket(message);
  if (failed) std::printf("tarnwell: %d replies not sent\n", failed);
  return result;
}

Result run_dnsmasq(Link& link) {
  const std::string dir = link.dir();
  // The neighbour table is shared by all namespaces and full of the first run's cards.
  tarnwell::testbed::run(link.in_server({"/usr/sbin/ip", "neigh", "flush", "dev", link.server_if()}));
  Child dnsmasq(link.in_server({"/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null",
                                "--port=0", "--bind-interfaces", "--interface=" + link.server_if(),
                                "--dhcp-range=10.77.1.1,10.77.9.250,255.255.0.0,1h",
                                "--bootp-dynamic", "--no-ping", "--dhcp-lease-max=5000",
                                "--dhcp-leasefile=" + dir + "/leases", "--pid-file=" + dir + "/pid",
                                "--log-facility=" + dir + "/dnsmasq.log"}),
                dir + "/dnsmasq.out");
  for (int i = 0; i < 500 && access((dir + "/pid").c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return run_client(link, "dnsmasq");
}

void print(const char* name, const Result& r) {
  std::printf("%-9s %4d of %d requests answered in %.3f s (sending took %.3f s)\n", name,
              r.replies, kBurst, r.seconds, r.send_seconds);
}

}  // namespace

int main() {
  std::string why;
  auto link = Link::create(&why);
  if (!link) {
    std::printf("SKIPPED: the BOOTP benchmark needs network namespaces: %s\n", why.c_str());
    return 0;
  }
  Result ours = run_tarnwell(*link);
  Result theirs = run_dnsmasq(*link);
  print("tarnwell", ours);
  print("dnsmasq", theirs);
  if (ours.replies <= 0 || theirs.replies <= 0) {
    std::printf("no ratio: a server answered nothing\n");
    return 1;
  }
  // Each time runs from the first request sent to the last reply seen.
  std::printf("ratio dnsmasq/tarnwell time: %.2f (above 1: tarnwell is faster)\n",
              theirs.seconds / ours.seconds);
  return ours.replies == kBurst ? 0 : 1;
}
