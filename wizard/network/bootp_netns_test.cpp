// BOOTP end to end: the wizard runs headless in a network namespace made by the test; an
// unconfigured card (card_peer.py: scapy, then a real FTP server on the address it was given) runs
// in a second namespace joined by a veth pair. One Tarnwell server serves the whole program, so the
// tests share it in order and the last one closes it.
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "forms/bootp_config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "network/bootp_server.h"
#include "tessary/ping.h"
#include "tests/as_user.h"
#include "tests/wizard_fixture.h"

#define TARNWELL_CLIENT_SCRIPT TESSARY_SOURCE_DIR "/libraries/bootp/tests/bootp_client.py"
#include "../../libraries/bootp/tests/testbed.cpp"

namespace tessary::wizard::testing {
namespace {

namespace person = forms::person;
using forms::Answer;
using forms::CommandButton;
using forms::TextBox;

constexpr char kPeer[] = TESSARY_SOURCE_DIR "/wizard/network/card_peer.py";
constexpr char kCard[] = "02:5a:3c:00:15:01";
constexpr char kCardText[] = "02-5A-3C-00-15-01";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The one link of the program: made once, entered by the main thread before the server starts.
tarnwell::testbed::Link* SharedLink(std::string* why) {
  static std::unique_ptr<tarnwell::testbed::Link> link;
  static std::string reason;
  static bool tried = false;
  if (!tried) {
    tried = true;
    link = tarnwell::testbed::Link::create(&reason);
    if (link && !link->enter_server()) {
      reason = "cannot enter the server namespace";
      link.reset();
    }
  }
  *why = reason;
  return link.get();
}

class BootpNetnsTest : public WizardTest {
 protected:
  void SetUp() override {
    std::string why;
    link_ = SharedLink(&why);
    if (!link_) {
      if (std::getenv("CI") != nullptr) FAIL() << "BOOTP namespace tests cannot run in CI: " << why;
      std::fprintf(stderr, "\n*** WIZARD BOOTP NAMESPACE TESTS SKIPPED: %s ***\n\n", why.c_str());
      GTEST_SKIP() << "wizard BOOTP namespace tests SKIPPED: " << why;
    }
    ftp_root_ = link_->dir() + "/ftp-" + std::to_string(counter_++);
    mkdir(ftp_root_.c_str(), 0777);
    Open();
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
    RunUntil([&] { return config().state.NetworkAvailable; }, 5);
    ASSERT_TRUE(config().state.NetworkAvailable) << "the BOOTP server did not come up";
  }
  void TearDown() override {
    peer_.reset();
    // Requests the card left queued at the program's one server are drained here, so that the next
    // test starts with only its own cards.
    if (gorlan_ && config().loaded() && config().state.NetworkAvailable) {
      int entry = 0;
      for (int pass = 0; pass < 2; ++pass) PollBootpRequests(config(), entry);
    }
    WizardTest::TearDown();
  }

  // Starts the card; `also` lists more hardware addresses that only broadcast.
  // `more` holds further options of the card.
  void StartCard(const std::string& also = "", const std::string& relay = "", bool refuse_uploads = false,
                 const std::vector<std::string>& more = {}) {
    std::vector<std::string> argv = {"/usr/bin/python3", kPeer, "--iface", link_->client_if(), "--card", card_,
                                     "--root", ftp_root_, "--timeout", "60"};
    if (!also.empty()) argv.insert(argv.end(), {"--also", also});
    if (!relay.empty()) argv.insert(argv.end(), {"--relay", relay});
    if (refuse_uploads) argv.push_back("--refuse-uploads");
    argv.insert(argv.end(), more.begin(), more.end());
    peer_out_ = link_->dir() + "/peer-" + std::to_string(counter_++) + ".json";
    peer_ = std::make_unique<tarnwell::testbed::Child>(link_->in_client(argv), peer_out_);
    ASSERT_TRUE(peer_->started());
    ASSERT_TRUE(WaitReal([&] { return PeerSaid("started"); }, 20)) << "the card did not start";
  }
  bool PeerSaid(const std::string& what) const { return ReadAll(peer_out_).find(what) != std::string::npos; }
  // The peer's JSON line holding `key`, or "".
  std::string PeerLine(const std::string& key) const {
    std::istringstream lines(ReadAll(peer_out_));
    for (std::string line; std::getline(lines, line);)
      if (line.find(key) != std::string::npos) return line;
    return "";
  }
  static bool WaitReal(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  // Lets the wizard's timers run (virtual time) while real time passes for the peer.
  void RunUntil(const std::function<bool()>& done, double real_seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      ui_->Idle(0.5);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  BootpConfig& Dialog() { return gorlan_->bootp_config(); }
  template <class T>
  T& D(const std::string& name, int index = kSingle) {
    return Dialog().Get<T>(name, index);
  }
  void WaitForDialog() {
    RunUntil([&] { return Dialog().loaded() && Dialog().visible(); }, 25);
    ASSERT_TRUE(Dialog().loaded() && Dialog().visible()) << ReadAll(peer_out_);
  }
  static void Retype(TextBox& box, const std::string& text) {
    box.SetText("");
    person::Type(box, text);
  }
  // A card's hardware address as the peer writes it ("02-5A-3C-00-15-01" gives "02:5a:3c:00:15:01").
  static std::string PeerMac(std::string text) {
    for (char& c : text) c = c == '-' ? ':' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  tarnwell::testbed::Link* link_ = nullptr;
  std::string card_ = kCard;  // the hardware address of the card StartCard starts
  std::unique_ptr<tarnwell::testbed::Child> peer_;
  std::string peer_out_, ftp_root_;
  static inline int counter_ = 0;
};

TEST_F(BootpNetnsTest, FoundCardIsOfferedAndAnsweredFromTheDialogFieldByField) {
  StartCard("02:5a:3d:00:00:09");  // another maker's device on the same wire
  WaitForDialog();
  // The welcome page shows the Found button in place of the hints, over a disabled main window.
  EXPECT_EQ(C<forms::Label>("Label", 83).caption(), "Found an unconfigured Management Card.");
  EXPECT_TRUE(C<CommandButton>("cmdBootpConfig").visible());
  EXPECT_FALSE(C<forms::Frame>("Frame1").visible());
  EXPECT_FALSE(config().enabled());
  EXPECT_FALSE(C<forms::Timer>("UpdateTimer").enabled());
  EXPECT_EQ(D<forms::Label>("BootpMac").caption(), kCardText);
  EXPECT_FALSE(D<CommandButton>("cmdFinish").enabled());
  EXPECT_EQ(Requesters().CardCount(), 1) << "the other maker's device is not kept";
  EXPECT_EQ(C<forms::ComboBox>("BootpMacAddr").ListCount(), 1);

  Retype(D<TextBox>("BootpTCPIP", 0), "010.77.1.5");  // leading zeros: decimal 10.77.1.5
  Retype(D<TextBox>("BootpTCPIP", 1), "255.255.0.0");
  EXPECT_FALSE(D<CommandButton>("cmdFinish").enabled()) << "a gateway of 0.0.0.0 keeps Finish off";
  Retype(D<TextBox>("BootpTCPIP", 2), "10.77.0.1");
  ASSERT_TRUE(D<CommandButton>("cmdFinish").enabled());
  D<forms::CheckBox>("chkStartBrowser").SetValue(0);
  person::Click(D<CommandButton>("cmdFinish"));

  EXPECT_FALSE(Dialog().loaded());
  EXPECT_TRUE(config().enabled());
  EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
  EXPECT_FALSE(C<CommandButton>("cmdBootpConfig").visible());
  EXPECT_EQ(C<forms::Label>("Label", 83).caption(), "Searching for unconfigured Management Cards.");
  ASSERT_TRUE(WaitReal([&] { return PeerSaid("\"assigned\""); }, 10)) << ReadAll(peer_out_);
  std::string reply = PeerLine("\"reply\": \"" + std::string(kCard));
  EXPECT_NE(reply.find("\"yiaddr\": \"10.77.1.5\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"mask\": \"255.255.0.0\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"router\": \"10.77.0.1\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"giaddr\": \"10.77.0.1\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"dport\": 68"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"eth_dst\": \"02:5a:3c:00:15:01\""), std::string::npos) << reply;
  EXPECT_EQ(PeerLine("\"reply\": \"02:5a:3d"), "") << "the other maker's device got no reply";
  // The ARP entry on the wizard's side, and the card answers at its new address.
  std::string neighbours = link_->dir() + "/neigh.txt";
  tarnwell::testbed::Child show({"/usr/sbin/ip", "neigh", "show", "10.77.1.5"}, neighbours);
  show.wait();
  EXPECT_NE(ReadAll(neighbours).find("02:5a:3c:00:15:01"), std::string::npos) << ReadAll(neighbours);
  EXPECT_EQ(qPing("10.77.1.5", 3), kPingAnswered);
  EXPECT_EQ(C<forms::ComboBox>("BootpMacAddr").ListCount(), 0) << "the answered card left the list";
}

TEST_F(BootpNetnsTest, AnAddressInUseIsRefusedBeforeAnyReplyAndCancelIgnoresTheCard) {
  StartCard();
  WaitForDialog();
  // The client side's own address answers a ping.
  Retype(D<TextBox>("BootpTCPIP", 0), tarnwell::testbed::kClientAddress);
  Retype(D<TextBox>("BootpTCPIP", 1), "255.255.0.0");
  Retype(D<TextBox>("BootpTCPIP", 2), "10.77.0.1");
  ui_->ExpectBox(std::string("The IP address entered (") + tarnwell::testbed::kClientAddress +
                 ") is in use, please re-enter a new IP address.");
  person::Click(D<CommandButton>("cmdFinish"));
  EXPECT_TRUE(Dialog().loaded()) << "the dialog stays for another address";
  EXPECT_TRUE(D<CommandButton>("cmdFinish").enabled());
  EXPECT_TRUE(D<CommandButton>("cmdIgnore").enabled());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(PeerLine("\"reply\""), "") << "no reply went out";
  int entry = TaggedBootpEntry(config());
  ASSERT_GE(entry, 0);
  person::Click(D<CommandButton>("cmdIgnore"));
  EXPECT_FALSE(Dialog().loaded());
  EXPECT_TRUE(config().enabled());
  EXPECT_EQ(C<CommandButton>("NextButton").tag(), "True");
  EXPECT_FALSE(Requesters()[entry].Offer);
  EXPECT_TRUE(C<forms::Frame>("Frame1").visible());
  EXPECT_EQ(config().state.SearchTextStep, 1);
  // Ignored: the card is not offered again by itself.
  RunUntil([] { return false; }, 4);
  EXPECT_FALSE(Dialog().loaded());
  EXPECT_EQ(PeerLine("\"reply\""), "");
}

TEST_F(BootpNetnsTest, TwoCardsAreOfferedOneAfterTheOtherAndARelayedOneIsAnsweredToTheRelay) {
  StartCard("02:5a:3c:00:15:02", "02:5a:3c:00:15:02");
  RunUntil([] { return Requesters().CardCount() >= 2; }, 25);
  ASSERT_EQ(Requesters().CardCount(), 2) << ReadAll(peer_out_);
  for (int round = 0; round < 2; ++round) {
    WaitForDialog();
    std::string mac = D<forms::Label>("BootpMac").caption();
    Retype(D<TextBox>("BootpTCPIP", 0), round == 0 ? "10.77.2.1" : "10.77.2.2");
    Retype(D<TextBox>("BootpTCPIP", 1), "255.255.0.0");
    Retype(D<TextBox>("BootpTCPIP", 2), "10.77.0.1");
    D<forms::CheckBox>("chkStartBrowser").SetValue(0);
    person::Click(D<CommandButton>("cmdFinish"));
    ASSERT_FALSE(Dialog().loaded()) << "round " << round << " " << mac;
  }
  ASSERT_TRUE(WaitReal([&] {
    return !PeerLine("02:5a:3c:00:15:02\", \"yiaddr").empty() && !PeerLine(std::string(kCard) + "\", \"yiaddr").empty();
  }, 10)) << ReadAll(peer_out_);
  std::string relayed = PeerLine("02:5a:3c:00:15:02\", \"yiaddr");
  EXPECT_NE(relayed.find("\"ip_dst\": \"10.77.0.2\""), std::string::npos) << relayed;
  EXPECT_NE(relayed.find("\"dport\": 67"), std::string::npos) << relayed;
}

// A reply the card's request does not accept (it asks for another server by name) fails: the card
// stays found, and Found shows it again. Minimising or restoring the main window while the dialog
// is open leaves the search waiting.
TEST_F(BootpNetnsTest, AFailedReplyKeepsTheCardAndFoundReopensItsDialog) {
  // A card of its own: requests that earlier tests' cards left queued at the server are answerable.
  card_ = "02:5a:3c:00:15:11";
  const std::string text = "02-5A-3C-00-15-11";
  StartCard("", "", false, {"--other-server", card_});
  RunUntil([&] { return Requesters().Find(text) >= 0 && Dialog().loaded() && Dialog().visible() &&
                        D<forms::Label>("BootpMac").caption() == text; }, 25);
  ASSERT_TRUE(Dialog().loaded() && Dialog().visible());
  const int entry = Requesters().Find(text);
  ASSERT_GE(entry, 0);
  auto& timer = C<forms::Timer>("UpdateTimer");
  auto& list = C<forms::ComboBox>("BootpMacAddr");
  // The only card found in this test: the list grew from none to one and shows it.
  ASSERT_EQ(list.ListCount(), 1) << "cards of earlier tests are not listed";
  EXPECT_EQ(list.text(), "Card " + std::to_string(entry + 1) + ": " + text) << "the one card is shown";
  for (auto state : {forms::WindowState::kMinimized, forms::WindowState::kMaximized, forms::WindowState::kNormal}) {
    ASSERT_TRUE(person::SetWindowState(config(), state));
    EXPECT_FALSE(timer.enabled()) << "window state " << static_cast<int>(state);
  }
  int beeps = ui_->beeps();
  RunUntil([] { return false; }, 1);
  EXPECT_EQ(ui_->beeps(), beeps) << "no card is offered over the open dialog";

  Retype(D<TextBox>("BootpTCPIP", 0), "10.77.6.1");
  Retype(D<TextBox>("BootpTCPIP", 1), "255.255.0.0");
  Retype(D<TextBox>("BootpTCPIP", 2), "10.77.0.1");
  D<forms::CheckBox>("chkStartBrowser").SetValue(0);
  ui_->ExpectBox("The server name doesn't match our Host name.");
  person::Click(D<CommandButton>("cmdFinish"));
  EXPECT_FALSE(Dialog().loaded());
  EXPECT_TRUE(timer.enabled());
  EXPECT_TRUE(Requesters().Live(entry));
  EXPECT_EQ(list.List(Requesters()[entry].CardListIndex), "Card " + std::to_string(entry + 1) + ": " + text)
      << "the card stays listed";
  ASSERT_TRUE(C<CommandButton>("cmdBootpConfig").visible());

  person::Click(C<CommandButton>("cmdBootpConfig"));
  ASSERT_TRUE(Dialog().loaded() && Dialog().visible());
  EXPECT_EQ(D<forms::Label>("BootpMac").caption(), text);
  EXPECT_FALSE(timer.enabled());
  person::Click(D<CommandButton>("cmdIgnore"));
  EXPECT_EQ(PeerLine("\"reply\""), "") << "the card asked for another server";
}

// Only checked addresses reach a card: an entry that holds 0.0.0.0 or no dotted quad is refused
// with a message, nothing goes out, and the card stays listed for a good answer.
TEST_F(BootpNetnsTest, AReplyIsSentOnlyWithCheckedAddresses) {
  StartCard();
  WaitForDialog();
  person::Click(D<CommandButton>("cmdIgnore"));
  const int entry = Requesters().Find(kCardText);
  ASSERT_TRUE(Requesters().Live(entry));
  struct Case {
    const char* ip;
    const char* mask;
    const char* gateway;
    const char* refused;
  };
  const Case cases[] = {
      {"0.0.0.0", "255.255.0.0", "10.77.0.1", "System IP address (0.0.0.0)"},
      {"10.77.300.1", "255.255.0.0", "10.77.0.1", "System IP address (10.77.300.1)"},
      {"10.77.7.1", "255.255.0", "10.77.0.1", "Subnet Mask (255.255.0)"},
      {"10.77.7.1", "000.0.00.0", "10.77.0.1", "Subnet Mask (000.0.00.0)"},
      {"10.77.7.1", "255.255.0.0", "0.0.0.0", "Default Gateway (0.0.0.0)"},
      {"10.77.7.1", "255.255.0.0", "", "Default Gateway ()"},
  };
  for (const Case& c : cases) {
    Requester& card = Requesters()[entry];
    card.CardIp = c.ip;
    card.CardMask = c.mask;
    card.CardGateway = c.gateway;
    ui_->ExpectBox("Card " + std::to_string(entry + 1) + " was not answered: its " + c.refused +
                   " is not a valid address.");
    std::string log;
    EXPECT_EQ(SendBootpReplyToCard(config(), entry, log), 1) << c.refused;
    EXPECT_EQ(log, "");
    EXPECT_TRUE(Requesters().Live(entry));
    EXPECT_EQ(C<forms::ComboBox>("BootpMacAddr").List(Requesters()[entry].CardListIndex),
              "Card " + std::to_string(entry + 1) + ": " + kCardText)
        << "the card stays listed";
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(PeerLine("\"reply\""), "") << "no reply went out";

  Requester& card = Requesters()[entry];
  card.CardIp = "10.77.7.1";
  card.CardMask = "255.255.0.0";
  card.CardGateway = "10.77.0.1";
  std::string log;
  EXPECT_EQ(SendBootpReplyToCard(config(), entry, log), 0);
  ASSERT_TRUE(WaitReal([&] { return PeerSaid("\"assigned\""); }, 10)) << ReadAll(peer_out_);
  EXPECT_NE(PeerLine("\"reply\"").find("\"yiaddr\": \"10.77.7.1\""), std::string::npos);
}

// Welcome page in remote express mode, the dialog ignored, then the wizard's own pages.
class BootpPagesTest : public BootpNetnsTest {
 protected:
  void ToPage26(const std::string& address) {
    config().state.RemoteExpressMode = true;
    WaitForDialog();
    person::Click(D<CommandButton>("cmdIgnore"));
    person::Click(C<CommandButton>("NextButton"));
    ASSERT_EQ(config().state.CurrentPage, 23);
    auto& list = C<forms::ComboBox>("BootpMacAddr");
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0), std::string("Card 1: ") + kCardText);
    EXPECT_FALSE(C<CommandButton>("NextButton").enabled());
    list.SetListIndex(0);
    Retype(C<TextBox>("BootpTCPIP", 0), address);
    Retype(C<TextBox>("BootpTCPIP", 1), "255.255.0.0");
    Retype(C<TextBox>("BootpTCPIP", 2), "10.77.0.1");
    ASSERT_TRUE(C<CommandButton>("NextButton").enabled());
    ui_->ExpectBox("Checking if IP address is in use.");
    person::Click(C<CommandButton>("NextButton"));
    ASSERT_EQ(config().state.CurrentPage, 26);
  }
  // The person types the page's three addresses: `ip`, 255.255.0.0 and 10.77.0.1.
  void TypeAddresses(const std::string& ip) {
    Retype(C<TextBox>("BootpTCPIP", 0), ip);
    Retype(C<TextBox>("BootpTCPIP", 1), "255.255.0.0");
    Retype(C<TextBox>("BootpTCPIP", 2), "10.77.0.1");
  }
  forms::ComboBox& List() { return C<forms::ComboBox>("BootpMacAddr"); }
};

TEST_F(BootpPagesTest, FinishAnswersTheCardAndUploadsItsDescription) {
  StartCard();
  ToPage26("10.77.3.7");
  person::Click(C<forms::CheckBox>("SendDescription"));
  EXPECT_TRUE(C<TextBox>("Description", 0).enabled());
  Retype(C<TextBox>("Description", 0), "ups-rack-4");
  Retype(C<TextBox>("Description", 1), "Ops desk");
  Retype(C<TextBox>("Description", 2), "Hall B");
  C<forms::CheckBox>("chkStartBrowser", 1).SetValue(0);
  bool lstNetwork0 = C<forms::ListBox>("lstNetwork").Selected(0);
  // Close and Help are off while Finish waits.
  bool close_during = true, help_during = true;
  ui_->At(0.2, [&] {
    close_during = C<CommandButton>("CloseButton").enabled();
    help_during = C<CommandButton>("HelpButton").enabled();
  });
  person::Click(C<CommandButton>("FinishButton"));
  EXPECT_FALSE(close_during);
  EXPECT_FALSE(help_during);
  EXPECT_EQ(config().state.CurrentPage, 23);
  EXPECT_TRUE(config().state.RemoteExpressMode);
  EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
  EXPECT_TRUE(C<CommandButton>("CloseButton").enabled());
  EXPECT_TRUE(C<CommandButton>("HelpButton").enabled());
  EXPECT_EQ(C<forms::ComboBox>("BootpMacAddr").ListCount(), 0);
  EXPECT_FALSE(C<forms::ComboBox>("BootpMacAddr").enabled());
  EXPECT_EQ(C<forms::Label>("Label", 57).caption(), "Found 0 unconfigured Management Cards...");
  EXPECT_EQ(C<forms::ListBox>("lstNetwork").Selected(0), lstNetwork0) << "page 15 keeps its selections";
  const std::string log = C<TextBox>("BootpLog").text();
  EXPECT_EQ(log, std::string("Successfully sent to Card 1: \r\nMAC Address: ") + kCardText +
                     "\r\nSystem IP:  10.77.3.7\r\nSubnet Mask:  255.255.0.0\r\nDefault Gateway:  10.77.0.1\r\n"
                     "Name: ups-rack-4\r\nContact: Ops desk\r\nLocation: Hall B\r\n" +
                     std::string(42, '-') + "\r\n");
  std::string uploaded = ReadAll(ftp_root_ + "/tmpbtp.cfg");
  EXPECT_NE(uploaded.find("ups-rack-4"), std::string::npos) << "the card's FTP server kept tmpbtp.cfg";
  EXPECT_NE(uploaded.find("Hall B"), std::string::npos);
  struct stat info{};
  EXPECT_NE(stat((config().state.StartDirectory + "/tmpbtp.cfg").c_str(), &info), 0) << "the file is deleted";
}

// Two cards on page 23, the second found while the person works on the first: the search's ticks
// never move the choice, so the addresses typed go to the chosen card and Finish answers it.
TEST_F(BootpPagesTest, TheChosenCardKeepsItsAddressesWhileAnotherIsFound) {
  constexpr char kLater[] = "02-5A-3C-00-15-02";
  StartCard("02:5a:3c:00:15:02", "", false, {"--also-after", "6"});
  config().state.RemoteExpressMode = true;
  WaitForDialog();
  EXPECT_EQ(D<forms::Label>("BootpMac").caption(), kCardText);
  person::Click(D<CommandButton>("cmdIgnore"));
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  auto& list = C<forms::ComboBox>("BootpMacAddr");
  ASSERT_EQ(list.ListCount(), 1);
  EXPECT_EQ(list.text(), std::string("Card 1: ") + kCardText) << "the one card is shown";
  EXPECT_EQ(list.tag(), "0");
  Retype(C<TextBox>("BootpTCPIP", 0), "10.77.5.1");
  Retype(C<TextBox>("BootpTCPIP", 1), "255.255.0.0");
  Retype(C<TextBox>("BootpTCPIP", 2), "10.77.0.1");
  EXPECT_EQ(Requesters()[0].CardIp, "10.77.5.1");

  RunUntil([] { return Requesters().CardCount() >= 2; }, 25);
  ASSERT_EQ(Requesters().CardCount(), 2) << ReadAll(peer_out_);
  ASSERT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(1), std::string("Card 2: ") + kLater);
  EXPECT_EQ(list.text(), std::string("Card 1: ") + kCardText) << "the new card does not take the choice";
  EXPECT_EQ(list.tag(), "0");

  // The person looks at the second card, then chooses the first again; the search ticks meanwhile.
  ASSERT_TRUE(person::Choose(list, 1));
  EXPECT_EQ(list.tag(), "1");
  RunUntil([] { return false; }, 2);
  EXPECT_EQ(list.tag(), "1");
  ASSERT_TRUE(person::Choose(list, 0));
  RunUntil([] { return false; }, 2);
  EXPECT_EQ(list.tag(), "0") << "the ticks keep the person's choice";
  Retype(C<TextBox>("BootpTCPIP", 0), "10.77.5.2");
  EXPECT_EQ(Requesters()[0].CardIp, "10.77.5.2");
  EXPECT_EQ(Requesters()[1].CardIp, "10.77.5.1") << "the second card keeps what its choice gave it";
  ASSERT_TRUE(C<CommandButton>("NextButton").enabled());
  ui_->ExpectBox("Checking if IP address is in use.");
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 26);
  RunUntil([] { return false; }, 1);
  C<forms::CheckBox>("chkStartBrowser", 1).SetValue(0);
  person::Click(C<CommandButton>("FinishButton"));

  ASSERT_TRUE(WaitReal([&] { return PeerSaid("\"assigned\""); }, 10)) << ReadAll(peer_out_);
  EXPECT_NE(PeerLine(std::string(kCard) + "\", \"yiaddr").find("\"yiaddr\": \"10.77.5.2\""), std::string::npos)
      << ReadAll(peer_out_);
  EXPECT_EQ(PeerLine("02:5a:3c:00:15:02\", \"yiaddr"), "") << "the other card was not answered";
  EXPECT_EQ(config().state.CurrentPage, 23);
  ASSERT_EQ(list.ListCount(), 1);
  EXPECT_EQ(list.List(0), std::string("Card 2: ") + kLater) << "the card left stays listed";
  EXPECT_EQ(list.tag(), "") << "the answered card's choice is cleared, no other card takes it";
  EXPECT_EQ(list.text(), "");
  EXPECT_FALSE(C<CommandButton>("NextButton").enabled());
  EXPECT_EQ(Requesters()[1].CardIp, "10.77.5.1") << "the card left keeps what its own choice gave it";
}

// The main window minimised on page 23: the dialog opens for the newest card and answers that one,
// while the card the person chose on the page keeps its choice and its addresses.
TEST_F(BootpPagesTest, TheDialogOverPage23AnswersItsOwnCardAndLeavesTheChoice) {
  StartCard("02:5a:3c:00:15:02");
  config().state.RemoteExpressMode = true;
  WaitForDialog();
  person::Click(D<CommandButton>("cmdIgnore"));
  RunUntil([] { return Requesters().CardCount() >= 2; }, 25);
  ASSERT_EQ(Requesters().CardCount(), 2) << ReadAll(peer_out_);
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  auto& list = C<forms::ComboBox>("BootpMacAddr");
  ASSERT_TRUE(person::Choose(list, 0));
  ASSERT_EQ(list.tag(), "0");
  Retype(C<TextBox>("BootpTCPIP", 0), "10.77.8.1");
  Retype(C<TextBox>("BootpTCPIP", 1), "255.255.0.0");
  Retype(C<TextBox>("BootpTCPIP", 2), "10.77.0.1");

  ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kMinimized));
  WaitForDialog();
  EXPECT_EQ(D<forms::Label>("BootpMac").caption(), Requesters()[1].CardMac) << "the newest card is offered";
  EXPECT_EQ(list.tag(), "0");
  Retype(D<TextBox>("BootpTCPIP", 0), "10.77.8.2");
  Retype(D<TextBox>("BootpTCPIP", 1), "255.255.0.0");
  Retype(D<TextBox>("BootpTCPIP", 2), "10.77.0.1");
  D<forms::CheckBox>("chkStartBrowser").SetValue(0);
  person::Click(D<CommandButton>("cmdFinish"));
  ASSERT_FALSE(Dialog().loaded());
  EXPECT_FALSE(Requesters().Live(1));
  ASSERT_EQ(list.ListCount(), 1);
  EXPECT_EQ(list.text(), "Card 1: " + Requesters()[0].CardMac);
  EXPECT_EQ(list.tag(), "0");
  EXPECT_EQ(Requesters()[0].CardIp, "10.77.8.1");

  ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kNormal));
  ui_->ExpectBox("Checking if IP address is in use.");
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 26);
  C<forms::CheckBox>("chkStartBrowser", 1).SetValue(0);
  person::Click(C<CommandButton>("FinishButton"));
  EXPECT_FALSE(Requesters().Live(0));
  for (const auto& [entry, address] : {std::pair{0, "10.77.8.1"}, std::pair{1, "10.77.8.2"}}) {
    const std::string key = PeerMac(Requesters()[entry].CardMac) + "\", \"yiaddr";
    ASSERT_TRUE(WaitReal([&] { return !PeerLine(key).empty(); }, 10)) << ReadAll(peer_out_);
    EXPECT_NE(PeerLine(key).find(std::string("\"yiaddr\": \"") + address + "\""), std::string::npos)
        << PeerLine(key);
  }
}

// The dialog, opened over page 26 while the window was minimised, writes the card's entry as it is
// typed in; cancelled, it must not change what Finish gives the card: the page's checked addresses.
TEST_F(BootpPagesTest, FinishGivesThePagesAddressesNotThoseOfACancelledDialog) {
  StartCard();
  ToPage26("10.77.9.1");
  ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kMinimized));
  WaitForDialog();
  Retype(D<TextBox>("BootpTCPIP", 0), "10.77.9.9");
  Retype(D<TextBox>("BootpTCPIP", 1), "255.255.255.0");
  person::Click(D<CommandButton>("cmdIgnore"));
  ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kNormal));
  C<forms::CheckBox>("chkStartBrowser", 1).SetValue(0);
  person::Click(C<CommandButton>("FinishButton"));
  ASSERT_TRUE(WaitReal([&] { return PeerSaid("\"assigned\""); }, 10)) << ReadAll(peer_out_);
  const std::string reply = PeerLine("\"reply\"");
  EXPECT_NE(reply.find("\"yiaddr\": \"10.77.9.1\""), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"mask\": \"255.255.0.0\""), std::string::npos) << reply;
}

// Two cards on the BOOTP pages, the later one chosen and typed for; with the window minimised the
// dialog answers that very card. What the pages hold was typed for it: no other card is chosen in
// its place or given it.
class BootpChosenCardGoneTest : public BootpPagesTest {
 protected:
  static constexpr char kFirst[] = "02-5A-3C-00-15-21";
  static constexpr char kSecond[] = "02-5A-3C-00-15-22";
  static constexpr char kNoCardChosen[] =
      "No Management Card was configured: the card you chose is no longer waiting for its settings "
      "(it has been configured or has left the list).\r\n\r\n"
      "Click < Back, select an unconfigured Card from the list first and check its TCP/IP settings.";

  // Both cards found, the second chosen on page 23 with `ip`; `page` 26 also describes it there.
  void ChooseSecond(const std::string& ip, int page) {
    card_ = "02:5a:3c:00:15:21";  // the first card takes its address and serves FTP
    StartCard("02:5a:3c:00:15:22", "", false, {"--also-after", "3"});
    config().state.RemoteExpressMode = true;
    WaitForDialog();
    person::Click(D<CommandButton>("cmdIgnore"));
    person::Click(C<CommandButton>("NextButton"));
    ASSERT_EQ(config().state.CurrentPage, 23);
    RunUntil([] { return Requesters().Find(kSecond) >= 0; }, 25);
    first_ = Requesters().Find(kFirst);
    second_ = Requesters().Find(kSecond);
    ASSERT_GE(first_, 0);
    ASSERT_GT(second_, first_) << "the later card is the newest, the one the dialog offers";
    ASSERT_EQ(List().ListCount(), 2);
    ASSERT_TRUE(person::Choose(List(), Requesters()[second_].CardListIndex));
    ASSERT_EQ(TaggedBootpEntry(config()), second_);
    TypeAddresses(ip);
    if (page == 26) {
      ui_->ExpectBox("Checking if IP address is in use.");
      person::Click(C<CommandButton>("NextButton"));
      ASSERT_EQ(config().state.CurrentPage, 26);
      person::Click(C<forms::CheckBox>("SendDescription"));
      TypeDescription("second-card", "Desk two", "Hall two");
      C<forms::CheckBox>("chkStartBrowser", 1).SetValue(0);
    }
    ASSERT_EQ(Requesters()[second_].CardIp, ip);
  }
  // The dialog, opened over the minimised window, answers the second card.
  void AnswerSecondFromTheDialog() {
    ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kMinimized));
    WaitForDialog();
    ASSERT_EQ(D<forms::Label>("BootpMac").caption(), kSecond);
    Retype(D<TextBox>("BootpTCPIP", 0), "10.77.10.22");
    Retype(D<TextBox>("BootpTCPIP", 1), "255.255.0.0");
    Retype(D<TextBox>("BootpTCPIP", 2), "10.77.0.1");
    D<forms::CheckBox>("chkStartBrowser").SetValue(0);
    person::Click(D<CommandButton>("cmdFinish"));
    ASSERT_FALSE(Dialog().loaded());
    ASSERT_FALSE(Requesters().Live(second_));
    ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kNormal));
  }
  // The first card is listed, not chosen, and holds its own values.
  void ExpectFirstUntouched() {
    ASSERT_EQ(List().ListCount(), 1);
    EXPECT_EQ(List().List(0), "Card " + std::to_string(first_ + 1) + ": " + kFirst);
    EXPECT_EQ(List().tag(), "") << "no card is chosen in place of the answered one";
    EXPECT_EQ(List().text(), "");
    const Requester& card = Requesters()[first_];
    EXPECT_TRUE(Requesters().Live(first_));
    for (const std::string* value : {&card.CardIp, &card.CardMask, &card.CardGateway})
      EXPECT_EQ(*value, "0.0.0.0") << "the first card got addresses typed for the second";
    for (const std::string* value : {&card.CardName, &card.CardContact, &card.CardLocation})
      EXPECT_EQ(*value, "Unknown") << "the first card got the description typed for the second";
  }
  void TypeDescription(const std::string& name, const std::string& contact, const std::string& location) {
    Retype(C<TextBox>("Description", 0), name);
    Retype(C<TextBox>("Description", 1), contact);
    Retype(C<TextBox>("Description", 2), location);
  }
  std::string FirstReply() const { return PeerLine(std::string(card_) + "\", \"yiaddr"); }

  int first_ = -1, second_ = -1;
};

TEST_F(BootpChosenCardGoneTest, OnPage26FinishAnswersNoCardUntilThePersonChoosesAnother) {
  ChooseSecond("10.77.10.2", 26);
  AnswerSecondFromTheDialog();
  ASSERT_EQ(config().state.CurrentPage, 26);
  ExpectFirstUntouched();

  ui_->ExpectBox(kNoCardChosen);
  person::Click(C<CommandButton>("FinishButton"));
  EXPECT_EQ(ui_->PendingAnswers(), 0u) << "the person is told why nothing was sent";
  EXPECT_EQ(config().state.CurrentPage, 26);
  EXPECT_FALSE(C<CommandButton>("FinishButton").enabled());
  EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
  EXPECT_TRUE(Requesters().Live(first_));
  EXPECT_EQ(C<TextBox>("BootpLog").text(), "");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(FirstReply(), "") << "the first card received nothing: " << ReadAll(peer_out_);
  struct stat info{};
  EXPECT_NE(stat((ftp_root_ + "/tmpbtp.cfg").c_str(), &info), 0) << "no description was uploaded";

  // Back on page 23 nothing is chosen, so Next waits; the person chooses the first card and types
  // for it, and Finish answers it with that.
  person::Click(C<CommandButton>("BackButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  EXPECT_FALSE(C<CommandButton>("NextButton").enabled()) << "Next needs a chosen card";
  ASSERT_TRUE(person::Choose(List(), 0));
  ASSERT_EQ(TaggedBootpEntry(config()), first_);
  TypeAddresses("10.77.10.1");
  ASSERT_TRUE(C<CommandButton>("NextButton").enabled());
  ui_->ExpectBox("Checking if IP address is in use.");
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 26);
  ASSERT_EQ(C<forms::CheckBox>("SendDescription").value(), forms::CheckBox::kChecked);
  TypeDescription("first-card", "Desk one", "Hall one");
  person::Click(C<CommandButton>("FinishButton"));

  ASSERT_TRUE(WaitReal([&] { return PeerSaid("\"assigned\""); }, 10)) << ReadAll(peer_out_);
  EXPECT_NE(FirstReply().find("\"yiaddr\": \"10.77.10.1\""), std::string::npos) << ReadAll(peer_out_);
  const std::string uploaded = ReadAll(ftp_root_ + "/tmpbtp.cfg");
  EXPECT_NE(uploaded.find("first-card"), std::string::npos) << "the first card's own description went up";
  EXPECT_EQ(uploaded.find("second-card"), std::string::npos);
  const std::string log = C<TextBox>("BootpLog").text();
  EXPECT_NE(log.find("Successfully sent to Card " + std::to_string(first_ + 1) + ": \r\nMAC Address: " +
                     kFirst + "\r\nSystem IP:  10.77.10.1\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Name: first-card\r\nContact: Desk one\r\nLocation: Hall one\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("second-card"), std::string::npos) << log;
}

TEST_F(BootpChosenCardGoneTest, OnPage23NextWaitsUntilThePersonChoosesAnother) {
  ChooseSecond("10.77.11.2", 23);
  ASSERT_TRUE(C<CommandButton>("NextButton").enabled());
  AnswerSecondFromTheDialog();
  ASSERT_EQ(config().state.CurrentPage, 23);
  ExpectFirstUntouched();
  EXPECT_FALSE(C<CommandButton>("NextButton").enabled()) << "Next would take the page to another card";

  // Chosen by the person, the first card takes the page's addresses, and Next follows them.
  ASSERT_TRUE(person::Choose(List(), 0));
  EXPECT_EQ(TaggedBootpEntry(config()), first_);
  EXPECT_EQ(Requesters()[first_].CardIp, "10.77.11.2");
  EXPECT_TRUE(C<CommandButton>("NextButton").enabled()) << "the chosen card has usable addresses";
  Retype(C<TextBox>("BootpTCPIP", 0), "10.77.11.1");
  EXPECT_EQ(Requesters()[first_].CardIp, "10.77.11.1");
  EXPECT_TRUE(C<CommandButton>("NextButton").enabled());
  EXPECT_EQ(FirstReply(), "");
}

// Page 23's list grows from none to one: the wizard shows the card chosen, and the boxes show what
// the card's entry holds, whatever they showed before (addresses typed before any card was found,
// or those of the card answered last); Next follows them, and Finish gives the card what is shown.
class BootpLoneCardTest : public BootpPagesTest {
 protected:
  static constexpr char kFirst[] = "02-5A-3C-00-15-31";
  static constexpr char kSecond[] = "02-5A-3C-00-15-32";

  // Starts the first card; the second is held back until ReleaseSecond.
  void StartFirstHoldingSecond() {
    card_ = PeerMac(kFirst);
    second_when_ = link_->dir() + "/second-" + std::to_string(counter_++);
    StartCard(PeerMac(kSecond), "", false, {"--also-when", second_when_});
  }
  void ReleaseSecond() { std::ofstream(second_when_) << "found\n"; }
  // The entry of the card once it is listed, or -1.
  int Listed(const char* mac) {
    RunUntil([&] { return Requesters().Find(mac) >= 0; }, 25);
    return Requesters().Find(mac);
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) texts.push_back(C<TextBox>("BootpTCPIP", i).text());
    return texts;
  }
  // The card is shown chosen, the boxes show what its entry holds, and Next is on exactly when they
  // hold usable addresses.
  void ExpectShownChosen(int entry) {
    const Requester& card = Requesters()[entry];
    EXPECT_EQ(List().text(), "Card " + std::to_string(entry + 1) + ": " + card.CardMac);
    EXPECT_EQ(TaggedBootpEntry(config()), entry);
    EXPECT_TRUE(List().enabled());
    const std::vector<std::string> shown = Boxes();
    EXPECT_EQ(shown, (std::vector<std::string>{card.CardIp, card.CardMask, card.CardGateway}))
        << "the boxes show what the card's entry holds";
    bool usable = true;
    for (const std::string& text : shown) usable = usable && UsableBootpAddress(text);
    EXPECT_EQ(C<CommandButton>("NextButton").enabled(), usable) << shown[0] << " " << shown[1] << " " << shown[2];
  }
  // Next and Finish for the chosen card: the card's reply carries exactly what the boxes showed.
  void FinishAndExpectReply(const char* mac) {
    const std::vector<std::string> shown = Boxes();
    ui_->ExpectBox("Checking if IP address is in use.");
    person::Click(C<CommandButton>("NextButton"));
    ASSERT_EQ(config().state.CurrentPage, 26);
    C<forms::CheckBox>("chkStartBrowser", 1).SetValue(0);
    person::Click(C<CommandButton>("FinishButton"));
    ASSERT_EQ(config().state.CurrentPage, 23);
    const std::string key = PeerMac(mac) + "\", \"yiaddr";
    ASSERT_TRUE(WaitReal([&] { return !PeerLine(key).empty(); }, 10)) << ReadAll(peer_out_);
    const std::string reply = PeerLine(key);
    EXPECT_NE(reply.find("\"yiaddr\": \"" + shown[0] + "\""), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"mask\": \"" + shown[1] + "\""), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"router\": \"" + shown[2] + "\""), std::string::npos) << reply;
  }

  std::string second_when_;
};

TEST_F(BootpLoneCardTest, OnPage23EachCardFoundAloneShowsItsOwnAddressesAndIsGivenWhatIsShown) {
  config().state.RemoteExpressMode = true;
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  ASSERT_EQ(List().ListCount(), 0);
  TypeAddresses("10.77.12.9");  // typed before any card is found
  EXPECT_FALSE(C<CommandButton>("NextButton").enabled()) << "no card is chosen";

  StartFirstHoldingSecond();
  const int first = Listed(kFirst);
  ASSERT_GE(first, 0) << ReadAll(peer_out_);
  ASSERT_EQ(List().ListCount(), 1);
  ExpectShownChosen(first);
  EXPECT_EQ(Requesters()[first].CardIp, "0.0.0.0") << "what was typed for no card is not given to it";
  TypeAddresses("10.77.12.1");
  ExpectShownChosen(first);
  FinishAndExpectReply(kFirst);
  ASSERT_EQ(List().ListCount(), 0);
  ASSERT_EQ(C<TextBox>("BootpTCPIP", 0).text(), "10.77.12.1") << "the boxes still show the answered card's";

  // The lone card has left; the next one found is alone again and shows its own entry, not the
  // addresses the answered card now uses.
  ReleaseSecond();
  const int second = Listed(kSecond);
  ASSERT_GE(second, 0) << ReadAll(peer_out_);
  ASSERT_EQ(List().ListCount(), 1);
  ExpectShownChosen(second);
  EXPECT_EQ(Requesters()[second].CardIp, "0.0.0.0") << "the answered card's addresses are not given to it";
  TypeAddresses("10.77.12.2");
  ExpectShownChosen(second);
  FinishAndExpectReply(kSecond);
}

// The card is found on the welcome page, page 23 is reached afterwards, and a second card is found
// while the first is chosen: the second takes neither the choice nor the boxes.
TEST_F(BootpLoneCardTest, APage23ReachedAfterTheCardWasFoundShowsItsAddressesAndASecondCardChangesNothing) {
  config().state.RemoteExpressMode = true;
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  TypeAddresses("10.77.13.9");  // typed before any card is found, then the person goes back
  person::Click(C<CommandButton>("BackButton"));
  person::Click(C<CommandButton>("BackButton"));
  ASSERT_EQ(config().state.CurrentPage, 0);

  config().state.RemoteExpressMode = true;
  StartFirstHoldingSecond();
  WaitForDialog();
  const int first = Requesters().Find(kFirst);
  ASSERT_GE(first, 0);
  person::Click(D<CommandButton>("cmdIgnore"));
  EXPECT_TRUE(C<CommandButton>("NextButton").enabled()) << "filling page 23's boxes leaves the welcome page's Next";
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  ExpectShownChosen(first);
  EXPECT_EQ(Requesters()[first].CardIp, "0.0.0.0");
  TypeAddresses("10.77.13.1");
  ExpectShownChosen(first);

  ReleaseSecond();
  const int second = Listed(kSecond);
  ASSERT_GE(second, 0) << ReadAll(peer_out_);
  ASSERT_EQ(List().ListCount(), 2);
  EXPECT_EQ(List().List(1), "Card " + std::to_string(second + 1) + ": " + kSecond);
  ExpectShownChosen(first);
  const Requester& later = Requesters()[second];
  EXPECT_EQ((std::vector<std::string>{later.CardIp, later.CardMask, later.CardGateway}),
            (std::vector<std::string>{"0.0.0.0", "0.0.0.0", "0.0.0.0"}))
      << "the second card keeps its own values";
  FinishAndExpectReply(kFirst);
  EXPECT_EQ(PeerLine(PeerMac(kSecond) + "\", \"yiaddr"), "") << "the second card was not answered";
  ASSERT_EQ(List().ListCount(), 1);
  EXPECT_EQ(List().tag(), "") << "a list that shrank to one chooses no card";
  EXPECT_FALSE(C<CommandButton>("NextButton").enabled());
}

// Page 26 does not show the list: a card found alone there is listed but not chosen, so that
// Finish cannot give it unseen what was typed for the card that left.
TEST_F(BootpLoneCardTest, OnPage26TheCardFoundAloneIsListedButNotChosen) {
  StartFirstHoldingSecond();
  config().state.RemoteExpressMode = true;
  WaitForDialog();
  person::Click(D<CommandButton>("cmdIgnore"));
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  const int first = Requesters().Find(kFirst);
  ASSERT_GE(first, 0);
  TypeAddresses("10.77.14.1");
  ui_->ExpectBox("Checking if IP address is in use.");
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 26);
  // With the window minimised the dialog answers the first card: the list is empty again.
  ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kMinimized));
  WaitForDialog();
  ASSERT_EQ(D<forms::Label>("BootpMac").caption(), kFirst);
  Retype(D<TextBox>("BootpTCPIP", 0), "10.77.14.11");
  Retype(D<TextBox>("BootpTCPIP", 1), "255.255.0.0");
  Retype(D<TextBox>("BootpTCPIP", 2), "10.77.0.1");
  D<forms::CheckBox>("chkStartBrowser").SetValue(0);
  person::Click(D<CommandButton>("cmdFinish"));
  ASSERT_FALSE(Requesters().Live(first));
  ASSERT_TRUE(person::SetWindowState(config(), forms::WindowState::kNormal));
  ASSERT_EQ(List().ListCount(), 0);

  ReleaseSecond();
  const int second = Listed(kSecond);
  ASSERT_GE(second, 0) << ReadAll(peer_out_);
  ASSERT_EQ(config().state.CurrentPage, 26);
  ASSERT_EQ(List().ListCount(), 1);
  EXPECT_EQ(List().tag(), "");
  EXPECT_EQ(List().text(), "");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"10.77.14.1", "255.255.0.0", "10.77.0.1"}))
      << "page 23 is left as it was";
  EXPECT_EQ(Requesters()[second].CardIp, "0.0.0.0");
  person::Click(C<CommandButton>("BackButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  EXPECT_EQ(TaggedBootpEntry(config()), -1);
  EXPECT_FALSE(C<CommandButton>("NextButton").enabled()) << "Next waits until the person chooses the card";
  EXPECT_EQ(PeerLine(PeerMac(kSecond) + "\", \"yiaddr"), "");
}

TEST_F(BootpPagesTest, AFailedUploadIsShownTruthfully) {
  // The card's FTP server refuses the store: the upload fails after the card was answered.
  StartCard("", "", /*refuse_uploads=*/true);
  ToPage26("10.77.3.8");
  person::Click(C<forms::CheckBox>("SendDescription"));
  Retype(C<TextBox>("Description", 0), "ups-rack-5");
  C<forms::CheckBox>("chkStartBrowser", 1).SetValue(0);
  ui_->ExpectBox("The description could not be sent to the Management Card at 10.77.3.8.");
  person::Click(C<CommandButton>("FinishButton"));
  EXPECT_EQ(config().state.CurrentPage, 23);
  const std::string log = C<TextBox>("BootpLog").text();
  EXPECT_NE(log.find("The description could not be sent"), std::string::npos) << log;
  EXPECT_EQ(log.find("Name: ups-rack-5"), std::string::npos) << log;
  EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
}

// The program itself, copied with the three libraries into a folder of its own and given the
// capabilities that scripts/run gives gorlan (or those without CAP_NET_RAW), run as an unprivileged
// user in namespaces of its own, where ordinary users may not ping (net.ipv4.ping_group_range
// "1 0"): the libraries load from the program's folder in secure-execution mode; with the
// capability the address check works and the card is answered, without it the check says it could
// not be made and the card gets no reply.
class BootpAsUser : public WizardTest {};

constexpr char kNoPingRefusal[] =
    "The IP address entered (10.77.4.4) could not be checked for use, so it was not given to the card: Tessary may "
    "not ping on this computer (the user's group is outside net.ipv4.ping_group_range and the program lacks the "
    "CAP_NET_RAW capability). See Help, \"Privileges this path needs\".";

// The unprivileged half, started by the test below; disabled in ordinary runs. TESSARY_MAY_PING
// says whether the parent gave the program CAP_NET_RAW.
TEST_F(BootpAsUser, DISABLED_ChecksTheAddressThenAnswersTheCard) {
  ASSERT_NE(geteuid(), 0u);
  const bool may_ping = std::string(getenv("TESSARY_MAY_PING") ? getenv("TESSARY_MAY_PING") : "") == "1";
  std::string status = ReadAll("/proc/self/status");
  EXPECT_NE(status.find(may_ping ? "CapEff:\t0000000000003400" : "CapEff:\t0000000000001400"), std::string::npos)
      << status;
  Open(OwnFolder());
  ASSERT_TRUE(gorlan_->Start());
  person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
  config().state.RemoteExpressMode = true;
  auto& dialog = gorlan_->bootp_config();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(dialog.loaded() && dialog.visible()) && std::chrono::steady_clock::now() < end) {
    ui_->Idle(0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(config().state.NetworkAvailable) << "the server did not start for the user";
  ASSERT_TRUE(dialog.loaded());
  auto fill = [](auto& form, const std::string& ip) {
    const std::string texts[] = {ip, "255.255.0.0", "10.77.0.1"};
    for (int i = 0; i < 3; ++i) form.template Get<TextBox>("BootpTCPIP", i).SetText(texts[i]);
  };
  dialog.Get<forms::CheckBox>("chkStartBrowser").SetValue(0);
  if (may_ping) {
    // The card's side answers at its own address: refused as in use, then a free one is given.
    fill(dialog, tarnwell::testbed::kClientAddress);
    ui_->ExpectBox(std::string("The IP address entered (") + tarnwell::testbed::kClientAddress +
                   ") is in use, please re-enter a new IP address.");
    person::Click(dialog.Get<CommandButton>("cmdFinish"));
    ASSERT_TRUE(dialog.loaded());
    fill(dialog, "10.77.4.4");
    person::Click(dialog.Get<CommandButton>("cmdFinish"));
    EXPECT_FALSE(dialog.loaded());
    return;
  }
  // No ping possible: the check never counts as passed, in the dialog or on page 23.
  fill(dialog, "10.77.4.4");
  ui_->ExpectBox(kNoPingRefusal);
  person::Click(dialog.Get<CommandButton>("cmdFinish"));
  ASSERT_TRUE(dialog.loaded()) << "the dialog stays, as for an address in use";
  EXPECT_TRUE(dialog.Get<CommandButton>("cmdFinish").enabled());
  EXPECT_EQ(dialog.mouse_pointer(), forms::kPointerDefault);
  person::Click(dialog.Get<CommandButton>("cmdIgnore"));
  person::Click(C<CommandButton>("NextButton"));
  ASSERT_EQ(config().state.CurrentPage, 23);
  C<forms::ComboBox>("BootpMacAddr").SetListIndex(0);
  fill(config(), "10.77.4.4");
  ui_->ExpectBox("Checking if IP address is in use.");
  ui_->ExpectBox(kNoPingRefusal);
  person::Click(C<CommandButton>("NextButton"));
  EXPECT_EQ(config().state.CurrentPage, 23);
  EXPECT_EQ(ui_->PendingAnswers(), 0u);
}

class BootpAsUserTest : public BootpNetnsTest {
 protected:
  // Runs the half above as user 65534 in a link of its own, the copy holding `capabilities`;
  // returns what the card said once the child has ended.
  std::string RunAsUser(const std::string& capabilities, bool may_ping) {
    std::string why;
    auto link = tarnwell::testbed::Link::create(&why);
    EXPECT_TRUE(link) << why;
    UserCopy copy(capabilities);
    EXPECT_TRUE(copy.ok());
    if (!link || !copy.ok()) return "";
    EXPECT_EQ(tarnwell::testbed::run(link->in_server(UserCopy::NoUserPing())), 0);
    std::string peer_out = copy.folder() + "/peer.json";
    tarnwell::testbed::Child card(
        link->in_client({"/usr/bin/python3", kPeer, "--iface", link->client_if(), "--card", kCard, "--root",
                         copy.folder(), "--timeout", "60"}),
        peer_out);
    EXPECT_TRUE(WaitReal([&] { return ReadAll(peer_out).find("started") != std::string::npos; }, 20));
    std::string child_out = copy.folder() + "/child.txt";
    tarnwell::testbed::Child wizard(
        link->in_server(copy.Command("BootpAsUser.DISABLED_*", std::string("TESSARY_MAY_PING=") + (may_ping ? "1" : "0"))),
        child_out);
    EXPECT_EQ(wizard.wait(), 0) << ReadAll(child_out);
    EXPECT_NE(ReadAll(child_out).find("[  PASSED  ] 1 test."), std::string::npos) << ReadAll(child_out);
    if (may_ping) {
      WaitReal([&] { return ReadAll(peer_out).find("\"yiaddr\"") != std::string::npos; }, 10);
    } else {
      std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    return ReadAll(peer_out);
  }
};

TEST_F(BootpAsUserTest, WithTheRunScriptsCapabilitiesAnUnprivilegedUserChecksTheAddressAndAnswersACard) {
  const std::string capabilities = UserCopy::RunScriptCapabilities();
  ASSERT_NE(capabilities.find("cap_net_raw"), std::string::npos) << capabilities;
  const std::string said = RunAsUser(capabilities, true);
  EXPECT_NE(said.find("\"yiaddr\": \"10.77.4.4\""), std::string::npos) << said;
  EXPECT_EQ(said.find("\"yiaddr\": \"10.77.0.2\""), std::string::npos) << "the address in use was never given";
}

TEST_F(BootpAsUserTest, WithoutCapNetRawTheAddressCheckSaysItCouldNotBeMadeAndNoReplyGoesOut) {
  const std::string said = RunAsUser("cap_net_bind_service,cap_net_admin+ep", false);
  EXPECT_NE(said.find("started"), std::string::npos) << said;
  EXPECT_EQ(said.find("\"reply\""), std::string::npos) << said;
}

// Defined last, so it runs last: it closes the program's one server.
class BootpCloseTest : public BootpNetnsTest {};

TEST_F(BootpCloseTest, CloseWhileSearchingClosesTheServerSocket) {
  auto bound = [] { return ReadAll("/proc/self/net/udp").find(":0043 ") != std::string::npos; };
  EXPECT_TRUE(bound());
  ui_->ExpectBox("Close Tessary?", Answer::kOk);
  person::Click(C<CommandButton>("CloseButton"));
  EXPECT_FALSE(config().loaded());
  EXPECT_FALSE(bound());
}

}  // namespace
}  // namespace tessary::wizard::testing
