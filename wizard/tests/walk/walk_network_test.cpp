// The network roads in the real window: the wizard's thread in a network namespace of the test,
// the cards in another one. They need root; under CI they fail without it, elsewhere they say
// loudly that they were skipped.
#include <sys/stat.h>

#include "network/card_network.h"
#include "forms/bootp_config_form.h"
#include "image.h"
#include "tests/walk/walk_roads.h"

#define TARNWELL_CLIENT_SCRIPT TESSARY_SOURCE_DIR "/libraries/bootp/tests/bootp_client.py"
#include "../../../libraries/bootp/tests/testbed.cpp"

namespace tessary::wizard::testing {
namespace {

constexpr int kPort = 5021;
const Card kGood{"10.79.0.11", kPort, "card"};
const Card kNoLogin{"10.79.0.12", kPort, "login"};

class NetworkRoadTest : public RoadTest {
 protected:
  void Unavailable(const std::string& why) {
    if (std::getenv("CI") != nullptr) FAIL() << "the network roads cannot run in CI: " << why;
    std::fprintf(stderr, "\n*** WIZARD WALK NETWORK ROAD SKIPPED: %s ***\n\n", why.c_str());
    GTEST_SKIP() << "network road SKIPPED: " << why;
  }
  // The cards on their FTP servers; the wizard's thread joins their network.
  bool Cards(const std::vector<Card>& cards) {
    std::string why;
    net_ = CardNetwork::Create(cards, &why);
    if (!net_) {
      Unavailable(why);
      return false;
    }
    EXPECT_TRUE(net_->EnterWizard());
    return true;
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = start_directory_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Page 19: each address typed and added, the cards' FTP port typed.
  void ListCards(const std::vector<Card>& cards) {
    for (const Card& card : cards) {
      Type(Of("sendIp"), card.address, "the IP address box");
      Click(Of("AddIp"), "Add IP");
    }
    Type(Of("sendPort", 1), std::to_string(kPort), "the FTP server port");
    Shot("cards-listed");
    EXPECT_EQ(Look([](Gorlan& g) { return g.config().Get<forms::ListBox>("lstSendFtpIp").ListCount(); }),
              static_cast<int>(cards.size()));
  }
  // Custom, then the choice on page 1.
  void ToSelectionPage() {
    Start();
    Next(21, kMouse);
    Click(Of("UserType", 1), "Custom (Advanced)");
    Next(1, kMouse);
  }
  std::string Log() { return Look([](Gorlan& g) { return g.config().Get<forms::TextBox>("txtResponse").text(); }); }

  void SetUp() override {
    RoadTest::SetUp();
    on_hard_exit_ = [this] {
      peer_.reset();
      link_.reset();
      net_.reset();
    };
  }

  std::unique_ptr<CardNetwork> net_;
  std::unique_ptr<tarnwell::testbed::Link> link_;
  std::unique_ptr<tarnwell::testbed::Child> peer_;
};

// A firmware image as the card's firmware reader lays it out (kind 1 platform, 2 application).
std::string Image(int kind, size_t size, const char* name) {
  std::string payload(size, '\0');
  for (size_t i = 0; i < size; ++i) payload[i] = static_cast<char>((i * 131 + kind) >> 3);
  std::string h(firmware::kHeaderSize, '\0');
  auto put = [&](size_t at, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) h[at + i] = static_cast<char>(v >> (8 * i));
  };
  h.replace(0, 4, "TFWI");
  put(4, firmware::kFormatVersion, 2);
  put(6, firmware::kHeaderSize, 2);
  put(8, firmware::kCookie, 4);
  put(12, firmware::kModuleType, 2);
  h[14] = static_cast<char>(kind);
  h.replace(16, std::strlen(name), name);
  h.replace(28, 8, "Firmware");
  h.replace(68, 5, "v2.10");
  put(80, static_cast<uint32_t>(payload.size()), 4);
  put(84, firmware::Crc16Xmodem(0, reinterpret_cast<const uint8_t*>(payload.data()), payload.size()), 2);
  return h + payload;
}

// An unconfigured card broadcasts; the Found dialog comes up over the welcome page and the person
// types its addresses (Tab between them) and presses Finish; the card takes the address.
TEST_F(NetworkRoadTest, BootpCardAnsweredInNamespaces) {
  std::string why;
  link_ = tarnwell::testbed::Link::create(&why);
  if (!link_) return Unavailable(why);
  ASSERT_TRUE(link_->enter_server());
  ASSERT_NO_FATAL_FAILURE(Open(TESSARY_BIN_DIR));
  const std::string root = link_->dir() + "/ftp", said = link_->dir() + "/peer.json";
  mkdir(root.c_str(), 0777);
  auto bootp = [](Gorlan& g) -> forms::Form* { return &g.bootp_config(); };
  Walk([&] {
    Start();
    WaitFor("the search for cards", [this] { return gorlan_->config().state.NetworkAvailable; }, 10);
    Shot("searching");
    peer_ = std::make_unique<tarnwell::testbed::Child>(
        link_->in_client({"/usr/bin/python3", TESSARY_SOURCE_DIR "/wizard/network/card_peer.py", "--iface",
                          link_->client_if(), "--card", "02:5a:3c:00:15:01", "--root", root, "--timeout", "60"}),
        said);
    WaitFor("the Found dialog", [this] { return gorlan_->bootp_config().loaded() && gorlan_->bootp_config().visible(); },
            40);
    ExpectInFront("the Found dialog", Of(bootp, "cmdFinish"));
    Type(Of(bootp, "BootpTCPIP", 0), "10.77.1.5", "the card's System IP");
    TypeAfterTab(Of(bootp, "BootpTCPIP", 1), "255.255.0.0", "the card's Subnet Mask");
    TypeAfterTab(Of(bootp, "BootpTCPIP", 2), "10.77.0.1", "the card's Default Gateway");
    if (Look([](Gorlan& g) { return g.bootp_config().Get<forms::CheckBox>("chkStartBrowser").value() != 0; }))
      Click(Of(bootp, "chkStartBrowser"), "Start the browser");
    Shot("answer-typed");
    Click(Of(bootp, "cmdFinish"), "Finish of the Found dialog");
    WaitFor("the Found dialog to close", [this] { return !gorlan_->bootp_config().loaded(); }, 30);
    OnPage(0);
    WaitFor("the card to take its address", [&] { return ReadAll(said).find("\"assigned\"") != std::string::npos; },
            15);
  });
  EXPECT_NE(ReadAll(said).find("\"yiaddr\": \"10.77.1.5\""), std::string::npos) << ReadAll(said);
}

// A configuration file opened through Qt's dialog goes to a list of two cards typed in by hand:
// one takes it, the other refuses the login; the log says so, line by line.
TEST_F(NetworkRoadTest, TransferToAListOfCards) {
  if (!Cards({kGood, kNoLogin})) return;
  ASSERT_NO_FATAL_FAILURE(Open(SerialLibraries()));
  const std::string bytes = std::string("walk\0configuration", 18) + std::string(200000, 'x');
  const std::string file = Write("site.cfg", bytes);
  Walk([&] {
    ToSelectionPage();
    Click(Of("FileOption"), "Open a configuration file");
    Click(Of("NextButton"), "Next");
    AnswerFileDialog(file, "");
    OnPage(19);
    ListCards({kGood, kNoLogin});
    Next(18, kMouse);
    Click(Of("FinishButton"), "Apply");
    Answer("File transfer complete.", "OK", 60);
    Shot("log");
  });
  EXPECT_TRUE(ReadAll(net_->Folder(kGood) + "/site.cfg") == bytes) << "the card kept the file unchanged";
  const std::string log = Log();
  EXPECT_NE(log.find(kGood.address + "  \t Success"), std::string::npos) << log;
  EXPECT_NE(log.find(kNoLogin.address + "  \t Error:  Login failed"), std::string::npos) << log;
}

// Both firmware images chosen through Browse and Qt's open dialog, checked on the page, sent to a
// card at normal speed with the reboot wait shown on the transfer page.
TEST_F(NetworkRoadTest, FirmwareUpgradeOfACard) {
  if (!Cards({kGood})) return;
  // Upgrading is offered once the network is up.
  ASSERT_NO_FATAL_FAILURE(Open(SerialLibraries("ready")));
  const std::string plat_bytes = Image(1, 300000, "QelOS"), appl_bytes = Image(2, 200000, "QelApp");
  const std::string plat = Write("plat.bin", plat_bytes), appl = Write("appl.bin", appl_bytes);
  Walk([&] {
    ToSelectionPage();
    Click(Of("optFirmwareUpgrade"), "Upgrade firmware");
    Next(20, kMouse);
    Click(Of("Browse", 0), "Browse for the platform image");
    AnswerFileDialog(plat, "Open Firmware Binary Files");
    Click(Of("Browse", 1), "Browse for the application image");
    AnswerFileDialog(appl, "Open Firmware Binary Files");
    Shot("images-chosen");
    EXPECT_NE(Look([](Gorlan& g) { return g.config().Get<forms::Label>("Platform", 0).caption(); }).find("QelOS"),
              std::string::npos);
    Next(19, kMouse);
    ListCards({kGood});
    Next(18, kMouse);
    Click(Of("FinishButton"), "Apply");
    WaitFor("the reboot wait", [this] { return gorlan_->config().Get<forms::ProgressBar>("RebootBar").visible(); }, 30);
    Shot("rebooting");
    Answer("File transfer complete.", "OK", 90);
    Shot("log");
  });
  EXPECT_TRUE(ReadAll(net_->Folder(kGood) + "/plat.bin") == plat_bytes) << "the card kept the platform image";
  EXPECT_TRUE(ReadAll(net_->Folder(kGood) + "/appl.bin") == appl_bytes) << "the card kept the application image";
  EXPECT_NE(Log().find(kGood.address + "  \t Put: " + appl + " Success"), std::string::npos) << Log();
}

}  // namespace
}  // namespace tessary::wizard::testing
