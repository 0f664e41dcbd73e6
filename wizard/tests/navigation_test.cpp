// Next and Back walked headless through every road of the wizard, with the pages, the buttons and
// the side picture as a person sees them checked at each step.
#include <algorithm>
#include <fstream>
#include <functional>

#include "forms/login_form.h"
#include "forms/procedures.h"
#include "network/bootp_server.h"
#include "pages/pages.h"
#include "tessary/ping.h"
#include "wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::Answer;
using forms::CheckBox;
using forms::CommandButton;
using forms::OptionButton;
using forms::TextBox;
namespace person = forms::person;

constexpr const char* kEarly = "&Finish >>";
constexpr int kOwnHelp = -1;

// What a person sees after a step: the page, the three buttons and the side picture.
struct View {
  int page;
  bool back, next, finish;      // enabled
  bool next_shown, finish_shown;
  const char* caption;          // Finish's caption
  bool picture;                 // seen: its flag set and no page over it (a wide page covers it)
  int help = kOwnHelp;          // help context, the page's own unless given
};

std::string Describe(const View& v) { return "page " + std::to_string(v.page); }

class NavigationTest : public WizardTest {
 protected:
  // The real libraries: the settings moves go through Merrion. No test idles long enough for the
  // BOOTP server's start-up report.
  void SetUp() override {
    Open();
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
  }

  CommandButton& Button(const char* name) { return C<CommandButton>(name); }
  void Next() { ASSERT_TRUE(person::Click(Button("NextButton"))) << "Next not clickable"; }
  void Back() { ASSERT_TRUE(person::Click(Button("BackButton"))) << "Back not clickable"; }
  void Choose(const char* name, int index = kSingle) { C<OptionButton>(name, index).SetValue(true); }

  void ExpectView(const View& v) {
    SCOPED_TRACE(Describe(v));
    EXPECT_EQ(config().state.CurrentPage, v.page);
    for (int p = 0; p < kPageCount; ++p) EXPECT_EQ(config().PageFrame(p).visible(), p == v.page) << "frame " << p;
    EXPECT_EQ(Button("BackButton").enabled(), v.back) << "Back enabled";
    EXPECT_EQ(Button("NextButton").enabled(), v.next) << "Next enabled";
    EXPECT_EQ(Button("FinishButton").enabled(), v.finish) << "Finish enabled";
    EXPECT_TRUE(Button("BackButton").visible());
    EXPECT_EQ(Button("NextButton").visible(), v.next_shown) << "Next shown";
    EXPECT_EQ(Button("FinishButton").visible(), v.finish_shown) << "Finish shown";
    EXPECT_EQ(Button("FinishButton").caption(), v.caption);
    EXPECT_EQ(Button("BackButton").caption(), "< &Back");
    EXPECT_EQ(Button("NextButton").caption(), "&Next >");
    // A wide page may leave the picture's flag set: its frame covers the picture all the same.
    auto& picture = C<forms::PictureBox>("PictureBox");
    const bool covered = Covers(config().PageFrame(v.page), picture);
    EXPECT_EQ(covered, Page(v.page).wide) << "a wide page covers the side picture, a narrow one leaves it free";
    EXPECT_EQ(picture.visible() && !covered, v.picture) << "side picture";
    int help = v.help == kOwnHelp ? Page(v.page).help_context : v.help;
    EXPECT_EQ(C<forms::CommonDialog>("OpenConfig").help_context(), help);
  }

  // A frame covers the picture when it lies on the form itself, holds the whole of the picture's
  // rectangle and comes later in the form's order (drawn over it, as the view stacks its widgets).
  bool Covers(forms::Control& frame, forms::Control& picture) {
    const forms::Rect& f = frame.geometry();
    const forms::Rect& p = picture.geometry();
    const auto& order = config().controls();
    const auto at = [&](forms::Control& c) { return std::find(order.begin(), order.end(), &c) - order.begin(); };
    return frame.container() == nullptr && frame.visible() && at(frame) > at(picture) && f.left <= p.left &&
           f.top <= p.top && f.left + f.width >= p.left + p.width && f.top + f.height >= p.top + p.height;
  }

  // A walk: each action followed by the view it must leave.
  struct Walk {
    std::function<void()> act;
    View view;
  };
  void Run(const std::vector<Walk>& walk) {
    for (const Walk& step : walk) {
      step.act();
      ExpectView(step.view);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  std::function<void()> NextStep() {
    return [this] { Next(); };
  }
  std::function<void()> BackStep() {
    return [this] { Back(); };
  }

  // Puts the wizard on a page as an earlier walk would have left it, for moves that need no road.
  void Jump(int page) {
    config().state.CurrentPage = page;
    config().ShowPage(page);
    Button("BackButton").SetEnabled(true);
    Button("FinishButton").SetVisible(true);
    Button("FinishButton").SetEnabled(false);
  }

  void ExpressAddresses(const char* ip, const char* mask, const char* gateway) {
    C<TextBox>("IPText").SetText(ip);
    C<TextBox>("MaskText").SetText(mask);
    C<TextBox>("GatewayText").SetText(gateway);
  }

  std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path) << text;
    return path;
  }
};

// Welcome page, installation options, configuration type, the express network page and the serial
// Finish page; then Back to the welcome page.
TEST_F(NavigationTest, ExpressSerialRoadForwardAndBack) {
  ExpectView({0, false, true, true, true, false, kEarly, true});
  Run({
      {NextStep(), {21, true, true, false, true, false, kEarly, true}},
      {NextStep(), {24, true, true, false, true, false, kEarly, true}},  // Express is the design choice
      {NextStep(), {3, true, true, false, true, false, kEarly, true, 7}},  // Locally, chosen at start
  });
  EXPECT_TRUE(config().state.LeftWelcome);
  EXPECT_FALSE(C<CheckBox>("BootpCheck").visible());
  EXPECT_EQ(C<CheckBox>("BootpCheck").value(), CheckBox::kUnchecked);
  for (const char* name : {"TCPIPLabel1", "IPText", "TCPIPLabel2", "MaskText", "TCPIPLabel3", "GatewayText"})
    EXPECT_TRUE(config().Find(name)->enabled()) << name;
  ExpressAddresses("10.0.0.5", "255.255.255.0", "10.0.0.1");
  Run({
      {NextStep(), {17, true, false, true, false, true, "&Finish", true}},
  });
  EXPECT_EQ(C<forms::Label>("Label", 59).caption(), "To finish configuration do the following and then click Finish:");
  Run({
      {BackStep(), {3, true, true, false, true, false, kEarly, true}},
      {BackStep(), {24, true, true, false, true, false, kEarly, true}},
      {BackStep(), {0, false, true, false, true, false, kEarly, true}},
  });
  BackButton_Click(config());  // the welcome page ends every backward walk
  ExpectView({0, false, true, false, true, false, kEarly, true});
}

TEST_F(NavigationTest, NextStopsOnTheFirstFailingPageCheck) {
  Next();
  Next();
  Next();
  ASSERT_EQ(config().state.CurrentPage, 3);
  ExpressAddresses("0.0.0.0", "0.0.0.0", "0.0.0.0");
  ui_->ExpectBox("Enter valid TCP/IP addresses other than the defaults.\r\nFormat: ddd.ddd.ddd.ddd (ddd = 0 to 255)");
  Next();
  ExpectView({3, true, true, false, true, false, kEarly, true, 7});
  ExpressAddresses("10.0.0.5", "255.255.255.0", "0.0.0.0");
  ui_->ExpectBox("Use a valid Default Gateway other than the default of '0.0.0.0'!");
  Next();
  ExpectView({3, true, true, false, true, false, kEarly, true, 7});
}

// Remote express configuration: "Remotely" returns to the welcome page, whose Next then leads to the
// BOOTP page; its address is pinged before the description page.
TEST_F(NavigationTest, ExpressNetworkRoadForwardAndBack) {
  config().LocalNetworkStatus(true);  // the BOOTP server is up: "Remotely" is chosen
  ASSERT_TRUE(C<OptionButton>("UserType", 4).value());
  Run({
      {NextStep(), {21, true, true, false, true, false, kEarly, true}},
      {NextStep(), {24, true, true, false, true, false, kEarly, true}},
      {NextStep(), {0, false, true, false, true, false, kEarly, true}},
  });
  EXPECT_TRUE(config().state.RemoteExpressMode);
  EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
  // Next stays off until the three addresses are usable.
  Run({{NextStep(), {23, true, false, false, true, true, kEarly, false}}});
  EXPECT_TRUE(config().state.RemoteExpressMode);
  Run({
      {BackStep(), {24, true, true, false, true, true, kEarly, true}},
  });
  EXPECT_FALSE(config().state.RemoteExpressMode);
  // A card has been found and is the one shown on page 23.
  Requesters().Add("02-5A-3C-00-00-01", 0, 0);
  C<forms::ComboBox>("BootpMacAddr").SetTag("0");
  C<TextBox>("BootpTCPIP", 0).SetText("192.0.2.77");  // documentation range: nothing answers
  C<TextBox>("BootpTCPIP", 1).SetText("255.255.255.0");
  C<TextBox>("BootpTCPIP", 2).SetText("192.0.2.1");
  Run({
      {NextStep(), {0, false, true, false, true, false, kEarly, true}},
      {NextStep(), {23, true, true, false, true, true, kEarly, false}},
  });
  ui_->ExpectBox("Checking if IP address is in use.");
  Run({{NextStep(), {26, true, false, true, true, true, "&Finish", true}}});
  EXPECT_EQ(config().mouse_pointer(), forms::kPointerDefault);
  Run({{BackStep(), {23, true, true, false, true, true, kEarly, false}}});
  EXPECT_TRUE(config().state.RemoteExpressMode);
  Run({
      {BackStep(), {24, true, true, false, true, true, kEarly, true}},
      {BackStep(), {0, false, true, false, true, true, kEarly, true}},
  });
  EXPECT_FALSE(config().state.RemoteExpressMode);
}

TEST_F(NavigationTest, AddressThatAnswersThePingKeepsTheBootpPage) {
  if (qPing("127.0.0.1", 1) != kPingAnswered) {
    if (getenv("CI")) FAIL() << "ping of 127.0.0.1 unanswered";
    GTEST_SKIP() << "this host does not let an unprivileged program ping";
  }
  Jump(23);
  config().state.RemoteExpressMode = true;
  C<TextBox>("BootpTCPIP", 0).SetText("127.0.0.1");
  Button("NextButton").SetEnabled(true);
  Button("FinishButton").SetEnabled(false);
  ui_->ExpectBox("Checking if IP address is in use.");
  ui_->ExpectBox("The IP address entered (127.0.0.1) is in use, please re-enter a new IP address.");
  Next();
  EXPECT_EQ(config().state.CurrentPage, 23);
  EXPECT_TRUE(config().PageFrame(23).visible());
  EXPECT_FALSE(config().PageFrame(26).visible());
  EXPECT_EQ(config().mouse_pointer(), forms::kPointerDefault);
}

// The custom road from a new configuration: every settings page, the summary, the transmit choice
// and the serial Finish page; then Back through every page to the welcome page.
TEST_F(NavigationTest, CustomRoadFromDefaultsForwardAndBack) {
  // An express visit first hides the BOOTP box; the custom road shows it again.
  Next();
  Next();
  Next();
  ASSERT_FALSE(C<CheckBox>("BootpCheck").visible());
  Back();
  Back();
  Next();
  Choose("UserType", 1);
  Run({
      {NextStep(), {1, true, true, false, true, true, kEarly, false}},
  });
  EXPECT_TRUE(Button("NextButton").is_default());
  EXPECT_TRUE(C<CheckBox>("BootpCheck").visible());
  config().state.SettingsSaved = false;
  Run({{NextStep(), {3, true, true, true, true, true, kEarly, true}}});
  EXPECT_TRUE(config().state.SettingsSaved);
  EXPECT_TRUE(Button("FinishButton").is_default());
  EXPECT_EQ(config().state.VersionLabel, "Management Card v1.0.0");
  EXPECT_TRUE(C<CheckBox>("BootpCheck").visible());
  if (C<TextBox>("Filename").text().empty()) C<TextBox>("Filename").SetText("config.ini");
  // Forward through the settings pages with the defaults' values.
  const View forward[] = {
      {13, true, true, true, true, true, kEarly, true}, {14, true, true, true, true, true, kEarly, true},
      {12, true, true, true, true, true, kEarly, true}, {8, true, true, true, true, true, kEarly, true},
      {9, true, true, true, true, true, kEarly, true},  {6, true, true, true, true, true, kEarly, false},
      {7, true, true, true, true, true, kEarly, false}, {10, true, true, true, true, true, kEarly, true},
      {11, true, true, true, true, true, kEarly, true}, {15, true, true, false, true, true, kEarly, false},
      {5, true, true, false, true, true, kEarly, false}, {16, true, true, false, true, true, kEarly, true},
      {17, true, false, true, true, true, "&Apply", true},
  };
  for (const View& v : forward) {
    Next();
    ExpectView(v);
    if (HasFailure()) return;
  }
  EXPECT_EQ(C<forms::Label>("Label", 59).caption(), "To finish configuration do the following and then click Apply:");
  EXPECT_EQ(C<TextBox>("sendIp").text(), C<TextBox>("IPText").text());
  EXPECT_EQ(C<TextBox>("sendPort", 1).text(), C<TextBox>("FtpServerPort").text());
  EXPECT_EQ(C<TextBox>("sendUsername", 1).text(), C<TextBox>("AdminUsername").text());
  EXPECT_EQ(C<TextBox>("sendPassword", 1).text(), C<TextBox>("AdminPassword").text());
  const View backward[] = {
      {16, true, true, false, true, true, kEarly, true},  {5, true, true, false, true, true, kEarly, false},
      {15, true, true, false, true, true, kEarly, false}, {11, true, true, true, true, true, kEarly, true},
      {10, true, true, true, true, true, kEarly, true},   {7, true, true, true, true, true, kEarly, false},
      {6, true, true, true, true, true, kEarly, false},   {9, true, true, true, true, true, kEarly, true},
      {8, true, true, true, true, true, kEarly, true},    {12, true, true, true, true, true, kEarly, true},
      {14, true, true, true, true, true, kEarly, true},   {13, true, true, true, true, true, kEarly, true},
      {3, true, true, true, true, true, kEarly, true},    {1, true, true, false, true, true, kEarly, false},
      {21, true, true, false, true, true, kEarly, true},  {0, false, true, false, true, true, kEarly, true},
  };
  config().state.SettingsSaved = true;  // no save offer on the way
  for (const View& v : backward) {
    Back();
    ExpectView(v);
    if (HasFailure()) return;
  }
}

TEST_F(NavigationTest, ConfigurationFileRoads) {
  Jump(1);
  Choose("FileOption");
  // Cancelled: the page stays.
  ui_->ExpectFile(forms::DialogKind::kOpen, "");
  Next();
  EXPECT_EQ(config().state.CurrentPage, 1);
  EXPECT_TRUE(config().PageFrame(1).visible());
  // Parser errors: the error page, and Back returns to page 1.
  std::string bad = WriteFile("bad.ini", "[NetworkTCP/IP]\nSystemIP=1.2.3.4.5\n");
  ui_->ExpectFile(forms::DialogKind::kOpen, bad);
  Next();
  ExpectView({22, true, false, false, true, true, kEarly, false});
  Run({{BackStep(), {1, true, true, false, true, true, kEarly, false}}});
  EXPECT_EQ(config().PageFrame(22).tag(), "");
  // A settings file: the network page with unsaved settings.
  std::string good = WriteFile("good.ini", "[NetworkTCP/IP]\nSystemIP=10.0.0.5\n");
  ui_->ExpectFile(forms::DialogKind::kOpen, good);
  Run({{NextStep(), {3, true, true, true, true, true, kEarly, true}}});
  EXPECT_EQ(config().state.LoadResult, 1);
  EXPECT_FALSE(config().state.SettingsSaved);
}

TEST_F(NavigationTest, BinaryFileGoesToTheAddressListAndBack) {
  Jump(1);
  Choose("FileOption");
  std::string cfg = WriteFile("site.cfg", std::string("binary\0data", 11));
  ui_->ExpectFile(forms::DialogKind::kOpen, cfg);
  Run({{NextStep(), {19, true, false, false, true, true, kEarly, true}}});  // the list is empty
  EXPECT_EQ(config().state.LoadResult, 2);
  Run({{BackStep(), {1, true, true, false, true, true, kEarly, false}}});
}

// Firmware upgrade: page 20 until both images pass, the address list, the transfer page.
TEST_F(NavigationTest, FirmwareRoadForwardAndBack) {
  Jump(1);
  Choose("optFirmwareUpgrade");
  Button("FinishButton").SetEnabled(false);
  Run({{NextStep(), {20, true, false, false, true, true, kEarly, true}}});
  config().state.FirmwareFileState = 0;
  config().state.FirmwareFileKind = 0;
  Run({
      {BackStep(), {1, true, true, false, true, true, kEarly, false}},
      {NextStep(), {20, true, true, false, true, true, kEarly, true}},
      {NextStep(), {19, true, false, false, true, true, "&Apply", true}},
  });
  EXPECT_EQ(config().PageFrame(19).tag(), "firmware");
  EXPECT_EQ(C<forms::Label>("Label", 59).caption(), "To finish configuration do the following and then click Apply:");
  // The empty list is the page check's message.
  Button("NextButton").SetEnabled(true);
  ui_->ExpectBox("There is no IP address entered to send the configuration to, click Help for details.");
  Next();
  EXPECT_EQ(config().state.CurrentPage, 19);
  C<forms::ListBox>("lstSendFtpIp").AddItem("192.0.2.10");
  Run({{NextStep(), {18, true, false, true, true, true, "&Apply", false}}});
  EXPECT_TRUE(C<OptionButton>("TransmitionType", 0).visible());
  EXPECT_TRUE(C<OptionButton>("TransmitionType", 1).visible());
  EXPECT_EQ(C<forms::Label>("FTPSummary", 0).caption(), "FTP Server Port:  21");
  EXPECT_EQ(C<forms::Label>("FTPSummary", 1).caption(), "Administrator Username:  rvt");
  EXPECT_EQ(C<forms::Label>("FTPSummary", 2).caption(), "Administrator Password:  rvt");
  // Back to page 20 follows the images' check, as Next's own entry does.
  config().state.FirmwareFileState = 1;
  Run({
      {BackStep(), {19, true, true, false, true, true, "&Apply", true}},
      {BackStep(), {20, true, false, false, true, true, kEarly, true}},
      {BackStep(), {1, true, true, false, true, true, kEarly, false}},
  });
}

// A binary file chosen on an earlier visit of page 1 does not steer a later road.
TEST_F(NavigationTest, EveryNextOnTheSelectionPageForgetsAnEarlierFile) {
  Jump(1);
  config().state.LoadResult = 2;
  Choose("optFirmwareUpgrade");
  config().state.FirmwareFileState = 0;
  config().state.FirmwareFileKind = 0;
  Next();
  EXPECT_EQ(config().state.LoadResult, 1);
  C<forms::ListBox>("lstSendFtpIp").AddItem("192.0.2.10");
  Next();
  Next();
  ASSERT_EQ(config().state.CurrentPage, 18);
  EXPECT_TRUE(C<OptionButton>("TransmitionType", 0).visible()) << "a firmware upgrade offers the speeds";
  // Back from the list: the firmware upgrade wins over any file result.
  Back();
  config().state.LoadResult = 2;
  Back();
  EXPECT_EQ(config().state.CurrentPage, 20);
}

TEST_F(NavigationTest, SerialCardRoadStartsOnTheCablePage) {
  Jump(1);
  Choose("AdapterOption");
  Button("FinishButton").SetEnabled(true);
  Run({
      {NextStep(), {2, true, true, false, true, true, kEarly, true}},
      {BackStep(), {1, true, true, false, true, true, kEarly, false}},
  });
  EXPECT_TRUE(Button("NextButton").is_default());
}

TEST_F(NavigationTest, ErrorPageAfterAFailedSerialTransmissionLeadsBackToTheSerialPage) {
  Jump(22);
  config().PageFrame(22).SetTag("serial tran");
  Button("FinishButton").SetEnabled(false);
  Button("NextButton").SetEnabled(false);
  Back();
  EXPECT_EQ(config().state.CurrentPage, 17);
  EXPECT_TRUE(config().PageFrame(17).visible());
  EXPECT_FALSE(config().PageFrame(22).visible());
  EXPECT_TRUE(Button("FinishButton").enabled());
  EXPECT_TRUE(C<forms::PictureBox>("PictureBox").visible());
  EXPECT_EQ(config().PageFrame(22).tag(), "");
}

TEST_F(NavigationTest, PagesWithoutANextRowSayUnknownFrameAndChangeNothing) {
  for (int page : {17, 18, 22, 26, 27, -1}) {
    SCOPED_TRACE(page);
    config().state.CurrentPage = page;
    ui_->ExpectBox("Unknown frame number.");
    NextButton_Click(config());
    EXPECT_EQ(config().state.CurrentPage, page);
  }
  EXPECT_TRUE(config().PageFrame(0).visible());
}

TEST_F(NavigationTest, EmptyFileNameKeepsItsPageWithoutAMessage) {
  Jump(12);
  C<TextBox>("Filename").SetText("");
  Next();
  EXPECT_EQ(config().state.CurrentPage, 12);
  EXPECT_TRUE(config().PageFrame(12).visible());
  C<TextBox>("Filename").SetText("x.ini");
  Next();
  EXPECT_EQ(config().state.CurrentPage, 8);
}

// The SNMP box's handler runs on the moves into pages 6 and 7 without touching the saved state.
TEST_F(NavigationTest, SnmpFieldsAlignedWithoutMarkingTheSettingsUnsaved) {
  int clicks = 0;
  C<CheckBox>("SNMPCheck").On(forms::Event::kClick, [&] {
    ++clicks;
    config().state.SettingsSaved = false;
  });
  Jump(10);
  config().state.SettingsSaved = true;
  Back();
  EXPECT_EQ(config().state.CurrentPage, 7);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(config().state.SettingsSaved);
  Jump(9);
  if (C<TextBox>("AdminUsername").text() == C<TextBox>("UserUsername").text()) C<TextBox>("UserUsername").SetText("device");
  C<TextBox>("AdminUsername").SetText("admin");
  C<TextBox>("AdminPassword").SetText("admin");
  C<TextBox>("UserPassword").SetText("device");
  if (C<TextBox>("UserUsername").text().empty()) C<TextBox>("UserUsername").SetText("device");
  C<TextBox>("txtMD5Auth", 0).SetText("an admin phrase of length");
  C<TextBox>("txtMD5Auth", 1).SetText("a device phrase of length");
  C<forms::ComboBox>("LogoutTime").SetText("3");
  config().state.SettingsSaved = true;
  Next();
  EXPECT_EQ(config().state.CurrentPage, 6);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(config().state.SettingsSaved);
}

// Back from the custom network page offers to save unsaved settings.
struct SaveCase {
  bool saved;
  std::vector<std::pair<std::string, Answer>> boxes;
  bool cancel_save_dialog;
  int page_after;
};

class BackSaveTest : public NavigationTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(BackSaveTest, OffersToSaveOnlyUnsavedSettings) {
  const SaveCase& c = GetParam();
  Choose("UserType", 1);
  Jump(3);
  config().state.SettingsSaved = c.saved;
  for (const auto& [text, answer] : c.boxes) ui_->ExpectBox(text, answer);
  if (c.cancel_save_dialog) ui_->ExpectFile(forms::DialogKind::kSave, "");
  Back();
  EXPECT_EQ(config().state.CurrentPage, c.page_after);
  EXPECT_EQ(config().PageFrame(3).visible(), c.page_after == 3);
  EXPECT_EQ(config().state.SettingsSaved, c.saved);
  EXPECT_EQ(config().state.SaveDialogError, 0);
}

const std::pair<std::string, Answer> kSaveYes{"Save the current settings?", Answer::kYes};
const std::pair<std::string, Answer> kSaveNo{"Save the current settings?", Answer::kNo};
const std::pair<std::string, Answer> kSaveCancel{"Save the current settings?", Answer::kCancel};

INSTANTIATE_TEST_SUITE_P(Answers, BackSaveTest,
                         ::testing::Values(SaveCase{true, {}, false, 1},          // saved: no question
                                           SaveCase{false, {kSaveNo}, false, 1},  // unsaved kept in the pages
                                           SaveCase{false, {kSaveCancel}, false, 3},
                                           SaveCase{false, {kSaveYes}, true, 3}));  // save dialog cancelled

TEST_F(NavigationTest, ExpressNetworkPageGoesBackWithoutAQuestion) {
  Jump(3);
  config().state.SettingsSaved = false;
  Back();
  EXPECT_EQ(config().state.CurrentPage, 24);
}

// Page 16 over the network: the address list, or the pending warning about network items.
TEST_F(NavigationTest, RemoteSendLeadsToTheAddressList) {
  Jump(16);
  Choose("sendNetwork");
  for (int item : {0, 1, 2, 3, 8}) C<forms::ListBox>("lstNetwork").SetSelected(item, false);
  Run({{NextStep(), {19, true, false, false, true, true, kEarly, true}}});
  EXPECT_EQ(config().PageFrame(19).tag(), "qeltemp.cfg");
  Run({{BackStep(), {16, true, true, false, true, true, kEarly, true}}});
  // With a network item chosen the page stays in view, already counted as page 19.
  C<forms::ListBox>("lstNetwork").SetSelected(0, true);
  C<forms::ListBox>("lstSendFtpIp").AddItem("192.0.2.10");
  Next();
  EXPECT_EQ(config().state.CurrentPage, 19);
  EXPECT_TRUE(config().PageFrame(16).visible());
  EXPECT_FALSE(config().PageFrame(19).visible());
  EXPECT_TRUE(Button("NextButton").enabled());
}

}  // namespace
}  // namespace tessary::wizard::testing
