// The port search, the packet-mode login with its dialog and the end of packet mode, against the
// simulated card on a pseudo-terminal reached as COM1 to COM4.
#include "forms/procedures.h"
#include "serial/serial_fixture.h"

namespace tessary::wizard::testing {
namespace {

struct Placement {
  int port;  // 1 to 4
  const char* baud;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << "COM" << p.port << " at " << p.baud; }

class PortSearch : public SerialTest, public ::testing::WithParamInterface<Placement> {};

// The other ports do not exist; the card's port is tried at the lower rates first.
TEST_P(PortSearch, FindsTheCardsPortAndLeavesItAtThePrompt) {
  const Placement p = GetParam();
  Card card("search", {"--baud", p.baud});
  std::vector<std::string> devices(4);
  devices[p.port - 1] = card.path();
  MapPorts(devices);
  StartWizard();
  config().serial.PortName = "before";

  ASSERT_EQ(FindComPort(config()), 0);
  EXPECT_EQ(config().serial.PortName, "COM" + std::to_string(p.port));
  EXPECT_TRUE(HeldOpen(card.path())) << "the port stays open for the login";
  EXPECT_EQ(LoginPacketMode(config()), 0) << "the console waits at its prompt";
  EXPECT_EQ(EndPacketMode(config()), 0);
  EXPECT_EQ(CloseComPort(config()), 0);
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_TRUE(card.Logged("login packet rvt"));
  EXPECT_TRUE(card.Logged("end packet mode"));
}

std::vector<Placement> EveryPlacement() {
  std::vector<Placement> all;
  for (int port = 1; port <= 4; ++port)
    for (const char* baud : {"2400", "9600", "19200", "38400"}) all.push_back({port, baud});
  return all;
}

INSTANTIATE_TEST_SUITE_P(ComPortsAndRates, PortSearch, ::testing::ValuesIn(EveryPlacement()),
                         [](const auto& info) { return "COM" + std::to_string(info.param.port) + "_" + info.param.baud; });

class SerialSession : public SerialTest {};

// The tries a search makes on silent lines: every rate of a port, lowest first, before the next port.
std::vector<std::string> Tries(std::initializer_list<int> ports) {
  std::vector<std::string> tries;
  for (int port : ports)
    for (const char* baud : {"2400", "9600", "19200", "38400"}) tries.push_back("COM" + std::to_string(port) + " " + baud);
  return tries;
}

// Lines on COM1, COM2 and COM4 where nothing answers: COM1 and COM2 are tried at every rate in turn
// and left free, COM4 is never tried once the card answered on COM3.
TEST_F(SerialSession, CardOnlyOnCom3At19200) {
  TryLog tries;
  ListeningLine com1("COM1", tries), com2("COM2", tries), com4("COM4", tries);
  Card card("com3", {"--baud", "19200"});
  MapPorts({com1.path(), com2.path(), card.path(), com4.path()});
  StartWizard();

  ASSERT_EQ(FindComPort(config()), 0);
  EXPECT_EQ(config().serial.PortName, "COM3");
  EXPECT_EQ(tries.entries(), Tries({1, 2}));
  for (const SilentLine* line : {&com1, &com2, &com4}) {
    EXPECT_FALSE(HeldOpen(line->path()));
    EXPECT_TRUE(FreeForAnotherOpener(line->path())) << line->path();
  }
  EXPECT_FALSE(FreeForAnotherOpener(card.path())) << "the card's port stays open for the login";
  EXPECT_EQ(CloseComPort(config()), 0);
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_TRUE(FreeForAnotherOpener(card.path()));
}

// Sixteen tries, COM1 to COM4 in turn, each at 2400, 9600, 19200 and 38400 baud in that order.
TEST_F(SerialSession, NoCardAnywhereLeavesThePortNameAndEveryPortClosed) {
  TryLog tries;
  ListeningLine com1("COM1", tries), com2("COM2", tries), com3("COM3", tries), com4("COM4", tries);
  MapPorts({com1.path(), com2.path(), com3.path(), com4.path()});
  StartWizard();
  config().serial.PortName = "COM2";

  EXPECT_EQ(FindComPort(config()), 1);
  EXPECT_EQ(config().serial.PortName, "COM2");
  EXPECT_EQ(tries.entries(), Tries({1, 2, 3, 4}));
  for (const SilentLine* line : {&com1, &com2, &com3, &com4}) {
    EXPECT_FALSE(HeldOpen(line->path()));
    EXPECT_TRUE(FreeForAnotherOpener(line->path())) << line->path();
  }
}

// The card takes another pair: the dialog shows, the person enters the card's pair, and that pair
// serves this login and every later one.
TEST_F(SerialSession, RefusedLoginIsRetriedWithThePairFromTheDialog) {
  Card card("login", {"--user", "admin", "--password", "s3cret"});
  MapPorts({card.path()});
  StartWizard();
  ASSERT_EQ(FindComPort(config()), 0);

  AnswerLoginDialog("admin", "s3cret");
  EXPECT_EQ(LoginPacketMode(config()), 0);
  EXPECT_EQ(config().state.LoginUserName, "admin");
  EXPECT_EQ(config().state.LoginPassword, "s3cret");
  EXPECT_EQ(EndPacketMode(config()), 0);
  EXPECT_EQ(CloseComPort(config()), 0);
  EXPECT_FALSE(HeldOpen(card.path()));

  // A second session logs in at once with the new pair: no dialog is shown.
  ASSERT_EQ(FindComPort(config()), 0);
  EXPECT_EQ(LoginPacketMode(config()), 0);
  EXPECT_EQ(EndPacketMode(config()), 0);
  EXPECT_EQ(CloseComPort(config()), 0);

  std::vector<std::string> logins;
  for (const std::string& line : card.Log())
    if (line.rfind("login ", 0) == 0) logins.push_back(line);
  EXPECT_EQ(logins, (std::vector<std::string>{"login refused rvt", "login packet admin", "login packet admin"}));
}

TEST_F(SerialSession, CancelInTheLoginDialogGivesUpAndKeepsThePair) {
  Card card("cancel", {"--user", "admin", "--password", "s3cret"});
  MapPorts({card.path()});
  StartWizard();
  ASSERT_EQ(FindComPort(config()), 0);

  AnswerLoginDialog("admin", "typed but cancelled", false);
  EXPECT_EQ(LoginPacketMode(config()), 1);
  EXPECT_EQ(config().state.LoginUserName, "rvt");
  EXPECT_EQ(config().state.LoginPassword, "rvt");
  EXPECT_EQ(CloseComPort(config()), 0);
  EXPECT_FALSE(HeldOpen(card.path()));
}

// A card that does not answer the end of packet mode has its port closed at once.
TEST_F(SerialSession, UnansweredEndOfPacketModeClosesThePort) {
  Card card("end", {"--drop", "2"});  // frame 2 acknowledges the end of packet mode
  MapPorts({card.path()});
  StartWizard();
  ASSERT_EQ(FindComPort(config()), 0);
  ASSERT_EQ(LoginPacketMode(config()), 0);
  EXPECT_EQ(EndPacketMode(config()), 0);
  EXPECT_FALSE(HeldOpen(card.path()));
}

TEST_F(SerialSession, ResetIsAcknowledgedByTheCard) {
  Card card("reset", {});
  MapPorts({"", card.path()});
  StartWizard();
  ASSERT_EQ(FindComPort(config()), 0);
  ASSERT_EQ(LoginPacketMode(config()), 0);
  EXPECT_EQ(ResetCard(config()), 0);
  EXPECT_TRUE(card.Logged("reset"));
  EXPECT_EQ(CloseComPort(config()), 0);
}

// The remembered port reopens at 2400 baud whatever rate the search found; with no search behind
// it the port name is empty and the open fails.
TEST_F(SerialSession, SavedPortOpensAt2400) {
  Card slow("slow", {"--baud", "2400"});
  MapPorts({"", slow.path()});
  StartWizard();
  EXPECT_EQ(OpenSavedComPort(config()), 1) << "no search yet";
  ASSERT_EQ(FindComPort(config()), 0);
  ASSERT_EQ(CloseComPort(config()), 0);
  EXPECT_EQ(OpenSavedComPort(config()), 0);
  EXPECT_EQ(LoginPacketMode(config()), 0);
  EXPECT_EQ(CloseComPort(config()), 0);
  EXPECT_FALSE(HeldOpen(slow.path()));
}

}  // namespace
}  // namespace tessary::wizard::testing
