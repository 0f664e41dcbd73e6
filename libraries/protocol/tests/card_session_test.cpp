// The console session against the simulated card on a real pseudo-terminal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "link.h"
#include "pty_line.h"
#include "session.h"
#include "simcard_process.h"

namespace session = merrion::session;
using merrion::testing::FastClock;
using merrion::testing::SimCard;

namespace {

// One factor, passed both to the simulated card as "--time-scale" and to each fixture's clock_, so
// the card and the test are given the same scale.
constexpr unsigned kScale = 5;

// Puts the time-scale flags first and appends the test's own flags, so every fixture test's card
// runs at kScale.
std::vector<std::string> CardArgs(std::vector<std::string> extra) {
  std::vector<std::string> args = {"--time-scale", std::to_string(kScale)};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class CardSession : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so the next test never finds the port still open.
  void TearDown() override { session::Close(); }
  FastClock clock_{kScale};
};

}  // namespace

// The card answers only at 19200: opening at each other rate returns 1, and Close after each
// failed open lets the next attempt start from a closed port.
TEST_F(CardSession, LogsInAtTheCardsRateOnly) {
  SimCard card(CardArgs({"--baud", "19200"}));
  for (const char* other : {"2400", "9600", "38400"}) {
    EXPECT_EQ(session::InitializeComport(card.device(), other), 1) << other;
    session::Close();
  }
  ASSERT_EQ(session::InitializeComport(card.device(), "19200"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
  EXPECT_EQ(session::EndPacketMode(), 0);
}

// The wizard names ports COM1 to COM4; the environment maps one to the card's device.
TEST_F(CardSession, ComNameReachesTheMappedDevice) {
  SimCard card(CardArgs({}));
  // Overwrites any existing mapping; unsetenv below still runs when an EXPECT fails, because
  // EXPECT does not return.
  setenv("TESSARY_COM2", card.device(), 1);
  EXPECT_EQ(session::InitializeComport("COM2", "9600"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
  unsetenv("TESSARY_COM2");
}

TEST_F(CardSession, WrongPasswordThenTheRightOneOnTheSamePort) {
  SimCard card(CardArgs({"--user", "admin", "--password", "s3cret"}));
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  // Failed logins leave the port usable: after a wrong password and then a wrong user name, the
  // right pair still logs in without reopening.
  EXPECT_EQ(session::LoginPacketMode("admin", "wrong"), 1);
  EXPECT_EQ(session::LoginPacketMode("rvt", "s3cret"), 1) << "wrong user name";
  EXPECT_EQ(session::LoginPacketMode("admin", "s3cret"), 0);
}

TEST_F(CardSession, RefusedPassword) {
  SimCard card(CardArgs({"--refuse-password"}));
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 1);
}

// After end of packet mode the card's console sits in its menu: the next open recovers it.
TEST_F(CardSession, EndPacketModeLeavesTheMenuWhichTheNextOpenRecovers) {
  SimCard card(CardArgs({}));
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  ASSERT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
  ASSERT_EQ(session::EndPacketMode(), 0);
  session::Close();
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
}

// A session that ended without leaving packet mode: the card is revived with a lone SOH.
TEST_F(CardSession, CardLeftInPacketModeIsRevived) {
  SimCard card(CardArgs({}));
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  ASSERT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
  // Closes without EndPacketMode, so the card stays in packet mode for the next open.
  session::Close();
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
}

TEST_F(CardSession, ResetIsAcknowledgedThenTheCardIsSilentUntilRebooted) {
  SimCard card(CardArgs({"--reboot-ms", "6000"}));
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  ASSERT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
  ASSERT_EQ(session::ResetAdapter(), 0);
  session::Close();
  // Right after the acknowledged reset the card does not answer, so the open fails; the pause
  // below waits the same 6000 given to "--reboot-ms".
  EXPECT_EQ(session::InitializeComport(card.device(), "9600"), 1) << "still rebooting";
  session::Close();
  merrion::link::Pause(6000);
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
}

TEST_F(CardSession, EndPacketModeUnanswered) {
  // Frame 2 is the acknowledgement of the end of packet mode.
  SimCard card(CardArgs({"--drop", "2"}));
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  ASSERT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
  // With the acknowledgement dropped, EndPacketMode reports 1.
  EXPECT_EQ(session::EndPacketMode(), 1);
}

// Faults on the acknowledgement of the packet-mode login (the card's frame 1).
struct LoginFault {
  std::vector<std::string> fault;
  int result;
};

// Prints fault[0] and fault[1] to name each case, so every LoginFault needs a fault of at least
// two entries.
void PrintTo(const LoginFault& c, std::ostream* os) { *os << c.fault[0] << ' ' << c.fault[1]; }

class LoginFaults : public CardSession, public ::testing::WithParamInterface<LoginFault> {};

TEST_P(LoginFaults, Acknowledgement) {
  SimCard card(CardArgs(GetParam().fault));
  ASSERT_EQ(session::InitializeComport(card.device(), "9600"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), GetParam().result);
}

// A dropped, bad-CRC or other-kind acknowledgement fails the login, as does one 4000 late; noise
// or a 300 delay still lets it succeed.
INSTANTIATE_TEST_SUITE_P(Faults, LoginFaults,
                         ::testing::Values(LoginFault{{"--drop", "1"}, 1}, LoginFault{{"--bad-crc", "1"}, 1},
                                           LoginFault{{"--other-kind", "1"}, 1}, LoginFault{{"--noise", "1"}, 0},
                                           LoginFault{{"--late", "1:300"}, 0}, LoginFault{{"--late", "1:4000"}, 1}));

// With the protocol's own timing: open, log in, end packet mode.
TEST(CardSessionRealTime, OpenLoginEnd) {
  // No "--time-scale" here, and a plain TEST has no TearDown, so the session is closed explicitly
  // at the end.
  SimCard card({"--baud", "38400"});
  ASSERT_EQ(session::InitializeComport(card.device(), "38400"), 0);
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 0);
  EXPECT_EQ(session::EndPacketMode(), 0);
  session::Close();
}
