// The stand-alone firmware-version read against the simulated card: page 4's step labels, the
// version texts it keeps and the port closed afterwards, with and without a card or a saved port.
#include <set>

#include "forms/procedures.h"
#include "serial/firmware_version.h"
#include "serial/serial_fixture.h"

namespace tessary::wizard::testing {
namespace {

// Every element of page 4's label array.
constexpr int kStatusLabels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25};

class FirmwareVersion : public SerialTest {
 protected:
  // A card that understands 2400 baud only, found by a search on COM2 and left closed, so the
  // saved port is COM2.
  std::unique_ptr<Card> SearchedCard(std::vector<std::string> args) {
    args.insert(args.begin(), {"--baud", "2400", "--version0", "v4.1.0", "--version1", "v4.1.0ms2"});
    auto card = std::make_unique<Card>("firmware", args);
    MapPorts({"", card->path()});
    StartWizard();
    EXPECT_EQ(FindComPort(config()), 0);
    EXPECT_EQ(CloseComPort(config()), 0);
    return card;
  }
  // Page 4 with every status label hidden.
  void HideLabels() {
    config().ShowPage(4);
    for (int element : kStatusLabels) C<forms::Label>("F4Label", element).SetVisible(false);
  }
  std::set<int> Shown() {
    std::set<int> shown;
    for (int element : kStatusLabels)
      if (C<forms::Label>("F4Label", element).visible()) shown.insert(element);
    return shown;
  }
};

TEST_F(FirmwareVersion, ReadsBothVersionTextsAndClosesThePort) {
  auto card = SearchedCard({});
  HideLabels();
  config().serial.CardVersionText0 = "stale";
  config().serial.CardVersionText1 = "stale";

  EXPECT_EQ(GetFirmwareVersion(config()), 0);
  EXPECT_EQ(Shown(), (std::set<int>{0, 7, 1, 8, 6, 21}));
  EXPECT_EQ(C<forms::Label>("F4Label", 6).caption().rfind("Getting Factory Information", 0), 0u);
  EXPECT_EQ(C<forms::Label>("F4Label", 21).caption(), "OK");
  EXPECT_EQ(config().serial.CardVersionText0, "v4.1.0");
  EXPECT_EQ(config().serial.CardVersionText1, "v4.1.0ms2");
  EXPECT_TRUE(card->Logged("login packet rvt"));
  EXPECT_TRUE(card->Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card->path()));
}

// The saved port reopens at 2400 baud whatever rate the search found: a card that answers only at
// 9600 is found by the search but not reached by the read.
TEST_F(FirmwareVersion, SavedPortIsOpenedAt2400Only) {
  auto card = std::make_unique<Card>("fast", std::vector<std::string>{"--baud", "9600"});
  MapPorts({card->path()});
  StartWizard();
  ASSERT_EQ(FindComPort(config()), 0);
  ASSERT_EQ(CloseComPort(config()), 0);
  HideLabels();

  EXPECT_EQ(GetFirmwareVersion(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 13}));
  EXPECT_EQ(C<forms::Label>("F4Label", 13).caption(), "FAILED");
  EXPECT_FALSE(HeldOpen(card->path()));
}

// No earlier search: the port name is empty and the open fails, even with a card on COM1.
TEST_F(FirmwareVersion, WithoutASavedPortTheOpenFails) {
  Card card("unsearched", {"--baud", "2400"});
  MapPorts({card.path()});
  StartWizard();
  ASSERT_EQ(config().serial.PortName, "");
  HideLabels();

  EXPECT_EQ(GetFirmwareVersion(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 13}));
  EXPECT_FALSE(card.Logged("login"));
  EXPECT_FALSE(HeldOpen(card.path()));
}

// The card that answered the search is gone: its port no longer exists.
TEST_F(FirmwareVersion, WithoutACardTheOpenFails) {
  auto card = SearchedCard({});
  MapPorts({});
  HideLabels();
  config().serial.CardVersionText0 = "earlier";

  EXPECT_EQ(GetFirmwareVersion(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 13}));
  EXPECT_EQ(config().serial.CardVersionText0, "earlier");
}

TEST_F(FirmwareVersion, CancelledLoginEndsWithoutEndingPacketMode) {
  auto card = SearchedCard({"--user", "admin"});
  HideLabels();
  AnswerLoginDialog("admin", "wrong", false);

  EXPECT_EQ(GetFirmwareVersion(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 7, 1, 14}));
  EXPECT_FALSE(card->Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card->path()));
}

TEST_F(FirmwareVersion, FailedManufactureReadStillEndsPacketMode) {
  auto card = SearchedCard({"--drop", "2"});  // frame 2 answers the first manufacture request
  HideLabels();
  config().serial.CardVersionText1 = "earlier";

  EXPECT_EQ(GetFirmwareVersion(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 7, 1, 8, 6, 22}));
  EXPECT_EQ(config().serial.CardVersionText1, "earlier");
  EXPECT_TRUE(card->Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card->path()));
}

}  // namespace
}  // namespace tessary::wizard::testing
