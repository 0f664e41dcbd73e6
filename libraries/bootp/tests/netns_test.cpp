// The server in one network namespace, a real BOOTP client (scapy) in another, joined by a veth
// pair: replies checked field by field as the client's side receives them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "request.h"
#include "server.h"
#include "testbed.h"

namespace tarnwell {
namespace {

using testbed::kClientAddress;
using testbed::kServerAddress;

// One frame that the client saw coming from the server.
struct Frame {
  // Text fields come as the client printed them; eth_dst is colon-separated lowercase hex, which
  // the assertions compare with literal strings.
  std::string eth_dst, ip_src, ip_dst;
  int sport = 0, dport = 0;
  std::vector<std::uint8_t> payload;

  // Tests compare this with ip() and htonl() values, so the four bytes are taken as they lie in
  // the payload, in network order.
  std::uint32_t word(std::size_t at) const { return field(payload.data(), at); }
  // Copies n raw bytes, zeros included, so checks such as "tarnhost\0" see the terminator; at + n
  // must stay within the payload.
  std::string text(std::size_t at, std::size_t n) const {
    return std::string(payload.begin() + at, payload.begin() + at + n);
  }
};

// Reads one value from a flat one-line JSON object, expecting exactly `"key": ` with one space.
// The +4 skips the two quotes, the colon and the space. For `"sport": 67, "dport": 68` and key
// "sport" the value starts at "67" and ends before the comma. A quoted value comes back without
// its quotes. A missing key gives "", which atoi turns into 0.
std::string json_value(const std::string& line, const std::string& key) {
  std::size_t at = line.find("\"" + key + "\": ");
  if (at == std::string::npos) return "";
  at += key.size() + 4;
  if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  return line.substr(at, line.find_first_of(",}", at) - at);
}

std::vector<Frame> parse_frames(const std::string& output) {
  std::vector<Frame> frames;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that start with '{' are frame records; any other output from the client is
    // skipped.
    if (line.empty() || line[0] != '{') continue;
    Frame f{json_value(line, "eth_dst"), json_value(line, "ip_src"), json_value(line, "ip_dst"),
            std::atoi(json_value(line, "sport").c_str()),
            std::atoi(json_value(line, "dport").c_str()), {}};
    std::string hex = json_value(line, "payload");
    // The payload is hex text, two digits per byte; a lone trailing digit is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      f.payload.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    // Anything shorter than the 300-byte minimum message is dropped, so only whole BOOTP frames
    // are counted.
    if (f.payload.size() >= kMinimumMessage) frames.push_back(f);
  }
  return frames;
}

Hooks namespace_hooks() {
  Hooks hooks = system_hooks();
  // The short name the server keeps is the part before the first dot, "tarnhost", which the sname
  // assertions expect.
  hooks.host_name = [](char* buf, std::size_t cap) {
    copy_text(buf, cap, "tarnhost.test.lan");
    return true;
  };
  // As on many hosts, the name resolves to a loopback address: replies must name the address
  // the request came to instead.
  hooks.host_address = [](const char*, std::uint32_t* address) {
    *address = ip("127.0.1.1");
    return true;
  };
  // As on a host whose services database has no BOOTP entries: the well-known ports serve.
  hooks.service_port = [](const char*, std::uint16_t fallback) { return fallback; };
  return hooks;
}

// Drops CAP_NET_ADMIN from the calling thread only.
bool drop_net_admin() {
  // Version 3 needs two data words. A pid of 0 means the calling thread, so only this thread loses
  // the capability.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  // CAP_NET_ADMIN is below 32, so it sits in the first word. Only the effective set is cleared;
  // the permitted set is left as it is.
  data[0].effective &= ~(1u << CAP_NET_ADMIN);
  return syscall(SYS_capset, &header, data) == 0;
}

// What the test asks of one request, and what it expects back.
struct Ask {
  std::string request;  // JSON object for the client
  const char* address;  // the address given in the reply
  // Expected return: 0 on success, 1 (kFailed) on refusal.
  int result;
  const char* message;  // on failure
};

class NetnsTest : public ::testing::Test {
 protected:
  // The test enters the server namespace before the Server is made, so the start-up worker,
  // started from this thread, opens its socket there. Outside CI a missing namespace skips the
  // test; in CI it fails it.
  void SetUp() override {
    std::string why;
    link = testbed::Link::create(&why);
    if (!link) {
      if (std::getenv("CI") != nullptr) FAIL() << "namespace tests cannot run in CI: " << why;
      std::fprintf(stderr, "\n*** BOOTP NAMESPACE TESTS SKIPPED: %s ***\n\n", why.c_str());
      GTEST_SKIP() << "BOOTP namespace tests SKIPPED: " << why;
    }
    ASSERT_TRUE(link->enter_server());
    server = std::make_unique<Server>(namespace_hooks());
    server->start_up();
    int status;
    // kStarting (3) means the worker has not finished yet; any other status is final.
    while ((status = server->check_start_up(message)) == kStarting)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(status, kReady) << message;
  }

  void TearDown() override {
    // The server goes first: its destructor joins the worker and closes the socket while the
    // namespace still exists.
    server.reset();
    link.reset();
  }

  // Starts the client with these requests; it stops after `replies` frames or its time-out.
  std::unique_ptr<testbed::Child> send(const std::vector<Ask>& asks, int replies) {
    // All requests go into one JSON array file. The client stops after `replies` frames or after
    // 10 seconds.
    std::string file = link->dir() + "/requests.json";
    std::ofstream out(file);
    out << "[";
    for (std::size_t i = 0; i < asks.size(); ++i) out << (i ? "," : "") << asks[i].request;
    out << "]";
    out.close();
    return std::make_unique<testbed::Child>(
        testbed::client_command(*link, {"--requests", file, "--expect", std::to_string(replies),
                                        "--timeout", "10"}),
        link->dir() + "/frames.json");
  }

  // Polls until `count` requests are kept; their hardware-address texts in order.
  std::vector<std::string> keep(std::size_t count) {
    std::vector<std::string> texts;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Poll returns 3 when no request is waiting, so the loop sleeps briefly and retries until the
    // 20-second deadline.
    while (texts.size() < count && std::chrono::steady_clock::now() < deadline) {
      char hw[kHardwareTextSize];
      int result = server->poll(message, hw);
      if (result == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      EXPECT_EQ(result, 0) << message;
      std::uint8_t slot;
      // Each test starts with a fresh Server whose slot counter begins at 0, so the n-th request
      // saved lands in slot n.
      server->save_packet_buff(&slot);
      EXPECT_EQ(slot, texts.size());
      texts.push_back(hw);
    }
    return texts;
  }

  // Answers each kept request with its address; slots are the order of arrival.
  void answer(const std::vector<Ask>& asks) {
    for (std::size_t i = 0; i < asks.size(); ++i) {
      // send_bootp_reply leaves the message untouched on success, so it is cleared first so that
      // an empty text can be checked.
      std::memset(message, 0, sizeof message);
      int result = server->send_bootp_reply(message, asks[i].address, "192.168.1.1",
                                            "255.255.255.0", static_cast<int>(i));
      EXPECT_EQ(result, asks[i].result) << asks[i].request << ": " << message;
      EXPECT_STREQ(message, asks[i].result ? asks[i].message : "") << asks[i].request;
    }
  }

  std::vector<Frame> frames(testbed::Child& client) {
    // The client must exit with 0 before its output is read; otherwise the frame list may be
    // incomplete.
    EXPECT_EQ(client.wait(), 0);
    return parse_frames(client.output());
  }

  std::unique_ptr<testbed::Link> link;
  std::unique_ptr<Server> server;
  char message[kMessageSize] = {};
};

TEST_F(NetnsTest, DirectReplyReachesTheHardwareAddressOnTheClientPort) {
  const std::vector<Ask> asks = {
      {R"({"chaddr": "02:5a:3c:00:00:01", "xid": 4660, "secs": 3, "flags": 32768,
           "file": "boot.img", "size": 300})",
       "192.168.1.20", 0, ""}};
  // The hooks return the fallback ports, so the well-known 67 and 68 are used.
  EXPECT_EQ(server->server_port(), 67);
  EXPECT_EQ(server->client_port(), 68);
  auto client = send(asks, 1);
  ASSERT_EQ(keep(1), std::vector<std::string>{"02-5A-3C-00-00-01"});
  answer(asks);
  std::vector<Frame> got = frames(*client);
  ASSERT_EQ(got.size(), 1u) << client->output();
  const Frame& f = got[0];
  EXPECT_EQ(f.eth_dst, "02:5a:3c:00:00:01");
  EXPECT_EQ(f.ip_src, kServerAddress);
  EXPECT_EQ(f.ip_dst, "192.168.1.20");
  EXPECT_EQ(f.sport, 67);
  EXPECT_EQ(f.dport, 68);
  // The request was 300 bytes and carried no option 57, so the reply keeps its length.
  ASSERT_EQ(f.payload.size(), 300u);
  // Only op becomes 2. htype 1, hlen 6, hops 0, xid 4660 (0x12 0x34), secs 3 and flags 32768 (0x80
  // 0x00) all come back unchanged from the request.
  const std::uint8_t head[] = {2, 1, 6, 0, 0, 0, 0x12, 0x34, 0, 3, 0x80, 0};
  EXPECT_EQ(0, std::memcmp(f.payload.data(), head, sizeof head));
  EXPECT_EQ(f.word(offset::ciaddr), 0u);
  EXPECT_EQ(f.word(offset::yiaddr), ip("192.168.1.20"));
  EXPECT_EQ(f.word(offset::siaddr), ip(kServerAddress));
  // giaddr carries the gateway argument, not the relay field of the request.
  EXPECT_EQ(f.word(offset::giaddr), ip("192.168.1.1"));
  EXPECT_EQ(f.text(offset::chaddr, 6), std::string("\x02\x5a\x3c\x00\x00\x01", 6));
  // The request's sname was empty, so the short host name is written, followed by zeros.
  EXPECT_EQ(f.text(offset::sname, 9), std::string("tarnhost\0", 9));
  // "boot.img" is 8 bytes and the boot file name is 10, so bytes 10 and 11 of the field were
  // already zero.
  EXPECT_EQ(f.text(offset::file, 12), std::string("TRKNEL.QMV\0\0", 12)) << "boot.img overwritten";
  // The request's four cookie bytes are kept. Then come option 1 (length 4, the mask), option 3
  // (length 4, the gateway) and the end tag 255.
  const std::uint8_t vendor[] = {99, 130, 83, 99, 1, 4, 255, 255, 255, 0, 3, 4, 192, 168, 1, 1, 255};
  EXPECT_EQ(0, std::memcmp(f.payload.data() + offset::vendor, vendor, sizeof vendor));

  // The kernel holds the client's hardware address for the given address on our interface.
  std::string neigh = link->dir() + "/neigh.txt";
  // Shows the neighbour entry that the direct reply path asked the kernel to add in the server
  // namespace.
  testbed::Child show(link->in_server({"/usr/sbin/ip", "neigh", "show", "192.168.1.20", "dev",
                                       link->server_if()}),
                      neigh);
  EXPECT_EQ(show.wait(), 0);
  EXPECT_NE(show.output().find("02:5a:3c:00:00:01"), std::string::npos) << show.output();
}

TEST_F(NetnsTest, RelayedReplyGoesToTheRelayOnTheServerPort) {
  // The client namespace acts as the relay: giaddr is its own address, and the request is sent
  // unicast to the server.
  const std::string relay = std::string(R"("giaddr": ")") + kClientAddress + R"(", "dst": ")" +
                            kServerAddress + "\"";
  const std::vector<Ask> asks = {
      {R"({"chaddr": "02:5a:3c:00:00:02", "xid": 1, "size": 548, )" + relay + "}", "10.20.0.5",
       0, ""},
      {R"({"chaddr": "02:5a:3c:00:00:03", "xid": 2, "hlen": 0, )" + relay + "}", "10.20.0.6", 0,
       ""},
  };
  auto client = send(asks, 2);
  EXPECT_EQ(keep(2), (std::vector<std::string>{"02-5A-3C-00-00-02", "02-5A-3C-00-00-03"}));
  answer(asks);
  std::vector<Frame> got = frames(*client);
  ASSERT_EQ(got.size(), 2u) << client->output();
  // The first reply keeps its 548-byte request length; the second falls back to the 300-byte
  // minimum.
  const std::size_t sizes[] = {548, 300};
  for (std::size_t i = 0; i < got.size(); ++i) {
    const Frame& f = got[i];
    EXPECT_EQ(f.ip_dst, kClientAddress);
    EXPECT_EQ(f.sport, 67);
    // A relayed reply goes to the server port on the relay, not to the client port.
    EXPECT_EQ(f.dport, 67);
    EXPECT_NE(f.eth_dst.rfind("02:5a:3c", 0), 0u) << "a relayed reply goes to the relay's MAC";
    EXPECT_EQ(f.payload.size(), sizes[i]);
    // xids 1 and 2 in network order, matching the order the requests were saved.
    EXPECT_EQ(f.word(offset::xid), htonl(i + 1));
    EXPECT_EQ(f.word(offset::giaddr), ip("192.168.1.1"));
    EXPECT_EQ(f.word(offset::yiaddr), ip(asks[i].address));
  }
}

TEST_F(NetnsTest, AnswersOrRefusesEachKindOfRequest) {
  // Refused requests come first: had any of them sent a reply, the client would see it before
  // the replies it waits for.
  const std::vector<Ask> asks = {
      {R"({"chaddr": "02:5a:3c:00:01:01", "xid": 11, "sname": "otherhost"})", "10.30.0.1", 1,
       "The server name doesn't match our Host name."},
      {R"({"chaddr": "02:5a:3c:00:01:02", "xid": 12, "hlen": 0})", "10.30.0.2", 1,
       "Could not make the ARP entry for the client."},
      {R"({"chaddr": "02:5a:3c:00:01:08", "xid": 18, "giaddr": "172.16.5.5", "dst": "10.77.0.1"})",
       "10.30.0.8", 1, "Could not send the Reply packet."},  // no route to that relay
      {R"({"chaddr": "02:5a:3c:00:01:09", "xid": 19})", "no.address", 1,
       "Could not send the Reply packet."},
      {R"({"chaddr": "02:5a:3c:00:01:03", "xid": 13, "size": 548})", "10.30.0.3", 0, ""},
      {R"({"chaddr": "02:5a:3c:00:01:04", "xid": 14, "size": 548, "opt57": 576})", "10.30.0.4",
       0, ""},
      {R"({"chaddr": "02:5a:3c:00:01:05", "xid": 15, "size": 548, "opt57": 200})", "10.30.0.5",
       0, ""},
      {R"({"chaddr": "02:5a:3c:00:01:06", "xid": 16, "sname": "tarnhost", "cookie": false})",
       "10.30.0.6", 0, ""},
      {R"({"chaddr": "02:5a:3c:00:01:07", "xid": 17, "hlen": 16})", "10.30.0.7", 0, ""},
  };
  // Only the five requests expected to succeed produce frames.
  auto client = send(asks, 5);
  std::vector<std::string> texts = keep(asks.size());
  ASSERT_EQ(texts.size(), asks.size());
  // Poll always formats six chaddr bytes, whatever hlen says.
  EXPECT_EQ(texts[1], "02-5A-3C-00-01-02") << "hlen 0 still names six bytes";
  // An unparsable address is refused only at send time; the request is still kept.
  EXPECT_EQ(texts[3], "02-5A-3C-00-01-09");
  answer(asks);
  // Frames are keyed by xid so the checks do not depend on the order they arrive in.
  std::map<std::uint32_t, Frame> by_xid;
  for (const Frame& f : frames(*client)) by_xid[ntohl(f.word(offset::xid))] = f;
  ASSERT_EQ(by_xid.size(), 5u) << client->output();
  EXPECT_EQ(by_xid.count(11) + by_xid.count(12) + by_xid.count(18) + by_xid.count(19), 0u);
  // 13: no option 57, so the reply stays at the request's 548 bytes. 14: option 57 asks for 576,
  // which is above 300. 15: it asks for 200, which is not above 300, so the reply keeps 548. 16
  // and 17 are 300-byte requests.
  const std::map<std::uint32_t, std::size_t> sizes = {
      {13, 548}, {14, 576}, {15, 548}, {16, 300}, {17, 300}};
  for (const auto& [xid, size] : sizes) {
    const Frame& f = by_xid[xid];
    EXPECT_EQ(f.payload.size(), size) << xid;
    EXPECT_EQ(f.dport, 68) << xid;
    // The last hardware-address byte is xid minus 10, e.g. 17 gives "02:5a:3c:00:01:07".
    EXPECT_EQ(f.eth_dst, "02:5a:3c:00:01:0" + std::to_string(xid - 10));
  }
  // A request naming "tarnhost" matches the short name, so it is answered and its name left as it
  // was.
  EXPECT_EQ(by_xid[16].text(offset::sname, 9), std::string("tarnhost\0", 9));
  // Without a cookie the first four vendor bytes stay zero; the options are still written at
  // vendor + 4.
  EXPECT_EQ(by_xid[16].text(offset::vendor, 6), std::string("\0\0\0\0\x01\x04", 6));
}

TEST_F(NetnsTest, WithoutTheRightToSetArpNothingIsSent) {
  const std::vector<Ask> asks = {
      {R"({"chaddr": "02:5a:3c:00:02:01", "xid": 21})", "10.40.0.1", 1,
       "You don't have administrative write access on this network.\n"
       "Please contact your network administrator."},
      {R"({"chaddr": "02:5a:3c:00:02:02", "xid": 22})", "10.40.0.2", 0, ""},
  };
  // Only the second request is expected to produce a frame.
  auto client = send(asks, 1);
  ASSERT_EQ(keep(2).size(), 2u);
  // Capabilities belong to a thread: the first answer comes from one without CAP_NET_ADMIN.
  std::thread unprivileged([&] {
    // The capability is dropped inside the new thread, so the main thread and the server keep
    // theirs.
    ASSERT_TRUE(drop_net_admin());
    answer({asks[0]});
  });
  unprivileged.join();
  char text[kMessageSize] = {};
  // Slot 1 is answered from the original thread, which can still set the ARP entry.
  EXPECT_EQ(server->send_bootp_reply(text, asks[1].address, "192.168.1.1", "255.255.255.0", 1),
            0)
      << text;
  std::vector<Frame> got = frames(*client);
  ASSERT_EQ(got.size(), 1u) << client->output();
  EXPECT_EQ(ntohl(got[0].word(offset::xid)), 22u);
}

TEST_F(NetnsTest, DebianBootpClientTakesItsSettingsFromTheReply) {
  // bootpc names its interface's own hardware address and broadcasts through the kernel, which
  // needs a route for the limited broadcast; it listens on the client port of its one address,
  // so that address is the one given.
  ASSERT_EQ(testbed::run(link->in_client({"/usr/sbin/ip", "link", "set", link->client_if(),
                                          "address", "02:5a:3c:44:55:66"})), 0);
  ASSERT_EQ(testbed::run(link->in_client({"/usr/sbin/ip", "route", "add", "255.255.255.255/32",
                                          "dev", link->client_if()})), 0);
  testbed::Child bootpc(link->in_client({"/sbin/bootpc", "--dev", link->client_if(),
                                         "--returniffail", "--timeoutwait", "10"}),
                        link->dir() + "/bootpc.txt");
  ASSERT_TRUE(bootpc.started());
  ASSERT_EQ(keep(1), std::vector<std::string>{"02-5A-3C-44-55-66"});
  // bootpc listens on its one address, so that address is the one given in the reply.
  ASSERT_EQ(server->send_bootp_reply(message, kClientAddress, "10.77.0.254", "255.255.0.0", 0), 0)
      << message;
  ASSERT_EQ(bootpc.wait(), 0) << bootpc.output();
  std::string out = bootpc.output();
  for (const std::string& expected : {std::string("IPADDR='") + kClientAddress + "'",
                                      std::string("NETMASK='255.255.0.0'"),
                                      std::string("GATEWAYS='10.77.0.254'"),
                                      std::string("SERVER='") + kServerAddress + "'",
                                      std::string("BOOTFILE='TRKNEL.QMV'")})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << " in\n" << out;
}

TEST_F(NetnsTest, ABurstOfRequestsWaitsInTheSocketUntilPolled) {
  // The client sends its burst back to back and is gone before the first Poll.
  constexpr int kBurst = 600;
  testbed::Child client(testbed::client_command(*link, {"--burst", std::to_string(kBurst),
                                                         "--timeout", "0"}),
                        link->dir() + "/burst.json");
  // The client exits before the first Poll, so every request must already be waiting in the
  // socket.
  ASSERT_EQ(client.wait(), 0);
  std::set<std::string> texts;
  char hw[kHardwareTextSize];
  int result;
  while ((result = server->poll(message, hw)) == 0) texts.insert(hw);
  // 3 means the socket was drained and nothing more was waiting.
  EXPECT_EQ(result, 3) << message;
  EXPECT_EQ(texts.size(), std::size_t(kBurst)) << "requests dropped before Poll took them";
  // Card 599 is 0x0257, so its last two address bytes read "02-57".
  EXPECT_EQ(texts.count("02-5A-3C-00-02-57"), 1u);  // card 599
}

}  // namespace
}  // namespace tarnwell
