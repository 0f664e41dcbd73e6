// The exported calls of libtarnwell.so, as the wizard makes them, against a scapy client in a
// network namespace. The library's state lives once per process, so the whole life of the
// server is one test.
#include "tarnwell.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "testbed.h"

namespace {

TEST(Exports, VersionIsV100) {
  char version[16];
  std::memset(version, '#', sizeof version);
  EXPECT_EQ(GetTarnwellVersion(version), 0);
  EXPECT_STREQ(version, "v1.0.0");
  EXPECT_EQ(version[7], '#');
}

TEST(Exports, ServeOneCardFromStartUpToClose) {
  std::string why;
  auto link = tarnwell::testbed::Link::create(&why);
  if (!link) {
    if (std::getenv("CI") != nullptr) FAIL() << "namespace tests cannot run in CI: " << why;
    std::fprintf(stderr, "\n*** BOOTP NAMESPACE TESTS SKIPPED: %s ***\n\n", why.c_str());
    GTEST_SKIP() << "BOOTP namespace tests SKIPPED: " << why;
  }
  char message[TARNWELL_MESSAGE_SIZE] = {};
  EXPECT_EQ(CheckStartUp(message), 0) << "not started yet";
  EXPECT_STREQ(message, "");

  // The worker takes this thread's network and host name: a private host name whose short
  // form every system resolves.
  ASSERT_TRUE(link->enter_server());
  ASSERT_EQ(unshare(CLONE_NEWUTS), 0);
  const char name[] = "localhost.tarnwell.test";
  ASSERT_EQ(sethostname(name, sizeof name - 1), 0);
  EXPECT_GT(StartUp(), 0);
  int status;
  while ((status = CheckStartUp(message)) == 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(status, 0) << message;

  std::string requests = link->dir() + "/requests.json";
  std::ofstream(requests) << R"([{"chaddr": "02:5a:3c:0e:0e:0e", "xid": 99, "size": 548}])";
  tarnwell::testbed::Child client(
      tarnwell::testbed::client_command(*link, {"--requests", requests, "--expect", "1"}),
      link->dir() + "/frames.json");
  char hw[TARNWELL_HWADDR_TEXT_SIZE];
  int polled = 3;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (polled == 3 && std::chrono::steady_clock::now() < deadline) {
    polled = Poll(message, hw);
    if (polled == 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(polled, 0) << message;
  EXPECT_STREQ(hw, "02-5A-3C-0E-0E-0E");
  uint8_t slot = 77;
  EXPECT_EQ(SavePacketBuff(&slot), 0);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(SendBootpReply(message, "10.50.0.9", "10.50.0.1", "255.255.0.0", slot), 0)
      << message;
  EXPECT_EQ(SendBootpReply(message, "10.50.0.9", "10.50.0.1", "255.255.0.0", 255), 1);
  EXPECT_STREQ(message, "No Bootp request is kept in this slot.");
  EXPECT_EQ(client.wait(), 0);
  std::string frames = client.output();
  EXPECT_NE(frames.find("\"eth_dst\": \"02:5a:3c:0e:0e:0e\""), std::string::npos) << frames;
  // The ports come from the services database here.
  EXPECT_NE(frames.find("\"sport\": 67, \"dport\": 68"), std::string::npos) << frames;
  // The server name is the host name up to its first dot.
  EXPECT_NE(frames.find("6c6f63616c686f737400"), std::string::npos) << "sname \"localhost\"";

  EXPECT_EQ(CloseSocket(message), 0);
  EXPECT_EQ(CloseSocket(message), 1);
  EXPECT_STREQ(message, "Can not Close the open Socket.");
}

}  // namespace
