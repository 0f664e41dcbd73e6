#include "tessary/ping.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "echo.h"

namespace ping = tessary::ping;

namespace {

TEST(Ping, MalformedAddressesNeverAnswer) {
  const char* const texts[] = {"",           "1.2.3",       "1.2.3.4.5",  "256.1.1.1",  "1.2.3.0256",
                               "a.b.c.d",    " 127.0.0.1",  "127.0.0.1 ", "localhost",  "127.1",
                               "0x7f.0.0.1", "127..0.1",    "1.2.3.",     ".1.2.3",     "::1",
                               "127.0.0.1/8", "-1.0.0.1",   "127.0.0.1\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(qPing(text, 1), kPingBadAddress);
  }
  EXPECT_EQ(qPing(nullptr, 1), kPingBadAddress);
}

TEST(Ping, LoopbackAnswers) {
  const int result = qPing("127.0.0.1", 1);
  if (result == kPingNoSocket) {
    if (std::getenv("CI") != nullptr) FAIL() << "no ICMP socket may be opened in CI";
    GTEST_SKIP() << "SKIPPED: this user may open no ICMP socket";
  }
  EXPECT_EQ(result, kPingAnswered);
  // Leading zeros are decimal, as the wizard's address check lets them through.
  EXPECT_EQ(qPing("127.000.000.001", 1), kPingAnswered);
  EXPECT_EQ(qPing("127.0.0.00001", 1), kPingAnswered);
  // A count below 1 still sends one request.
  EXPECT_EQ(qPing("127.0.0.1", 0), kPingAnswered);
}

// A network namespace of this test's own: loopback up and a veth pair, one end holding 10.77.0.1/24
// and the other no address, so that 10.77.0.2 is routed but nobody answers there.
class PingInNamespace : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      if (std::getenv("CI") != nullptr) FAIL() << "namespace tests cannot run in CI without root";
      GTEST_SKIP() << "SKIPPED: creating network namespaces needs root";
    }
    name_ = "tessary-ping-" + std::to_string(getpid());
    ASSERT_TRUE(Run("ip netns add " + name_));
    created_ = true;
    for (const char* step : {"link set lo up", "link add tp0 type veth peer name tp1",
                             "addr add 10.77.0.1/24 dev tp0", "link set tp0 up", "link set tp1 up"}) {
      ASSERT_TRUE(Run("ip -n " + name_ + " " + step));
    }
  }
  void TearDown() override {
    if (created_) std::system(("ip netns del " + name_ + " 2>/dev/null").c_str());
  }

  static bool Run(const std::string& command) {
    const bool ok = std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    EXPECT_TRUE(ok) << command;
    return ok;
  }

  // Runs `body` in a child process inside the namespace, after setting the group range that may
  // open ICMP datagram sockets there; returns its exit status.
  int InNamespace(const char* group_range, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
      const int fd = open(("/run/netns/" + name_).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) _exit(100);
      const int range = open("/proc/sys/net/ipv4/ping_group_range", O_WRONLY | O_CLOEXEC);
      if (range < 0 || write(range, group_range, strlen(group_range)) < 0) _exit(101);
      close(range);
      _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
  }

  std::string name_;
  bool created_ = false;
};

constexpr char kAllGroups[] = "0 2147483647";
constexpr char kNoGroup[] = "1 0";

// Exit status: the ping result times ten plus the socket kind used.
int EchoStatus(const char* address, int count, ping::Options options) {
  const ping::Outcome outcome = ping::Echo(address, count, options);
  return outcome.result * 10 + static_cast<int>(outcome.used);
}

TEST_F(PingInNamespace, EachSocketKindHearsLoopbackAndTimesOutOnASilentAddress) {
  struct Case {
    const char* what;
    const char* groups;
    unsigned kinds;
    const char* address;
    int status;
  };
  const Case cases[] = {
      {"datagram socket, loopback", kAllGroups, ping::kAnyKind, "127.0.0.1", 0 * 10 + ping::kDatagram},
      {"raw socket, loopback", kAllGroups, ping::kRaw, "127.0.0.1", 0 * 10 + ping::kRaw},
      {"raw when datagram refused", kNoGroup, ping::kAnyKind, "127.0.0.1", 0 * 10 + ping::kRaw},
      {"local address on the veth", kAllGroups, ping::kAnyKind, "10.77.0.1", 0 * 10 + ping::kDatagram},
      {"datagram socket, silent", kAllGroups, ping::kAnyKind, "10.77.0.2", 1 * 10 + ping::kDatagram},
      {"raw socket, silent", kAllGroups, ping::kRaw, "10.77.0.2", 1 * 10 + ping::kRaw},
      {"no route", kAllGroups, ping::kAnyKind, "192.0.2.1", 1 * 10 + ping::kDatagram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ping::Options options{.kinds = c.kinds, .interval_ms = 200};
    EXPECT_EQ(InNamespace(c.groups, [&] { return EchoStatus(c.address, 3, options); }), c.status);
  }
}

TEST_F(PingInNamespace, SilentAddressGivesNoAnswerThroughTheExport) {
  EXPECT_EQ(InNamespace(kAllGroups, [] { return qPing("10.77.0.2", 1); }), kPingNoAnswer);
}

// Without CAP_NET_RAW and outside the datagram group range there is no way to ping: a clear
// result at once, and a reason that names both the setting and the capability. A later ping that
// has a socket clears the reason.
TEST_F(PingInNamespace, NeitherSocketAllowedFailsClearlyAndSaysWhy) {
  constexpr char kReason[] =
      "the user's group is outside net.ipv4.ping_group_range and the program lacks the CAP_NET_RAW capability";
  const int status = InNamespace(kNoGroup, [&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return 102;
    const __user_cap_data_struct all[2] = {data[0], data[1]};
    data[0].effective &= ~(1U << CAP_NET_RAW);
    if (syscall(SYS_capset, &header, data) != 0) return 103;
    if (qPing("127.0.0.1", 1) != kPingNoSocket) return 1;
    char reason[200];
    std::memset(reason, 'x', sizeof reason);
    if (qPingSocketError(reason, sizeof reason) != 1 || std::string(reason) != kReason) return 2;
    // A small buffer keeps the start of the text, terminated.
    char small[8];
    if (qPingSocketError(small, sizeof small) != 1 || std::string(small) != "the use") return 3;
    if (qPingSocketError(nullptr, 80) != 0 || qPingSocketError(small, 1) != 0) return 4;
    // The capability back: the raw socket pings, and the reason is gone.
    header = {_LINUX_CAPABILITY_VERSION_3, 0};
    if (syscall(SYS_capset, &header, all) != 0) return 104;
    if (qPing("127.0.0.1", 1) != kPingAnswered) return 5;
    std::memcpy(small, "kept", 5);
    if (qPingSocketError(small, sizeof small) != 0 || std::string(small) != "kept") return 6;
    return 0;
  });
  EXPECT_EQ(status, 0) << "1: not kPingNoSocket; 2: wrong reason; 3: small buffer; 4: no room; "
                          "5: no answer with the capability; 6: reason kept after a good ping";
}

}  // namespace
