// The server on loopback, with the host's name, address and the service ports supplied by the
// test: start-up and its messages, polling, the slots, relayed replies and closing. Replies
// straight to a client need an ARP entry and run in netns_test.
#include "server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "request.h"

namespace tarnwell {
namespace {

// What the hooks answer; each test sets what it needs.
struct HostSetting {
  // The full name the host_name hook returns; start-up uses it only up to the first dot.
  const char* name = "tarnhost.example.com";
  bool name_readable = true;
  bool address_known = true;
  // Written by the worker during start-up and read by the test once start() has seen start-up end.
  std::string asked;                 // the name the lookup was asked for
  // Atomic because the test thread clears it while the start-up worker spins on it inside
  // host_address.
  std::atomic<bool> hold{false};     // keeps the lookup (and so the worker) waiting
  // Zero means the service_port hook falls back to the value the server passes in.
  std::uint16_t server_port = 0;
  std::uint16_t client_port = 0;
} host;

// Starts from system_hooks and swaps three hooks for versions that read the global host, so each
// test steers start-up through that one object. The lambdas capture nothing and reach host
// directly.
Hooks test_hooks() {
  Hooks hooks = system_hooks();
  hooks.host_name = [](char* buf, std::size_t cap) {
    // An unreadable name makes the hook fail before copying anything, which start-up reports as
    // "Can not find Host name.".
    if (!host.name_readable) return false;
    copy_text(buf, cap, host.name);
    return true;
  };
  hooks.host_address = [](const char* name, std::uint32_t* address) {
    while (host.hold.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.asked = name;
    *address = ip("127.0.0.1");
    return host.address_known;
  };
  // Only the two BOOTP service names are redirected, and only once SetUp has set a port for them.
  hooks.service_port = [](const char* service, std::uint16_t fallback) -> std::uint16_t {
    if (std::strcmp(service, "bootps") == 0 && host.server_port) return host.server_port;
    if (std::strcmp(service, "bootpc") == 0 && host.client_port) return host.client_port;
    return fallback;
  };
  return hooks;
}

// A UDP socket on a loopback address; port 0 picks a free one.
struct Udp {
  // The socket is made in the member initializer, before the constructor body binds it.
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  std::uint16_t port = 0;
  explicit Udp(const char* address = "127.0.0.1", std::uint16_t at = 0, bool reuse = false) {
    int on = 1;
    // SO_REUSEADDR has to be set before bind, and the server's later bind on the same port
    // succeeds only when the holder set it.
    if (reuse) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = ip(address);
    a.sin_port = htons(at);
    // bound records whether bind succeeded, and tests check it before relying on the port.
    bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    socklen_t len = sizeof a;
    // getsockname reads back the port the kernel chose when at is 0.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Udp() { close(fd); }
  // The destination is always loopback. A failed ASSERT_EQ here returns from this helper only, and
  // gtest still marks the calling test as failed.
  void send(const std::uint8_t* data, std::size_t len, std::uint16_t to) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = ip("127.0.0.1");
    a.sin_port = htons(to);
    ASSERT_EQ(sendto(fd, data, len, 0, reinterpret_cast<sockaddr*>(&a), sizeof a), ssize_t(len));
  }
  // One datagram within wait_ms, or an empty vector.
  std::vector<std::uint8_t> take(int wait_ms = 2000) const {
    pollfd p{fd, POLLIN, 0};
    // Anything but exactly one ready descriptor, whether a timeout or an error, yields the empty
    // vector.
    if (::poll(&p, 1, wait_ms) != 1) return {};
    std::vector<std::uint8_t> buf(4096);
    // 4096 bytes holds every reply these tests expect, and a failed recv also leaves the vector
    // empty.
    ssize_t n = recv(fd, buf.data(), buf.size(), 0);
    buf.resize(n > 0 ? n : 0);
    return buf;
  }
  bool bound = false;
};

// Binds a throwaway socket to port 0 and returns the port picked. The socket closes when the
// temporary is destroyed, so the port is free again for the server or a test socket.
std::uint16_t free_port() { return Udp().port; }

class ServerTest : public ::testing::Test {
 protected:
  // host is global and outlives each test, so every field is reset here, and fresh ports keep one
  // test's sockets from meeting another's.
  void SetUp() override {
    host.name = "tarnhost.example.com";
    host.name_readable = host.address_known = true;
    host.hold = false;
    host.asked.clear();
    host.server_port = free_port();
    host.client_port = free_port();
    server = std::make_unique<Server>(test_hooks());
  }

  // Starts the worker and spins until check_start_up leaves kStarting, returning kReady or kFailed
  // with message set by that last check. A start_up that returns -1 because a worker already runs
  // is ignored, which the starting test relies on when it calls start() after releasing hold.
  int start() {
    server->start_up();
    int status;
    while ((status = server->check_start_up(message)) == kStarting)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return status;
  }

  // Polls until the datagrams sent have been taken (loopback delivery is immediate, but a
  // request is only counted once Poll sees it).
  int poll_once() { return server->poll(message, hwtext); }

  std::unique_ptr<Server> server;
  char message[kMessageSize] = {};
  // One byte more than the text size, so a '#' left there can show whether poll wrote past the
  // text.
  char hwtext[kHardwareTextSize + 1] = {};
  std::uint8_t slot = 99;
};

// The lookup gets "tarnhost", the part of "tarnhost.example.com" before the first dot, and the
// ports come from the hooks rather than the system's service entries.
TEST_F(ServerTest, StartsAndCutsTheHostNameAtItsFirstDot) {
  ASSERT_EQ(start(), kReady) << message;
  EXPECT_STREQ(message, "");
  EXPECT_EQ(host.asked, "tarnhost");
  EXPECT_STREQ(server->host_name(), "tarnhost");
  EXPECT_EQ(server->server_port(), host.server_port);
  EXPECT_EQ(server->client_port(), host.client_port);
}

// Each case builds a new Server so start-up runs again with the changed host settings. A part
// before the first dot of 32 characters fails as if the name were unreadable, while 31 fits, and a
// name without dots is used whole.
TEST_F(ServerTest, ReportsEachStartUpFailure) {
  struct Case {
    const char* name;
    bool readable, known;
    int status;
    const char* message;
  } cases[] = {
      {"tarnhost", false, true, kFailed, "Can not find Host name."},
      {"nohost.example.com", true, false, kFailed, "Can not get the Host (nohost) IP address."},
      {"nodots", true, false, kFailed, "Can not get the Host (nodots) IP address."},
      // The short name has 31 characters of room.
      {"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh.lan", true, true, kFailed, "Can not find Host name."},
      {"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh.lan", true, true, kReady, ""},
  };
  for (const Case& c : cases) {
    host.name = c.name;
    host.name_readable = c.readable;
    host.address_known = c.known;
    server = std::make_unique<Server>(test_hooks());
    EXPECT_EQ(start(), c.status) << c.name;
    EXPECT_STREQ(message, c.message);
  }
}

// With hold set, the worker stays inside host_address, so start-up is still running for the checks
// below.
TEST_F(ServerTest, ShowsStartingWithAnEmptyMessageWhileTheWorkerRuns) {
  host.hold = true;
  EXPECT_GT(server->start_up(), 0);
  std::strcpy(message, "stale");
  // While start-up runs, check_start_up clears the message rather than leaving old text in it.
  EXPECT_EQ(server->check_start_up(message), kStarting);
  EXPECT_STREQ(message, "");
  EXPECT_EQ(server->start_up(), -1) << "a second start must not start a second worker";
  EXPECT_EQ(server->close_socket(message), 1) << "the worker still owns the socket";
  EXPECT_STREQ(message, "Can not Close the open Socket.");
  // Releasing hold lets the worker finish, and start() then sees kReady.
  host.hold = false;
  EXPECT_EQ(start(), kReady);
  EXPECT_EQ(server->close_socket(message), 0);
}

// With start_thread failing, start_up returns -1 at once and the first check already reports the
// failure.
TEST_F(ServerTest, FailsWithAMessageWhenNoThreadCanStart) {
  Hooks hooks = test_hooks();
  hooks.start_thread = [](std::thread&, std::function<void()>) { return false; };
  server = std::make_unique<Server>(hooks);
  EXPECT_EQ(server->start_up(), -1);
  EXPECT_EQ(server->check_start_up(message), kFailed);
  EXPECT_STREQ(message, "Can not start the BOOTP server thread.");
}

// The first holder binds the server port on all addresses without SO_REUSEADDR, so the server's
// bind fails. The block ends that holder before a second one with SO_REUSEADDR is made, and a
// fresh server then starts.
TEST_F(ServerTest, BindsATakenPortOnlyWhenItsHolderAllowsReuse) {
  {
    Udp holder("0.0.0.0", host.server_port, /*reuse=*/false);
    ASSERT_TRUE(holder.bound);
    EXPECT_EQ(start(), kFailed);
    EXPECT_STREQ(message, "Can not Bind the socket to the BOOTP server port.");
  }
  Udp holder("0.0.0.0", host.server_port, /*reuse=*/true);
  ASSERT_TRUE(holder.bound);
  server = std::make_unique<Server>(test_hooks());
  EXPECT_EQ(start(), kReady) << message;
}

// Five datagrams queue before the first poll: 299 bytes, a reply op, 1600 bytes, then two requests
// whose hardware addresses end 01 and 02. The first poll yields 01 and the second 02, so the
// 1600-byte datagram, which also ends 01, was never returned, or the second poll would show 01
// again. The third poll finds nothing and returns 3.
TEST_F(ServerTest, PollDrainsShortDatagramsAndRepliesUntilARequest) {
  ASSERT_EQ(start(), kReady);
  Udp client;
  Request short_one(299), reply_one(300), first(300), second(548), oversized(1600);
  reply_one.bytes[offset::op] = kBootReply;
  second.bytes[offset::chaddr + 5] = 0x02;
  client.send(short_one.data(), short_one.length, host.server_port);
  client.send(reply_one.data(), reply_one.length, host.server_port);
  std::vector<std::uint8_t> big(oversized.bytes.begin(), oversized.bytes.end());
  big.resize(1600, 0);
  client.send(big.data(), big.size(), host.server_port);
  client.send(first.data(), first.length, host.server_port);
  client.send(second.data(), second.length, host.server_port);

  std::strcpy(message, "untouched");
  ASSERT_EQ(poll_once(), 0);
  EXPECT_STREQ(hwtext, "02-5A-3C-00-AB-01");
  // A poll that finds a request leaves message as it was.
  EXPECT_STREQ(message, "untouched");
  ASSERT_EQ(poll_once(), 0);
  EXPECT_STREQ(hwtext, "02-5A-3C-00-AB-02");
  EXPECT_EQ(poll_once(), 3);
  EXPECT_STREQ(message, "Timed out, no Bootp requests found.");
}

// For hlen 0, 16 and 255 alike the text is six pairs, so poll does not take its length from the
// request's hlen.
TEST_F(ServerTest, HardwareTextCoversSixBytesWhateverTheHlen) {
  ASSERT_EQ(start(), kReady);
  Udp client;
  for (std::uint8_t hlen : {0, 6, 16, 255}) {
    Request r;
    r.bytes[offset::hlen] = hlen;
    std::memset(r.data() + offset::chaddr, 0xab, kChaddrSize);
    client.send(r.data(), r.length, host.server_port);
    // Refilled with '#' each round so the last byte shows whether this poll wrote past the text.
    std::memset(hwtext, '#', sizeof hwtext);
    ASSERT_EQ(poll_once(), 0);
    EXPECT_STREQ(hwtext, "AB-AB-AB-AB-AB-AB") << "hlen " << int(hlen);
    EXPECT_EQ(hwtext[kHardwareTextSize], '#') << "wrote past the 18-byte buffer";
  }
}

TEST_F(ServerTest, AnswersAKeptRequestToItsRelayOnTheServerPort) {
  // The relay listens on 127.0.0.2 at the server port, bound before the server: the server's
  // first bind fails and succeeds again after SO_REUSEADDR.
  Udp relay("127.0.0.2", host.server_port, /*reuse=*/true);
  ASSERT_TRUE(relay.bound);
  ASSERT_EQ(start(), kReady) << message;
  Udp client;
  Request r(548);
  r.address(offset::giaddr, "127.0.0.2");
  r.options({57, 2, 0x02, 0x40, 255});
  client.send(r.data(), r.length, host.server_port);
  ASSERT_EQ(poll_once(), 0);
  // The first save after start-up goes to slot 0.
  ASSERT_EQ(server->save_packet_buff(&slot), 0);
  EXPECT_EQ(slot, 0);

  // The same slot answers twice, each time from the kept request.
  for (const char* address : {"10.9.8.7", "10.9.8.6"}) {
    // Each call builds from the kept copy, so the second reply still starts from the request and
    // not from the first reply.
    ASSERT_EQ(server->send_bootp_reply(message, address, "10.9.8.1", "255.255.255.0", slot), 0)
        << message;
    std::vector<std::uint8_t> got = relay.take();
    ASSERT_EQ(got.size(), 576u);
    EXPECT_EQ(got[offset::op], kBootReply);
    EXPECT_EQ(field(got.data(), offset::yiaddr), ip(address));
    EXPECT_EQ(field(got.data(), offset::giaddr), ip("10.9.8.1"));
    // siaddr is the address the host_address hook gave at start-up.
    EXPECT_EQ(field(got.data(), offset::siaddr), ip("127.0.0.1"));
    EXPECT_EQ(field(got.data(), offset::xid), field(r.data(), offset::xid));
    // Nine bytes compare the short host name together with its terminator.
    EXPECT_EQ(0, std::memcmp(got.data() + offset::sname, "tarnhost", 9));
  }
}

TEST_F(ServerTest, ReadsLeadingZerosOfTheGivenAddressesAsDecimal) {
  Udp relay("127.0.0.2", host.server_port, true);
  ASSERT_EQ(start(), kReady) << message;
  Udp client;
  Request r;
  r.address(offset::giaddr, "127.0.0.2");
  client.send(r.data(), r.length, host.server_port);
  ASSERT_EQ(poll_once(), 0);
  ASSERT_EQ(server->save_packet_buff(&slot), 0);
  ASSERT_EQ(server->send_bootp_reply(message, "010.000.008.019", "010.0.0.010", "255.255.000.000", slot), 0)
      << message;
  std::vector<std::uint8_t> got = relay.take();
  ASSERT_EQ(got.size(), 300u);
  EXPECT_EQ(field(got.data(), offset::yiaddr), ip("10.0.8.19"));
  EXPECT_EQ(field(got.data(), offset::giaddr), ip("10.0.0.10"));
  // Option 1 follows the four kept vendor bytes and carries the mask as read, 255.255.0.0.
  const std::uint8_t mask_option[] = {1, 4, 255, 255, 0, 0};
  EXPECT_EQ(0, std::memcmp(got.data() + offset::vendor + 4, mask_option, sizeof mask_option));
}

// One polled request is saved 255 times, filling slots 0 to 254, because each save keeps the last
// polled request. A later request's save wraps to slot 0 and overwrites it, while slot 1 still
// holds the first request.
TEST_F(ServerTest, NumbersSlotsInTurnAndReusesSlotZeroAfter254) {
  Udp relay("127.0.0.2", host.server_port, true);
  ASSERT_EQ(start(), kReady);
  Udp client;
  Request first, later;
  first.address(offset::giaddr, "127.0.0.2");
  // "LATE" in xid tells the two requests apart in the replies.
  later.address(offset::giaddr, "127.0.0.2").text(offset::xid, "LATE");
  client.send(first.data(), first.length, host.server_port);
  ASSERT_EQ(poll_once(), 0);
  for (int expected = 0; expected < 255; ++expected) {
    ASSERT_EQ(server->save_packet_buff(&slot), 0);
    ASSERT_EQ(slot, expected);
  }
  client.send(later.data(), later.length, host.server_port);
  ASSERT_EQ(poll_once(), 0);
  ASSERT_EQ(server->save_packet_buff(&slot), 0);
  EXPECT_EQ(slot, 0) << "the 256th kept request goes into slot 0";
  ASSERT_EQ(server->send_bootp_reply(message, "10.0.0.5", "10.0.0.1", "255.0.0.0", 0), 0);
  std::vector<std::uint8_t> got = relay.take();
  ASSERT_EQ(got.size(), 300u);
  EXPECT_EQ(0, std::memcmp(got.data() + offset::xid, "LATE", 4));
  ASSERT_EQ(server->send_bootp_reply(message, "10.0.0.5", "10.0.0.1", "255.0.0.0", 1), 0);
  got = relay.take();
  ASSERT_EQ(got.size(), 300u);
  EXPECT_EQ(field(got.data(), offset::xid), field(first.data(), offset::xid));
}

// A reply-op datagram makes poll return 3, yet a save right after keeps its bytes, and
// send_bootp_reply answers from them to the relay named in giaddr.
TEST_F(ServerTest, KeepsADroppedReplyWhenSavedAfterAnEmptyPoll) {
  Udp relay("127.0.0.2", host.server_port, true);
  ASSERT_EQ(start(), kReady);
  Udp client;
  Request answer;
  answer.bytes[offset::op] = kBootReply;
  answer.address(offset::giaddr, "127.0.0.2").text(offset::xid, "DROP");
  client.send(answer.data(), answer.length, host.server_port);
  ASSERT_EQ(poll_once(), 3);
  ASSERT_EQ(server->save_packet_buff(&slot), 0);
  ASSERT_EQ(server->send_bootp_reply(message, "10.0.0.5", "10.0.0.1", "255.0.0.0", slot), 0);
  std::vector<std::uint8_t> got = relay.take();
  ASSERT_EQ(got.size(), 300u);
  EXPECT_EQ(0, std::memcmp(got.data() + offset::xid, "DROP", 4));
}

// Each bad slot gets 1 and the same message. The bad slots are a negative one, 255 and above, slot
// 7 that was never saved, and the slot the empty save returned.
TEST_F(ServerTest, RefusesSlotsOutOfRangeOrNeverFilled) {
  ASSERT_EQ(start(), kReady);
  // A save after an empty first poll keeps nothing: that slot counts as never filled too.
  ASSERT_EQ(poll_once(), 3);
  ASSERT_EQ(server->save_packet_buff(&slot), 0);
  for (int bad : {-1, 255, 256, 1000, 7, int(slot)}) {
    // Filled with '#' so the check shows the message was written for every value.
    std::memset(message, '#', sizeof message);
    EXPECT_EQ(server->send_bootp_reply(message, "10.0.0.5", "10.0.0.1", "255.0.0.0", bad), 1)
        << bad;
    EXPECT_STREQ(message, "No Bootp request is kept in this slot.");
  }
}

// The request names otherhost in sname, so sending fails with 1 and the relay socket receives
// nothing within 200 ms.
TEST_F(ServerTest, SendsNothingToAClientThatNamedAnotherServer) {
  Udp relay("127.0.0.2", host.server_port, true);
  ASSERT_EQ(start(), kReady);
  Udp client;
  Request r;
  r.address(offset::giaddr, "127.0.0.2").text(offset::sname, "otherhost");
  client.send(r.data(), r.length, host.server_port);
  ASSERT_EQ(poll_once(), 0);
  ASSERT_EQ(server->save_packet_buff(&slot), 0);
  EXPECT_EQ(server->send_bootp_reply(message, "10.0.0.5", "10.0.0.1", "255.0.0.0", slot), 1);
  EXPECT_STREQ(message, "The server name doesn't match our Host name.");
  EXPECT_TRUE(relay.take(200).empty());
}

// Poll answers 1 before start-up and again after close. A successful close leaves message
// unchanged, and a second close fails.
TEST_F(ServerTest, ClosesOnceAndThenRefusesToListen) {
  std::memset(message, 0, sizeof message);
  EXPECT_EQ(poll_once(), 1) << "no socket before start-up";
  EXPECT_STREQ(message, "Unable to listen to the Bootp Socket.");
  ASSERT_EQ(start(), kReady);
  std::strcpy(message, "untouched");
  EXPECT_EQ(server->close_socket(message), 0);
  EXPECT_STREQ(message, "untouched");
  EXPECT_EQ(server->close_socket(message), 1);
  EXPECT_STREQ(message, "Can not Close the open Socket.");
  EXPECT_EQ(poll_once(), 1);
  EXPECT_STREQ(message, "Unable to listen to the Bootp Socket.");
}

}  // namespace
}  // namespace tarnwell
