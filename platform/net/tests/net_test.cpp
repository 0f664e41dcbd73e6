// The socket layer's own answers where the BOOTP server depends on them.
#include "tessary/net.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace tessary::net {
namespace {

TEST(Net, ServicePortFallsBackWhenTheDatabaseHasNoEntry) {
  EXPECT_EQ(service_port("tessary-no-such-service", 4242), 4242);
  // Where the database knows the BOOTP services, it gives their ports in host order.
  std::uint16_t server = service_port("bootps", 0);
  if (server != 0) {
    EXPECT_EQ(server, 67);
  }
}

TEST(Net, HostAddressIsAnIpv4Address) {
  // An unknown name would ask the DNS, which tests must not wait for; the server's own handling
  // of an unknown name is tested through its hooks.
  std::uint32_t address = 0;
  ASSERT_TRUE(host_address("localhost", &address));
  EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
}

TEST(Net, HostNameThatDoesNotFitIsRefused) {
  char name[256];
  ASSERT_TRUE(host_name(name, sizeof name));
  EXPECT_GT(std::strlen(name), 0u);
  char tiny[1];
  EXPECT_FALSE(host_name(tiny, sizeof tiny));
}

TEST(Net, RefusesWhatCannotWork) {
  EXPECT_EQ(wait_readable(-1, 1), Wait::Failed);
  int fd = udp_open();
  ASSERT_GE(fd, 0);
  const std::uint8_t hw[6] = {2, 0x5a, 0x3c, 0, 0, 1};
  // Fewer than six bytes cannot name an Ethernet card; nothing reaches the kernel.
  EXPECT_EQ(set_arp_entry(fd, 0, inet_addr("10.1.2.3"), hw, 0), ArpResult::Failed);
  EXPECT_EQ(set_arp_entry(fd, 0, inet_addr("10.1.2.3"), hw, 5), ArpResult::Failed);
  EXPECT_EQ(set_arp_entry(fd, 987654, inet_addr("10.1.2.3"), hw, 6), ArpResult::Failed)
      << "no such interface";
  EXPECT_TRUE(close_socket(fd));
  EXPECT_FALSE(close_socket(fd));
}

}  // namespace
}  // namespace tessary::net
