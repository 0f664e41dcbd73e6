// Start-up of the wizard, headless: the library calls in order, the welcome page, the version check,
// the login dialog and the network choices switched by the BOOTP server's start.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "forms/login_form.h"
#include "pages/pages.h"
#include "wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::Answer;
namespace person = forms::person;

// Returns an empty string when getcwd fails, for example when the path does not fit in PATH_MAX
// bytes; the start-up test compares it with the start directory and both path boxes.
std::string Cwd() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? path : "";
}

// Adds nothing to WizardTest; it only gives the start-up tests their own suite name.
class StartupTest : public WizardTest {};

TEST_F(StartupTest, CallsTheLibrariesInOrderAndShowsTheWelcomePage) {
  Open(FakeFolder("starting"));
  ASSERT_TRUE(gorlan_->Start());
  // The six calls Start makes, in the order the wizard makes them; any extra, missing or reordered
  // call fails the comparison.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ZNIKInitialize", "InitZNIKStructures", "ZNIKGetDllVersion",
                                               "QuilletGetDllVersion", "GetTarnwellVersion", "StartUp"}));
  EXPECT_TRUE(config().visible());
  EXPECT_EQ(config().state.CurrentPage, 0);
  // Only page 0 may be shown at start; every other page frame stays hidden.
  for (int p = 0; p < kPageCount; ++p) EXPECT_EQ(config().PageFrame(p).visible(), p == 0) << "page " << p;
  EXPECT_FALSE(C<forms::CommandButton>("FinishButton").visible());
  EXPECT_TRUE(C<forms::CommandButton>("NextButton").visible());
  EXPECT_EQ(config().focused(), &C<forms::CommandButton>("NextButton"));
  EXPECT_EQ(config().state.StartDirectory, Cwd());
  EXPECT_EQ(C<forms::TextBox>("txtPlatPath").text(), Cwd());
  EXPECT_EQ(C<forms::TextBox>("txtApplPath").text(), Cwd());
  EXPECT_TRUE(config().state.SettingsSaved);
  EXPECT_EQ(C<forms::Label>("GuiVersion").caption(), "v3.0.1");
  EXPECT_EQ(C<forms::Label>("lblDllVer", 0).caption(), "libmerrion.so Version:  v1.5.1");
  EXPECT_EQ(C<forms::Label>("lblIniDllVer", 1).caption(), "libquillet.so Version:  v1.0.0");
  EXPECT_EQ(C<forms::Label>("lblBootpDllVer").caption(), "libtarnwell.so Version:  v1.0.0");
  EXPECT_EQ(config().ErrInfo[0].Label, "System IP Address");
  EXPECT_EQ(C<forms::CommonDialog>("OpenConfig").help_context(), 1);
  for (const char* list : {"lstNetwork", "lstSnmp", "lstDashwell", "lstSystem"}) {
    auto& box = C<forms::ListBox>(list);
    ASSERT_GT(box.ListCount(), 0) << list;
    // Every item of every one of the four lists starts selected, and each list must have at least
    // one item.
    for (int i = 0; i < box.ListCount(); ++i) EXPECT_TRUE(box.Selected(i)) << list << " item " << i;
  }
  EXPECT_TRUE(C<forms::Timer>("TarnwellStartup").enabled());
  EXPECT_EQ(C<forms::Animation>("Animation3").file(), "");  // no animation file in the test's folder
  // Network choices stay off until the server is up.
  EXPECT_FALSE(config().state.NetworkAvailable);
  EXPECT_FALSE(C<forms::Timer>("UpdateTimer").enabled());
  EXPECT_FALSE(C<forms::OptionButton>("UserType", 4).enabled());
  EXPECT_FALSE(C<forms::OptionButton>("sendNetwork").enabled());
  EXPECT_FALSE(C<forms::OptionButton>("optFirmwareUpgrade").enabled());
  EXPECT_FALSE(C<forms::Animation>("Animation3").visible());
  EXPECT_TRUE(C<forms::OptionButton>("UserType", 3).value());
  EXPECT_TRUE(C<forms::OptionButton>("sendSerial").value());
  EXPECT_TRUE(C<forms::OptionButton>("NewFileCheck").value());
  // The login dialog stands over the main window with the login pair.
  auto& login = gorlan_->login();
  EXPECT_TRUE(login.visible());
  EXPECT_EQ(login.Get<forms::TextBox>("LoginFormUsername").text(), "rvt");
  EXPECT_EQ(login.Get<forms::TextBox>("LoginFormPassword").text(), "rvt");
  EXPECT_TRUE(ui_->boxes().empty());
  // While the server starts, each tick asks again and changes nothing.
  ui_->Idle(3.5);
  // Nine calls: the six made by the start, then three more made while idle, the last of them
  // CheckStartUp.
  EXPECT_EQ(Calls().size(), 9u);
  EXPECT_EQ(Calls().back(), "CheckStartUp");
  EXPECT_FALSE(config().state.NetworkAvailable);
}

TEST_F(StartupTest, ServerReadyEnablesTheNetworkChoices) {
  Open(FakeFolder("ready"));
  ASSERT_TRUE(gorlan_->Start());
  // The comparison ignores case; the label shows the text as the library gave it.
  EXPECT_EQ(C<forms::Label>("lblBootpDllVer").caption(), "libtarnwell.so Version:  V1.0.0");
  // One idle spell of 1.2 seconds is enough for the server in the "ready" folder to report that it
  // is up.
  ui_->Idle(1.2);
  EXPECT_TRUE(config().state.NetworkAvailable);
  EXPECT_FALSE(C<forms::Timer>("TarnwellStartup").enabled());
  EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
  EXPECT_TRUE(C<forms::OptionButton>("UserType", 4).enabled());
  // Once the network is available, UserType 4 becomes the chosen type and UserType 3 is cleared.
  EXPECT_TRUE(C<forms::OptionButton>("UserType", 4).value());
  EXPECT_FALSE(C<forms::OptionButton>("UserType", 3).value());
  EXPECT_TRUE(C<forms::OptionButton>("sendNetwork").enabled());
  EXPECT_TRUE(C<forms::OptionButton>("sendSerial").value());
  EXPECT_TRUE(C<forms::OptionButton>("optFirmwareUpgrade").enabled());
  EXPECT_TRUE(C<forms::Animation>("Animation3").visible());
  EXPECT_TRUE(C<forms::Frame>("Frame1").visible());
  EXPECT_TRUE(C<forms::Label>("Label", 83).visible());
  EXPECT_TRUE(C<forms::Label>("Label", 86).visible());
  EXPECT_TRUE(C<forms::Label>("Label1", 3).enabled());
  ui_->Idle(5);
  auto calls = Calls();
  // The start-up timer is off after the first successful check, so five more idle seconds add no
  // second CheckStartUp.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CheckStartUp"), 1);
}

TEST_F(StartupTest, ServerThatFailsIsReportedOnceAndTheChoicesStayOff) {
  Open(FakeFolder("network_fails"));
  ASSERT_TRUE(gorlan_->Start());
  // The box is expected before Start runs; the five idle seconds that follow must not raise it a
  // second time.
  ui_->ExpectBox("Unable to access the network.\r\n");
  ui_->Idle(5);
  EXPECT_FALSE(C<forms::Timer>("TarnwellStartup").enabled());
  EXPECT_FALSE(config().state.NetworkAvailable);
  EXPECT_FALSE(C<forms::OptionButton>("UserType", 4).enabled());
  // The failure does not close the wizard: the main form stays loaded with the network choices
  // off.
  EXPECT_TRUE(config().loaded());
}

TEST_F(StartupTest, LateServerKeepsTheChoicesMadeOnLaterPages) {
  Open(FakeFolder("ready"));
  ASSERT_TRUE(gorlan_->Start());
  // The person has gone on to the configuration type and chose the serial port.
  config().state.CurrentPage = 24;
  config().ShowPage(24);
  // These choices are made before the server is up, so the late "ready" report must leave them as
  // they are.
  C<forms::OptionButton>("UserType", 3).SetValue(true);
  C<forms::OptionButton>("FileOption").SetValue(true);
  ui_->Idle(1.2);
  EXPECT_TRUE(config().state.NetworkAvailable);
  EXPECT_TRUE(C<forms::OptionButton>("UserType", 4).enabled());
  // Unlike the ServerReady case, UserType 3 keeps its value, even though UserType 4 is now
  // enabled.
  EXPECT_TRUE(C<forms::OptionButton>("UserType", 3).value());
  EXPECT_TRUE(C<forms::OptionButton>("FileOption").value());
  // NewFileCheck starts on but went off when FileOption was chosen, and the late server does not
  // turn it back on.
  EXPECT_FALSE(C<forms::OptionButton>("NewFileCheck").value());
}

TEST_F(StartupTest, InitializeFailureEndsSilently) {
  Open(FakeFolder("init_fails"));
  EXPECT_FALSE(gorlan_->Start());
  // Nothing runs after a failed initialize: no further library call and no message box.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ZNIKInitialize"}));
  EXPECT_TRUE(ui_->boxes().empty());
  EXPECT_FALSE(app_->AnyFormLoaded());
}

// Each case: the library folder and the messages shown, in order, before the program ends.
struct FailedStart {
  // A name passed to FakeFolder, and also the suffix of the test's name.
  const char* folder;
  // The expected box texts, in the order in which they are shown.
  std::vector<std::string> messages;
};

class FailedStartTest : public WizardTest, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStartTest, ShowsEachMessageOnceAndEndsWithoutTheLoginDialog) {
  Open(FakeFolder(GetParam().folder));
  // Every message is registered before Start; the BoxTexts comparison then checks that each one
  // appeared once and in this order.
  for (const std::string& m : GetParam().messages) ui_->ExpectBox(m);
  bool login_shown = false;
  ui_->WhenShown("LoginForm", [&](forms::Form&) { login_shown = true; });
  EXPECT_FALSE(gorlan_->Start());
  EXPECT_EQ(ui_->BoxTexts(), GetParam().messages);
  EXPECT_FALSE(app_->AnyFormLoaded()) << ::testing::PrintToString(LoadedFormNames());
  EXPECT_FALSE(login_shown);
  app_->Run();  // returns at once: nothing is left
}

// Test names come from the folder field, so folder names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStartTest,
    ::testing::Values(
        FailedStart{"two_wrong",
                    {"Incorrect version of libmerrion.so(expecting v1.5.1):  v1.4.9",
                     "Incorrect version of libtarnwell.so(expecting v1.0.0):  v2.0"}},
        FailedStart{"long_version",
                    {"Incorrect version of libquillet.so(expecting v1.0.0):  "
                     "v1.0.0-with-a-version-text-far-longer-than-ten-characters-that-fills-a-buffer"}},
        FailedStart{"no_tarnwell_version",
                    {"The function GetTarnwellVersion was not found in libtarnwell.so."}}),
    [](const auto& info) { return std::string(info.param.folder); });

TEST_F(StartupTest, MissingLibraryIsNamedAndEndsTheProgram) {
  std::string folder = FakeFolder("no_quillet");
  Open(folder);
  // The loader's own reason follows the file name.
  ASSERT_EQ(dlopen((folder + "/libquillet.so").c_str(), RTLD_NOW), nullptr);
  ui_->ExpectBox("Unable to load libquillet.so from " + folder + ".\n" + dlerror());
  EXPECT_FALSE(gorlan_->Start());
  ASSERT_EQ(ui_->boxes().size(), 1u);
  // A missing library is reported with the critical icon.
  EXPECT_EQ(ui_->boxes()[0].icon, forms::Icon::kCritical);
  EXPECT_FALSE(app_->AnyFormLoaded());
}

TEST_F(StartupTest, LoginDialogEditsTheLoginPair) {
  Open(FakeFolder("starting"));
  ASSERT_TRUE(gorlan_->Start());
  auto& login = gorlan_->login();
  person::Type(login.Get<forms::TextBox>("LoginFormUsername"), "tech");
  person::Type(login.Get<forms::TextBox>("LoginFormPassword"), "secret");
  // The password box hides what is typed behind asterisks.
  EXPECT_EQ(login.Get<forms::TextBox>("LoginFormPassword").password_char(), '*');
  int64_t before = app_->NowMs();
  person::Click(login.Get<forms::CommandButton>("cmdOK"));
  // On OK the application clock moves forward by at least half a second before the dialog closes.
  EXPECT_GE(app_->NowMs() - before, 500);
  EXPECT_TRUE(login.OkPressed);
  EXPECT_FALSE(login.loaded());
  // OK copies the pair into the wizard's state; the dialog itself is unloaded.
  EXPECT_EQ(config().state.LoginUserName, "tech");
  EXPECT_EQ(config().state.LoginPassword, "secret");

  // Shown again for a refused login: Cancel keeps the pair of the last OK.
  ui_->WhenShown("LoginForm", [&](forms::Form&) {
    // The dialog shown again holds the user name from the last OK, not the text typed before it.
    EXPECT_EQ(login.Get<forms::TextBox>("LoginFormUsername").text(), "tech");
    person::Type(login.Get<forms::TextBox>("LoginFormUsername"), "other");
    // Escape cancels: AskModal returns false and "other" is never stored.
    person::PressKey(login, forms::kKeyEscape);
  });
  EXPECT_FALSE(login.AskModal());
  EXPECT_EQ(config().state.LoginUserName, "tech");

  // OK with both boxes empty stores two empty texts.
  ui_->WhenShown("LoginForm", [&](forms::Form&) {
    person::Type(login.Get<forms::TextBox>("LoginFormUsername"), "");
    person::Type(login.Get<forms::TextBox>("LoginFormPassword"), "");
    person::PressKey(login, forms::kKeyReturn);
  });
  // Return works as OK, so the two empty texts are stored.
  EXPECT_TRUE(login.AskModal());
  EXPECT_EQ(config().state.LoginUserName, "");
  EXPECT_EQ(config().state.LoginPassword, "");
}

TEST_F(StartupTest, LoginForAPacketModeLoginClosesTheStartDialogFirst) {
  Open(FakeFolder("starting"));
  ASSERT_TRUE(gorlan_->Start());
  auto& login = gorlan_->login();
  ASSERT_TRUE(login.visible());
  int shown = 0;
  ui_->WhenShown("LoginForm", [&](forms::Form& form) {
    ++shown;
    EXPECT_TRUE(form.modal());
    person::Click(login.Get<forms::CommandButton>("cmdOK"));
  });
  EXPECT_TRUE(login.AskModal());
  // The login dialog was already up from Start, yet asking for it shows the form only once, and as
  // a modal dialog.
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(login.loaded());
}

TEST_F(StartupTest, RealLibrariesPassTheVersionCheckAndShareOneMerrion) {
  // With no folder given, the test uses the real libraries instead of a fake folder.
  Open();
  ASSERT_TRUE(gorlan_->Start());
  EXPECT_EQ(C<forms::Label>("lblDllVer", 0).caption(), "libmerrion.so Version:  v1.5.1");
  EXPECT_EQ(C<forms::Label>("lblIniDllVer", 1).caption(), "libquillet.so Version:  v1.0.0");
  EXPECT_EQ(C<forms::Label>("lblBootpDllVer").caption(), "libtarnwell.so Version:  v1.0.0");
  // A value that Quillet hands to Merrion is read back through the wizard's own Merrion.
  const char address[] = "10.1.2.3";
  // sizeof address minus one passes the eight characters of the address without the terminating
  // zero.
  ASSERT_EQ(QUILLET(putSubPacket)(2, 0, address, sizeof address - 1, 0), 0);
  ASSERT_EQ(QUILLET(SetAllStructures)(), 0);
  char enable[256] = "XEEEEEEEEEEEEEEEEEE";
  char ip[256] = {}, mask[256] = {}, gateway[256] = {};
  ::NetworkSetup record{};
  record.Enable = enable;
  record.SystemIP = ip;
  record.SubnetMask = mask;
  record.DefaultGateway = gateway;
  ASSERT_EQ(MERRION(ZNIKGetNetworkSetup)(&record), 0);
  // The address comes back only if Quillet and the wizard both use the same loaded Merrion.
  EXPECT_STREQ(ip, "10.1.2.3");
}

}  // namespace
}  // namespace tessary::wizard::testing
