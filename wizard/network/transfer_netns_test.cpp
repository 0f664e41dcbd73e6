// The remote transfer against real FTP servers: the wizard headless in a network namespace of its
// own, the cards addresses in a second one, among them cards that refuse the login or the store,
// one that drops the data connection and an address nobody holds.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "card_network.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "network/firmware_images.h"
#include "network/firmware_images_writer.h"
#include "tests/as_user.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::ListBox;
using forms::TextBox;

constexpr int kPort = 5021;
const Card kGood{"10.79.0.11", kPort, "card"};
const Card kNoLogin{"10.79.0.12", kPort, "login"};
const Card kNoStore{"10.79.0.13", kPort, "store"};
const Card kDrops{"10.79.0.14", kPort, "drop"};
const Card kNobody{"10.79.0.15", kPort, "none"};
const Card kGood2{"10.79.0.16", kPort, "card"};
const Card kClosed{"10.79.0.17", kPort, "closed"};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The cards' firmware images, written with the firmware layer's own header constants and CRC.
std::string Image(int kind, const std::string& payload, const char* name) {
  return FirmwareImage({.kind = static_cast<uint8_t>(kind), .name = name, .description = "Firmware",
                        .version = "v2.10", .payload = payload});
}

// The host at real speed: the monotonic clock and real sleeps; boxes and dialogs stay scripted.
class RealClockHost : public forms::Host {
 public:
  explicit RealClockHost(forms::Headless& ui) : ui_(ui), start_(std::chrono::steady_clock::now()) {}
  int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
  }
  void Pump(int64_t wake_ms) override {
    const int64_t left = wake_ms - NowMs();
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(left, 100)));
  }
  forms::Answer ShowBox(const forms::Box& box) override { return ui_.ShowBox(box); }
  bool ShowFileDialog(FileRequest& request) override { return ui_.ShowFileDialog(request); }
  bool ShowPrinterDialog() override { return ui_.ShowPrinterDialog(); }
  bool PrintDocument(const std::string& text) override { return ui_.PrintDocument(text); }

 private:
  forms::Headless& ui_;
  std::chrono::steady_clock::time_point start_;
};

// What the reboot display showed: every value of the bar and every caption of its label.
class RebootWatch : public forms::Observer {
 public:
  void ControlChanged(forms::Control& control, forms::Prop prop) override {
    if (control.name() == "RebootBar" && prop == forms::Prop::kValue)
      values.push_back(static_cast<forms::ProgressBar&>(control).value());
    if (control.name() == "RebootLabel" && prop == forms::Prop::kCaption) {
      const std::string caption = static_cast<forms::Label&>(control).caption();
      if (captions.empty() || captions.back() != caption) captions.push_back(caption);
    }
  }
  std::vector<int> values;
  std::vector<std::string> captions;
};

class TransferNetnsTest : public WizardTest {
 protected:
  void Bring(const std::vector<Card>& cards, const std::string& libraries) {
    MakeNetwork(cards);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(net_->EnterWizard());
    StartWizard(cards, libraries);
  }
  void MakeNetwork(const std::vector<Card>& cards) {
    std::string why;
    net_ = CardNetwork::Create(cards, &why);
    if (!net_) {
      if (std::getenv("CI") != nullptr) FAIL() << "remote transfer namespace tests cannot run in CI: " << why;
      std::fprintf(stderr, "\n*** REMOTE TRANSFER NAMESPACE TESTS SKIPPED: %s ***\n\n", why.c_str());
      GTEST_SKIP() << "remote transfer namespace tests SKIPPED: " << why;
    }
  }
  // The wizard with the cards in its address list and the list's login.
  void StartWizard(const std::vector<Card>& cards, const std::string& libraries) {
    Open(libraries);
    ASSERT_TRUE(gorlan_->Start());
    forms::person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
    for (const Card& card : cards) C<ListBox>("lstSendFtpIp").AddItem(card.address);
    C<TextBox>("sendPort", 1).SetText(std::to_string(kPort));
    C<TextBox>("sendUsername", 1).SetText("rvt");
    C<TextBox>("sendPassword", 1).SetText("rvt");
  }
  void TearDown() override {
    WizardTest::TearDown();
    net_.reset();
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = start_directory_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string At(const Card& card, const std::string& name) { return net_->Folder(card) + "/" + name; }

  // The log lines below the last header's second rule.
  std::vector<std::string> LogLines() {
    const std::string log = C<TextBox>("txtResponse").text();
    const std::string rule(66, '-');
    size_t from = log.rfind(rule);
    std::vector<std::string> lines;
    std::stringstream rest(from == std::string::npos ? "" : log.substr(from + rule.size()));
    for (std::string line; std::getline(rest, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  std::unique_ptr<CardNetwork> net_;
};

// An opened configuration file goes unchanged to every card; one true line per card.
TEST_F(TransferNetnsTest, OpenedFileToEveryKindOfCard) {
  Bring({kGood, kNoLogin, kNoStore, kDrops, kNobody, kClosed}, FakeFolder("starting"));
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string bytes = RandomBytes(3 * 1024 * 1024, 7);
  const std::string path = Write("site.cfg", bytes);
  config().PageFrame(19).SetTag(path);
  ui_->ExpectBox("File transfer complete.");
  FinishTransferPage(config());

  EXPECT_EQ(Slurp(At(kGood, "site.cfg")), bytes);
  EXPECT_FALSE(Exists(At(kNoLogin, "site.cfg")));
  EXPECT_FALSE(Exists(At(kNoStore, "site.cfg")));
  EXPECT_NE(Slurp(At(kDrops, "site.cfg")), bytes);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 6u) << C<TextBox>("txtResponse").text();
  EXPECT_EQ(lines[0], kGood.address + "  \t Success");
  EXPECT_EQ(lines[1].rfind(kNoLogin.address + "  \t Error:  Login failed: 530", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind(kNoStore.address + "  \t Error:  Store failed: 550", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind(kDrops.address + "  \t Error:  Transfer failed: ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], kNobody.address + "  \t Can not connect:  Not able to ping.");
  // The card answers but its FTP port is closed: the kept end of the error starts at a word and
  // still holds the reason.
  EXPECT_EQ(lines[5], kClosed.address + "  \t Error:  port 5021: Connection refused");
  for (const std::string& line : lines) EXPECT_EQ(line.find('\0'), std::string::npos);
  // Finish leaves Back, Close and Help on, itself off, the pointer normal.
  EXPECT_FALSE(C<forms::CommandButton>("FinishButton").enabled());
  EXPECT_TRUE(C<forms::CommandButton>("BackButton").enabled());
  EXPECT_EQ(config().mouse_pointer(), forms::kPointerDefault);
}

// The settings run writes qeltemp.cfg afresh (a stale one is never sent) and sends it.
TEST_F(TransferNetnsTest, SettingsRunSendsTheFreshFile) {
  Bring({kGood, kGood2, kNoStore}, TESSARY_BIN_DIR);
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string stale = Write("qeltemp.cfg", "stale file of an earlier run");
  config().PageFrame(19).SetTag("qeltemp.cfg");
  ui_->ExpectBox("File transfer complete.");
  FinishTransferPage(config());

  const std::string sent = Slurp(stale);
  EXPECT_NE(sent, "stale file of an earlier run");
  EXPECT_GT(sent.size(), 0u);
  EXPECT_EQ(Slurp(At(kGood, "qeltemp.cfg")), sent);
  EXPECT_EQ(Slurp(At(kGood2, "qeltemp.cfg")), sent);
  // Several cards: the per-card network fields are left out of the file.
  const std::string& enable = config().records.NetworkRecord.Enable;
  for (int id : {0, 1, 2, 3, 11}) EXPECT_EQ(enable[id], 'O') << id;
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], kGood.address + "  \t Success");
  EXPECT_EQ(lines[1], kGood2.address + "  \t Success");
  EXPECT_EQ(lines[2].rfind(kNoStore.address + "  \t Error:  Store failed: 550", 0), 0u) << lines[2];
}

class FirmwareRunTest : public TransferNetnsTest {
 protected:
  void Prepare(const std::vector<Card>& cards = {kGood, kNoStore, kGood2}) {
    Bring(cards, FakeFolder("starting"));
    if (IsSkipped() || HasFatalFailure()) return;
    plat_bytes_ = Image(1, RandomBytes(400000, 1), "QelOS");
    appl_bytes_ = Image(2, RandomBytes(300000, 2), "QelApp");
    C<TextBox>("txtPlatPath").SetText(plat_ = Write("plat.bin", plat_bytes_));
    C<TextBox>("txtApplPath").SetText(appl_ = Write("appl.bin", appl_bytes_));
    config().PageFrame(19).SetTag("firmware");
  }
  std::string plat_, appl_, plat_bytes_, appl_bytes_;
};

TEST_F(FirmwareRunTest, NormalSpeedWaitsForEachCardAndSkipsAFailedPlatform) {
  Prepare();
  if (IsSkipped() || HasFatalFailure()) return;
  C<forms::OptionButton>("TransmitionType", 0).SetValue(true);
  const int64_t start = app_->NowMs();
  ui_->ExpectBox("File transfer complete.");
  FinishTransferPage(config());

  EXPECT_GE(app_->NowMs() - start, 2 * 35000);
  EXPECT_LT(app_->NowMs() - start, 3 * 35000);
  for (const Card& card : {kGood, kGood2}) {
    EXPECT_EQ(Slurp(At(card, "plat.bin")), plat_bytes_);
    EXPECT_EQ(Slurp(At(card, "appl.bin")), appl_bytes_);
  }
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 5u) << C<TextBox>("txtResponse").text();
  EXPECT_EQ(lines[0], kGood.address + "  \t Put: " + plat_ + " Success");
  EXPECT_EQ(lines[1], kGood.address + "  \t Put: " + appl_ + " Success");
  EXPECT_EQ(lines[2].rfind(kNoStore.address + "  \t Put: " + plat_ + " Error:  ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], kGood2.address + "  \t Put: " + plat_ + " Success");
  EXPECT_EQ(lines[4], kGood2.address + "  \t Put: " + appl_ + " Success");
  // The checking display is gone again, the log buttons back.
  EXPECT_FALSE(C<forms::ProgressBar>("RebootBar").visible());
  EXPECT_TRUE(C<forms::CommandButton>("FtpResponse", 0).visible());
}

TEST_F(FirmwareRunTest, MaximumSpeedWaitsOnceAndSendsTheApplicationToEveryCard) {
  Prepare();
  if (IsSkipped() || HasFatalFailure()) return;
  C<forms::OptionButton>("TransmitionType", 1).SetValue(true);
  const int64_t start = app_->NowMs();
  ui_->ExpectBox("File transfer complete.");
  FinishTransferPage(config());

  EXPECT_GE(app_->NowMs() - start, 40000);
  EXPECT_LT(app_->NowMs() - start, 2 * 40000);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 6u) << C<TextBox>("txtResponse").text();
  for (int i = 0; i < 3; ++i) EXPECT_NE(lines[i].find("Put: " + plat_), std::string::npos) << lines[i];
  for (int i = 3; i < 6; ++i) EXPECT_NE(lines[i].find("Put: " + appl_), std::string::npos) << lines[i];
  EXPECT_EQ(lines[4].rfind(kNoStore.address + "  \t Put: " + appl_ + " Error:  ", 0), 0u) << lines[4];
  EXPECT_EQ(Slurp(At(kGood2, "appl.bin")), appl_bytes_);
}

// The images are checked again when the run starts: a file spoilt since browsing stops it.
TEST_F(FirmwareRunTest, ImageSpoiltSinceBrowsingStopsTheRun) {
  Prepare();
  if (IsSkipped() || HasFatalFailure()) return;
  std::string spoilt = appl_bytes_;
  spoilt.back() ^= 0x55;
  Write("appl.bin", spoilt);
  ui_->ExpectBox("The CRC16 check failed.  The file may be currupted.");
  FinishTransferPage(config());
  EXPECT_EQ(C<TextBox>("txtResponse").text(), "");
  EXPECT_FALSE(Exists(At(kGood, "plat.bin")));
}

// The one run at real speed: a single card's reboot wait between its two images, on the monotonic
// clock, with the display stepping through its captions and a bar that only grows.
TEST_F(FirmwareRunTest, SingleCardRebootWaitAtRealSpeed) {
  Prepare({kGood});
  if (IsSkipped() || HasFatalFailure()) return;
  C<forms::OptionButton>("TransmitionType", 0).SetValue(true);
  RealClockHost real(*ui_);
  RebootWatch watch;
  struct Scope {
    forms::App& app;
    forms::Headless& ui;
    RebootWatch& watch;
    ~Scope() {
      app.RemoveObserver(&watch);
      app.SetHost(&ui);
    }
  } scope{*app_, *ui_, watch};
  app_->SetHost(&real);
  app_->AddObserver(&watch);
  ui_->ExpectBox("File transfer complete.");
  const int64_t start = real.NowMs();
  FinishTransferPage(config());
  const int64_t took = real.NowMs() - start;

  EXPECT_GE(took, 35000) << "the card was given its whole reboot time";
  EXPECT_EQ(Slurp(At(kGood, "plat.bin")), plat_bytes_);
  EXPECT_EQ(Slurp(At(kGood, "appl.bin")), appl_bytes_);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u) << C<TextBox>("txtResponse").text();
  EXPECT_EQ(lines[0], kGood.address + "  \t Put: " + plat_ + " Success");
  EXPECT_EQ(lines[1], kGood.address + "  \t Put: " + appl_ + " Success");
  EXPECT_EQ(watch.captions, (std::vector<std::string>{"Checking file...", "Writing to Flash...", "Rebooting..."}));
  ASSERT_GE(watch.values.size(), 30u) << "about one step a second";
  EXPECT_LE(watch.values.front(), 5);
  EXPECT_TRUE(std::is_sorted(watch.values.begin(), watch.values.end()));
  EXPECT_GE(watch.values.back(), 90);
  EXPECT_LE(watch.values.back(), 100);
  EXPECT_FALSE(C<forms::ProgressBar>("RebootBar").visible());
  EXPECT_TRUE(C<forms::CommandButton>("FtpResponse", 0).visible());
}

// The transfer run by an unprivileged user in the wizard's namespace, where ordinary users may not
// ping: with the capabilities scripts/run gives gorlan the card is pinged and sent the file;
// without CAP_NET_RAW its log line names why it could not ping.
class TransferAsUser : public TransferNetnsTest {
 protected:
  // Runs the half below as user 65534, the copy holding `capabilities`; the card's own folder
  // then shows what arrived.
  void RunAsUser(const std::string& capabilities, bool may_ping) {
    MakeNetwork({kGood, kGood2});
    if (IsSkipped() || HasFatalFailure()) return;
    UserCopy copy(capabilities);
    ASSERT_TRUE(copy.ok());
    ASSERT_EQ(CardNetwork::Run(net_->InWizard(UserCopy::NoUserPing())), 0);
    const std::string out = copy.folder() + "/child.txt";
    const int status = CardNetwork::Run(
        net_->InWizard(copy.Command("TransferAsUser.DISABLED_*", std::string("TESSARY_MAY_PING=") + (may_ping ? "1" : "0"))),
        out);
    EXPECT_EQ(status, 0) << ReadAll(out);
    EXPECT_NE(ReadAll(out).find("[  PASSED  ] 1 test."), std::string::npos) << ReadAll(out);
  }
};

// The unprivileged half; disabled in ordinary runs. TESSARY_MAY_PING says whether the program holds
// CAP_NET_RAW.
TEST_F(TransferAsUser, DISABLED_SendsAFileToTheCard) {
  ASSERT_NE(geteuid(), 0u);
  const bool may_ping = std::string(getenv("TESSARY_MAY_PING") ? getenv("TESSARY_MAY_PING") : "") == "1";
  StartWizard({kGood, kGood2}, OwnFolder());
  if (HasFatalFailure()) return;
  config().PageFrame(19).SetTag(Write("user.cfg", RandomBytes(4096, 3)));
  ui_->ExpectBox("File transfer complete.");
  FinishTransferPage(config());
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u) << C<TextBox>("txtResponse").text();
  const std::string outcome = may_ping ? "  \t Success"
                                       : "  \t Can not connect:  Not able to ping: Tessary may not ping on this "
                                         "computer (the user's group is outside net.ipv4.ping_group_range and the "
                                         "program lacks the CAP_NET_RAW capability).";
  EXPECT_EQ(lines[0], kGood.address + outcome);
  EXPECT_EQ(lines[1], kGood2.address + outcome);
}

TEST_F(TransferAsUser, WithTheRunScriptsCapabilitiesTheCardIsPingedAndSent) {
  const std::string capabilities = UserCopy::RunScriptCapabilities();
  ASSERT_NE(capabilities.find("cap_net_raw"), std::string::npos) << capabilities;
  RunAsUser(capabilities, true);
  if (IsSkipped()) return;
  for (const Card& card : {kGood, kGood2}) EXPECT_EQ(Slurp(At(card, "user.cfg")), RandomBytes(4096, 3));
}

TEST_F(TransferAsUser, WithoutCapNetRawTheLogSaysWhyThereWasNoPing) {
  RunAsUser("cap_net_bind_service,cap_net_admin+ep", false);
  if (IsSkipped()) return;
  for (const Card& card : {kGood, kGood2}) EXPECT_FALSE(Exists(At(card, "user.cfg")));
}

}  // namespace
}  // namespace tessary::wizard::testing
