// Request checks, hardware-address text and the reply, on packets in memory.
#include "packet.h"
#include "request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

// Each case runs hardware_address_text over the same 16 bytes with a byte count and a capacity.
// The output is whole uppercase pairs joined by dashes, at most eight pairs, and only as many as
// fit with the terminator. With cap 5, "02-5A" would need six bytes, so only "02" fits. With cap
// 24, eight pairs take 23 characters plus the terminator.
TEST(HardwareAddressText, WritesBoundedUppercasePairs) {
  const std::uint8_t bytes[16] = {0x02, 0x5a, 0x3c, 0x00, 0xab, 0x01, 0xff, 0x10,
                                  0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99};
  struct Case {
    std::size_t count, cap;
    const char* expected;
  } cases[] = {
      {6, 18, "02-5A-3C-00-AB-01"},
      {0, 18, ""},                                // hlen 0: nothing, and no write before the buffer
      {1, 18, "02"},
      {16, 24, "02-5A-3C-00-AB-01-FF-10"},        // more than eight bytes are taken as eight
      {255, 24, "02-5A-3C-00-AB-01-FF-10"},
      {8, 18, "02-5A-3C-00-AB-01"},               // the caller's 18 bytes hold six pairs only
      {6, 5, "02"},
      {6, 1, ""},
  };
  for (const Case& c : cases) {
    char out[32];
    // Filling with '#' lets the check after the call see whether the byte at index cap, just past
    // the caller's capacity, was touched.
    std::memset(out, '#', sizeof out);
    std::size_t written = hardware_address_text(bytes, c.count, out, c.cap);
    EXPECT_STREQ(out, c.expected) << "count " << c.count << " cap " << c.cap;
    // The returned count is the text length without the terminator, so it is zero when only the
    // terminator fits.
    EXPECT_EQ(written, std::strlen(c.expected));
    EXPECT_EQ(out[c.cap], '#') << "wrote past the buffer";
  }
}

// Length is tested before op, so 299 bytes with op 2 still gives TooShort. At 300 bytes and above
// only op 1 is a Request, while ops 0, 2 and 3 are NotRequest.
TEST(CheckDatagram, KeepsOnlyRequestsOfAtLeast300Bytes) {
  struct Case {
    std::size_t length;
    std::uint8_t op;
    Verdict expected;
  } cases[] = {
      {0, 1, Verdict::TooShort},      {299, 1, Verdict::TooShort}, {299, 2, Verdict::TooShort},
      {300, 1, Verdict::Request},     {548, 1, Verdict::Request},  {1536, 1, Verdict::Request},
      {300, 2, Verdict::NotRequest},  {300, 0, Verdict::NotRequest}, {600, 3, Verdict::NotRequest},
  };
  for (const Case& c : cases) {
    // The buffer is always full size, so only the length handed to check_datagram varies, and the
    // op byte is set directly at offset::op.
    Request r(c.length);
    r.bytes[offset::op] = c.op;
    EXPECT_EQ(check_datagram(r.data(), c.length), c.expected) << c.length << " op " << int(c.op);
  }
}

// Option 57 carries a two-byte big-endian length: 0x02,0x40 is 576 and 0x03,0x00 is 768. In these
// cases an asked 400 replaces a received 548 though it is smaller, an asked 200 does not, anything
// larger is capped at kPacketSize, and a received length of 0 still gives 300.
TEST(ReplyLength, FollowsTheRequestAndItsOption57) {
  struct Case {
    const char* what;
    std::size_t received;
    std::vector<std::uint8_t> options;
    std::size_t expected;
  } cases[] = {
      {"300 bytes", 300, {255}, 300},
      {"548 bytes", 548, {255}, 548},
      {"asks 576", 548, {57, 2, 0x02, 0x40, 255}, 576},
      {"asks 200", 548, {57, 2, 0x00, 0xc8, 255}, 548},
      {"asks 400, less than sent", 548, {57, 2, 0x01, 0x90, 255}, 400},
      {"asks more than the buffer", 548, {57, 2, 0xff, 0xff, 255}, kPacketSize},
      {"asks 1536 exactly", 548, {57, 2, 0x06, 0x00, 255}, 1536},
      {"not read in a 300-byte request", 300, {57, 2, 0x02, 0x40, 255}, 300},
      {"pads before it", 548, {0, 0, 0, 57, 2, 0x02, 0x40}, 576},
      {"behind another option", 548, {53, 1, 1, 57, 2, 0x02, 0x40}, 576},
      {"last one counts", 548, {57, 2, 0x02, 0x40, 57, 2, 0x03, 0x00}, 768},
      {"wrong length ignored", 548, {57, 3, 0x02, 0x40, 0, 255}, 548},
      {"after the end ignored", 548, {255, 57, 2, 0x02, 0x40}, 548},
      {"nothing read in an empty slot", 0, {57, 2, 0x02, 0x40}, 300},
  };
  for (const Case& c : cases) {
    Request r(c.received);
    // options writes behind the four bytes Request puts at offset::vendor, so each case's option
    // list is what the scan meets first.
    r.options(c.options);
    EXPECT_EQ(reply_length(r.data(), c.received), c.expected) << c.what;
  }
}

TEST(ReplyLength, LooksOnlyInsideTheFixedVendorArea) {
  // A 58-byte option fills the area up to offset 300; option 57 behind it is outside the scan.
  Request r(548);
  std::vector<std::uint8_t> opts = {43, 58};
  // Padding the tag and length with 58 bytes of 0x11 makes that option exactly 60 bytes long.
  opts.resize(60, 0x11);
  opts.insert(opts.end(), {57, 2, 0x02, 0x40});
  r.options(opts);
  EXPECT_EQ(reply_length(r.data(), 548), 548u);
  // An option whose length runs past the datagram ends the scan without reading beyond it.
  Request cut(302);
  // The 200 bytes this option claims reach far past the 302 received, so the scan stops and the
  // reply keeps the received 302.
  cut.options({57, 200});
  EXPECT_EQ(reply_length(cut.data(), 302), 302u);
}

class BuildReply : public ::testing::Test {
 protected:
  // These addresses are what the tests below expect: address in yiaddr, server in siaddr, gateway
  // in giaddr and option 3, mask in option 1, and the length 8 matches "tarnhost".
  ReplyValues values() {
    ReplyValues v;
    v.address = ip("192.168.1.20");
    v.gateway = ip("192.168.1.1");
    v.mask = ip("255.255.255.0");
    v.server = ip("10.77.0.1");
    v.host_name = "tarnhost";
    v.host_name_length = 8;
    return v;
  }
  // build_reply fills this with the reply length, its destination and whether the request came
  // through a relay.
  Reply reply;
};

// ciaddr and yiaddr are preset to show the reply overwrites them, and the bytes planted in sname,
// file and option 12 show which request bytes survive.
TEST_F(BuildReply, SetsEveryFieldOfADirectReply) {
  Request r(548);
  r.address(offset::ciaddr, "10.0.0.7").address(offset::yiaddr, "1.2.3.4");
  r.bytes[offset::sname + 40] = 0x77;    // the rest of an empty server name stays
  r.bytes[offset::file + 20] = 'x';      // and so does the rest of the file field
  r.options({12, 3, 'a', 'b', 'c', 255});
  // A copy taken before build_reply, because the reply is written into the same buffer as the
  // request.
  const Request before = r;

  ASSERT_EQ(build_reply(r.data(), r.length, values(), &reply), BuildResult::Built);
  const std::uint8_t* p = r.data();
  EXPECT_EQ(p[offset::op], kBootReply);
  EXPECT_EQ(0, std::memcmp(p + 1, before.bytes.data() + 1, offset::ciaddr - 1))
      << "htype, hlen, hops, xid, secs and flags are kept";
  EXPECT_EQ(field(p, offset::ciaddr), 0u);
  EXPECT_EQ(field(p, offset::yiaddr), ip("192.168.1.20"));
  EXPECT_EQ(field(p, offset::siaddr), ip("10.77.0.1"));
  EXPECT_EQ(field(p, offset::giaddr), ip("192.168.1.1"));
  EXPECT_EQ(0, std::memcmp(p + offset::chaddr, before.bytes.data() + offset::chaddr, kChaddrSize));
  // The name is written with its terminator and nothing beyond it, so byte 40 still holds the
  // planted 0x77.
  EXPECT_EQ(0, std::memcmp(p + offset::sname, "tarnhost", 8));
  EXPECT_EQ(p[offset::sname + 8], 0);
  EXPECT_EQ(p[offset::sname + 40], 0x77);
  EXPECT_EQ(0, std::memcmp(p + offset::file, "TRKNEL.QMV", 10));
  EXPECT_EQ(p[offset::file + 20], 'x');
  // The first four bytes are kept from the request, then come option 1 with the mask, option 3
  // with the gateway, and 255; the request's option 12 is overwritten.
  const std::uint8_t vendor[] = {99, 130, 83, 99, 1, 4, 255, 255, 255, 0, 3, 4, 192, 168, 1, 1, 255};
  EXPECT_EQ(0, std::memcmp(p + offset::vendor, vendor, sizeof vendor));
  // Every byte after those 17 up to reply.length is zero, so no request option lingers in the
  // reply.
  for (std::size_t i = offset::vendor + sizeof vendor; i < reply.length; ++i)
    ASSERT_EQ(p[i], 0) << "offset " << i;
  EXPECT_EQ(reply.length, 548u);
  // With giaddr zero in the request, the reply goes straight to the given address rather than to a
  // relay.
  EXPECT_EQ(reply.destination, ip("192.168.1.20"));
  EXPECT_FALSE(reply.relayed);
}

// A nonzero giaddr marks the request as relayed. The reply is addressed to that relay, giaddr is
// then overwritten with the gateway value, and a 300-byte request gives a 300-byte reply.
TEST_F(BuildReply, AnswersARelayedRequestToTheRelay) {
  Request r;
  r.address(offset::giaddr, "10.1.1.1");
  ASSERT_EQ(build_reply(r.data(), r.length, values(), &reply), BuildResult::Built);
  EXPECT_TRUE(reply.relayed);
  EXPECT_EQ(reply.destination, ip("10.1.1.1"));
  EXPECT_EQ(field(r.data(), offset::giaddr), ip("192.168.1.1"));
  EXPECT_EQ(reply.length, 300u);
}

TEST_F(BuildReply, ARelayIsKnownByItsAddressEvenWhenItIsTheOneGiven) {
  // Taking the given address for a direct client would enter the card's hardware address for
  // the relay's address and send to the client port.
  Request r;
  r.address(offset::giaddr, "192.168.1.20");
  ASSERT_EQ(build_reply(r.data(), r.length, values(), &reply), BuildResult::Built);
  EXPECT_TRUE(reply.relayed);
  EXPECT_EQ(reply.destination, ip("192.168.1.20"));
}

// The first four vendor bytes are copied through without being checked, and the options still
// follow at vendor+4.
TEST_F(BuildReply, KeepsTheFirstFourVendorBytesWhateverTheyAre) {
  Request r;
  r.text(offset::vendor, "ABCD");
  ASSERT_EQ(build_reply(r.data(), r.length, values(), &reply), BuildResult::Built);
  const std::uint8_t vendor[] = {'A', 'B', 'C', 'D', 1, 4, 255, 255, 255, 0, 3, 4};
  EXPECT_EQ(0, std::memcmp(r.data() + offset::vendor, vendor, sizeof vendor));
}

// Bytes 300 to 547 are dirtied and option 57 asks for 576. Every byte from the end of the 17-byte
// vendor block to 576 must read zero, covering both the dirtied received bytes and the 28 grown
// ones.
TEST_F(BuildReply, ZeroesTheGrowthAskedForByOption57) {
  Request r(548);
  r.options({57, 2, 0x02, 0x40, 255});
  for (std::size_t i = 300; i < 548; ++i) r.bytes[i] = 0xee;
  ASSERT_EQ(build_reply(r.data(), r.length, values(), &reply), BuildResult::Built);
  EXPECT_EQ(reply.length, 576u);
  for (std::size_t i = offset::vendor + 17; i < 576; ++i) ASSERT_EQ(r.bytes[i], 0) << i;
}

// The name in sname must match the host name exactly and with the same case. A prefix, a longer
// name, an uppercase copy and a field with no terminator are refused here, while an empty field is
// accepted in the other tests.
TEST_F(BuildReply, ChecksTheServerNameTheClientAskedFor) {
  struct Case {
    std::string sname;
    BuildResult expected;
  } cases[] = {
      {"tarnhost", BuildResult::Built},
      {"otherhost", BuildResult::ServerNameMismatch},
      {"tarn", BuildResult::ServerNameMismatch},
      {"tarnhostx", BuildResult::ServerNameMismatch},
      {"TARNHOST", BuildResult::ServerNameMismatch},
      {std::string(64, 'z'), BuildResult::ServerNameMismatch},  // no terminator in the field
  };
  for (const Case& c : cases) {
    Request r;
    r.text(offset::sname, c.sname);
    EXPECT_EQ(build_reply(r.data(), r.length, values(), &reply), c.expected) << c.sname;
    // For a built reply the name in the field reads back as the one asked for, and op has become a
    // reply.
    if (c.expected == BuildResult::Built) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data() + offset::sname)), c.sname);
      EXPECT_EQ(r.bytes[offset::op], kBootReply);
    }
  }
}

}  // namespace
}  // namespace tarnwell
