// Close, the window's close box, help, the About box, keys, the window's size and the busy wait.
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "forms/about_form.h"
#include "forms/login_form.h"
#include "forms/missing_form.h"
#include "wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::Answer;
namespace person = forms::person;

class CloseTest : public WizardTest {
 protected:
  void StartWith(const char* fakes) {
    Open(FakeFolder(fakes));
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
  }
  void NetworkUp() {
    ui_->Idle(1.2);
    ASSERT_TRUE(config().state.NetworkAvailable);
  }
  void GoToPage(int page) {
    config().state.CurrentPage = page;
    config().ShowPage(page);
  }
  forms::CommandButton& CloseButton() { return C<forms::CommandButton>("CloseButton"); }
  // A program folder of its own holding the help document; the wizard looks there from now on.
  std::string HelpBesideTheProgram(const std::string& tag) {
    std::string folder = ::testing::TempDir() + "/" + tag + "-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/help").c_str(), 0755);
    std::ofstream(folder + "/help/help.pdf") << "%PDF-1.4\n";
    SetProgramFolder(folder);
    return folder;
  }
  bool Called(const char* call) {
    auto calls = Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(CloseTest, OkOnTheWelcomePageEndsTheProgramAndClosesTheServer) {
  StartWith("ready");
  NetworkUp();
  config().state.SettingsSaved = false;  // the welcome page only asks whether to close
  gorlan_->config().ShowAbout();
  ui_->ExpectBox("Close Tessary?", Answer::kOk);
  person::Click(CloseButton());
  EXPECT_TRUE(Called("CloseSocket"));
  EXPECT_FALSE(app_->AnyFormLoaded()) << ::testing::PrintToString(LoadedFormNames());
}

TEST_F(CloseTest, ServerThatNeverCameUpIsNotTouched) {
  StartWith("starting");
  ui_->ExpectBox("Close Tessary?", Answer::kOk);
  person::Click(CloseButton());
  EXPECT_FALSE(Called("CloseSocket"));
  EXPECT_FALSE(app_->AnyFormLoaded());
}

TEST_F(CloseTest, CancelGivesTheSearchTimerBackItsState) {
  StartWith("ready");
  NetworkUp();
  auto& timer = C<forms::Timer>("UpdateTimer");
  ASSERT_TRUE(timer.enabled());
  ui_->ExpectBox("Close Tessary?", Answer::kCancel);
  person::Click(CloseButton());
  EXPECT_TRUE(timer.enabled());
  timer.SetEnabled(false);
  ui_->ExpectBox("Close Tessary?", Answer::kCancel);
  person::Click(CloseButton());
  EXPECT_FALSE(timer.enabled());
  EXPECT_TRUE(config().loaded());
  EXPECT_FALSE(Called("CloseSocket"));
}

// Close on each kind of page: pages without settings of their own only ask whether to close;
// settings pages with unsaved changes offer to save.
struct CloseCase {
  int page;
  bool saved;
  std::vector<std::pair<std::string, Answer>> boxes;
  bool closes;
};

class ClosePageTest : public CloseTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePageTest, AsksAsThePageNeeds) {
  const CloseCase& c = GetParam();
  StartWith("ready");
  NetworkUp();
  GoToPage(c.page);
  config().state.SettingsSaved = c.saved;
  for (const auto& [text, answer] : c.boxes) {
    ui_->ExpectBox(text, answer);
    // A save that the person agrees to is cancelled in its dialog.
    if (answer == Answer::kYes) ui_->ExpectFile(forms::DialogKind::kSave, "");
  }
  person::Click(CloseButton());
  EXPECT_EQ(!app_->AnyFormLoaded(), c.closes);
  if (!c.closes) {
    EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
    EXPECT_EQ(config().state.SaveDialogError, 0);
  }
}

const std::pair<std::string, Answer> kClose{"Close Tessary?", Answer::kOk};
const std::pair<std::string, Answer> kStay{"Close Tessary?", Answer::kCancel};
const std::pair<std::string, Answer> kSaveYes{"Save the current settings?", Answer::kYes};
const std::pair<std::string, Answer> kSaveNo{"Save the current settings?", Answer::kNo};
const std::pair<std::string, Answer> kSaveCancel{"Save the current settings?", Answer::kCancel};

INSTANTIATE_TEST_SUITE_P(Pages, ClosePageTest,
                         ::testing::Values(CloseCase{0, false, {kClose}, true},   // welcome
                                           CloseCase{19, false, {kStay}, false},  // address list
                                           CloseCase{24, false, {kClose}, true},  // configuration type
                                           CloseCase{3, true, {kClose}, true},    // saved settings page
                                           CloseCase{3, false, {kSaveNo}, true},
                                           CloseCase{9, false, {kSaveCancel}, false},
                                           CloseCase{15, false, {kSaveYes}, false}));  // save cancelled

TEST_F(CloseTest, FailedSaveKeepsTheProgramOpen) {
  StartWith("ready");
  NetworkUp();
  GoToPage(6);
  config().state.SettingsSaved = false;
  // A value the configuration file cannot hold stops the save.
  C<forms::TextBox>("IPText").SetText("10.0.0.1000");
  ui_->ExpectBox("Save the current settings?", Answer::kYes);
  std::string file = ::testing::TempDir() + "/site.ini";
  ui_->ExpectFile(forms::DialogKind::kSave, file);
  ui_->ExpectBox("The value of System IP Address cannot be written to a configuration file: use four numbers "
                 "from 0 to 255 joined by dots, such as 192.168.0.10.");
  person::Click(CloseButton());
  EXPECT_TRUE(config().loaded());
  EXPECT_FALSE(config().state.SettingsSaved);
  EXPECT_TRUE(C<forms::Timer>("UpdateTimer").enabled());
}

TEST_F(CloseTest, TheWindowsCloseBoxAsksAsCloseDoes) {
  StartWith("starting");
  ui_->ExpectBox("Close Tessary?", Answer::kCancel);
  person::CloseWindow(config());
  EXPECT_TRUE(config().loaded());
  ui_->ExpectBox("Close Tessary?", Answer::kOk);
  person::CloseWindow(config());
  EXPECT_FALSE(app_->AnyFormLoaded());
}

TEST_F(CloseTest, NothingClosesWhileAHandlerWaits) {
  StartWith("starting");
  bool close_enabled_during_wait = true;
  bool window_kept = false;
  ui_->At(0.2, [&] {
    close_enabled_during_wait = CloseButton().EffectiveEnabled();
    EXPECT_FALSE(person::Click(CloseButton()));
    person::CloseWindow(config());  // refused without a question
    window_kept = config().loaded();
  });
  config().Wait(0.5);
  EXPECT_FALSE(close_enabled_during_wait);
  EXPECT_TRUE(window_kept);
  EXPECT_TRUE(CloseButton().enabled());
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(CloseTest, WaitEndsAfterItsTimeAndHandlesClicksMeanwhile) {
  StartWith("starting");
  bool clicked = false;
  ui_->At(0.3, [&] { clicked = true; });
  int64_t start = app_->NowMs();
  config().Wait(0.5);
  EXPECT_GE(app_->NowMs() - start, 500);
  EXPECT_LT(app_->NowMs() - start, 600);
  EXPECT_TRUE(clicked);
  start = app_->NowMs();
  config().Wait(0);
  config().Wait(-1);
  EXPECT_EQ(app_->NowMs(), start);
}

TEST_F(CloseTest, WindowStateDrivesTheSearchTimer) {
  StartWith("ready");
  auto& timer = C<forms::Timer>("UpdateTimer");
  // Before the network is up, minimising keeps the timer off.
  person::SetWindowState(config(), forms::WindowState::kMinimized);
  EXPECT_FALSE(timer.enabled());
  person::SetWindowState(config(), forms::WindowState::kNormal);
  NetworkUp();
  person::SetWindowState(config(), forms::WindowState::kMaximized);
  EXPECT_FALSE(timer.enabled());
  person::SetWindowState(config(), forms::WindowState::kNormal);
  EXPECT_TRUE(timer.enabled());  // restored: the search goes on
  timer.SetEnabled(false);
  person::SetWindowState(config(), forms::WindowState::kMinimized);
  EXPECT_TRUE(timer.enabled());
}

TEST_F(CloseTest, HelpOpensTheDocumentBesideTheProgram) {
  std::string ok = FakeOpener(0, "fake-opener");
  setenv("TESSARY_OPENER", ok.c_str(), 1);
  StartWith("starting");
  const std::string folder = HelpBesideTheProgram("program");
  person::Click(C<forms::CommandButton>("HelpButton"));
  ui_->AwaitBackground();
  EXPECT_EQ(ReadAll(ok + ".log"), folder + "/help/help.pdf\n");
  EXPECT_FALSE(gorlan_->missing().loaded());

  // A viewer that fails shows the missing-help form; so does F1 with no document at all.
  std::string failing = FakeOpener(1, "fake-opener");
  setenv("TESSARY_OPENER", failing.c_str(), 1);
  person::PressKey(config(), forms::kKeyF1);
  ui_->AwaitBackground();
  EXPECT_TRUE(gorlan_->missing().visible());
  EXPECT_EQ(gorlan_->missing().caption(), "Warning");
  person::Click(gorlan_->missing().Get<forms::CommandButton>("OKButton"));
  EXPECT_FALSE(gorlan_->missing().loaded());
  std::remove((folder + "/help/help.pdf").c_str());
  setenv("TESSARY_OPENER", ok.c_str(), 1);
  person::PressKey(config(), forms::kKeyF1);
  ui_->AwaitBackground();
  EXPECT_TRUE(gorlan_->missing().visible());
  EXPECT_EQ(ReadAll(ok + ".log"), folder + "/help/help.pdf\n");  // nothing opened the second time
  person::Click(gorlan_->missing().Get<forms::CommandButton>("CancelButton"));
  EXPECT_FALSE(gorlan_->missing().loaded());
  unsetenv("TESSARY_OPENER");
}

// An opener that takes its time (it waits until the test lets it go, then reports a failure)
// holds nothing: every way to the help document returns at once, the wizard goes on meanwhile,
// and the missing-help form comes once the opener has ended.
TEST_F(CloseTest, HelpDoesNotHoldTheWindowWhileTheOpenerRuns) {
  const std::string base = ::testing::TempDir() + "/slow-opener-" + std::to_string(getpid());
  const std::string fifo = base + ".go", opener = base + ".sh";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"" << base << ".log\"\nread go < \"" << fifo << "\"\nexit 4\n";
  chmod(opener.c_str(), 0755);
  std::remove((base + ".log").c_str());
  setenv("TESSARY_OPENER", opener.c_str(), 1);
  StartWith("starting");
  const std::string folder = HelpBesideTheProgram("program-slow");
  struct Way {
    const char* name;
    std::function<void()> open;
  };
  const Way ways[] = {
      {"Help", [&] { person::Click(C<forms::CommandButton>("HelpButton")); }},
      {"F1", [&] { person::PressKey(config(), forms::kKeyF1); }},
      {"the side picture", [&] { person::Click(C<forms::Image>("Image2")); }},
      {"About's icon", [&] {
         config().ShowAbout();
         person::Click(gorlan_->about().Get<forms::PictureBox>("picIcon"));
       }},
  };
  auto& tabs = C<forms::TabStrip>("tbsOptions");
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.open();
    EXPECT_EQ(app_->BackgroundPending(), 1) << "the opener still runs";
    // Meanwhile the wizard takes a person's input and its timers tick.
    const int tab = tabs.selected();
    ui_->Idle(2);
    EXPECT_TRUE(person::PressKey(config(), forms::kKeyTab, forms::kCtrlMask));
    EXPECT_NE(tabs.selected(), tab);
    EXPECT_FALSE(gorlan_->missing().loaded());
    // The opener ends with a failure: its status is collected, the missing-help form comes.
    std::ofstream(fifo) << "go\n";
    ui_->AwaitBackground();
    EXPECT_EQ(app_->BackgroundPending(), 0);
    EXPECT_TRUE(gorlan_->missing().visible());
    person::Click(gorlan_->missing().Get<forms::CommandButton>("OKButton"));
    if (gorlan_->about().loaded()) gorlan_->about().Unload();
  }
  std::string opened;
  for (size_t i = 0; i < std::size(ways); ++i) opened += folder + "/help/help.pdf\n";
  EXPECT_EQ(ReadAll(base + ".log"), opened);
  unsetenv("TESSARY_OPENER");
  std::remove(fifo.c_str());
}

// Help asked for in a main window that has been closed since: the program ends at once though
// the opener still runs, and the opener's late failure shows nothing over the main window opened
// after it, whose own Help works as ever.
TEST_F(CloseTest, HelpAnswerForAClosedMainWindowIsDropped) {
  HeldOpener held(4, "help-late");
  ASSERT_TRUE(held.ok());
  setenv("TESSARY_OPENER", held.path().c_str(), 1);
  StartWith("starting");
  const std::string folder = HelpBesideTheProgram("program-late");
  person::Click(C<forms::CommandButton>("HelpButton"));
  ASSERT_EQ(app_->BackgroundPending(), 1);
  ui_->ExpectBox("Close Tessary?", Answer::kOk);
  person::Click(CloseButton());
  ASSERT_FALSE(app_->AnyFormLoaded());
  app_->Run();  // returns: nothing waits for the opener
  EXPECT_EQ(app_->BackgroundPending(), 1);

  ASSERT_TRUE(gorlan_->Start());
  person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
  ASSERT_TRUE(config().loaded());
  held.Release();
  ui_->AwaitBackground();
  EXPECT_FALSE(gorlan_->missing().loaded()) << "the answer of the closed window's Help";
  EXPECT_TRUE(config().enabled());

  person::Click(C<forms::CommandButton>("HelpButton"));
  held.Release();
  ui_->AwaitBackground();
  EXPECT_TRUE(gorlan_->missing().visible());
  EXPECT_EQ(held.Log(), folder + "/help/help.pdf\n" + folder + "/help/help.pdf\n");
  unsetenv("TESSARY_OPENER");
}

TEST_F(CloseTest, KeysSwitchTabsAndPlayTheHiddenSound) {
  StartWith("starting");
  auto& tabs = C<forms::TabStrip>("tbsOptions");
  ASSERT_EQ(tabs.TabCount(), 4);
  EXPECT_EQ(tabs.selected(), 1);
  for (int expected : {2, 3, 4, 1}) {
    person::PressKey(config(), forms::kKeyTab, forms::kCtrlMask);
    EXPECT_EQ(tabs.selected(), expected);
    for (int panel = 0; panel < 4; ++panel) {
      auto& box = C<forms::PictureBox>("picOptions", panel);
      EXPECT_EQ(box.visible(), panel == expected - 1);
      EXPECT_EQ(box.enabled(), panel == expected - 1);
    }
  }
  EXPECT_EQ(C<forms::PictureBox>("picOptions", 0).geometry().left, 40);
  person::PressKey(config(), forms::kKeyTab, forms::kCtrlMask | forms::kShiftMask);
  EXPECT_EQ(tabs.selected(), 1);

  person::PressKey(config(), 'A', forms::kCtrlMask | forms::kShiftMask | forms::kAltMask);
  auto& audio = C<forms::Audio>("Audio");
  EXPECT_EQ(audio.commands(), (std::vector<std::string>{"Close", "Open", "Play"}));
  EXPECT_EQ(audio.file_name, config().state.StartDirectory + "/tovrel.dll");
}

TEST_F(CloseTest, AboutShowsTheVersionsAndOffersSystemInformation) {
  StartWith("starting");
  person::Click(C<forms::Label>("AboutLink"));
  auto& about = gorlan_->about();
  ASSERT_TRUE(about.visible());
  EXPECT_EQ(about.caption(), "About Tessary");
  EXPECT_EQ(about.Get<forms::Label>("lblTitle").caption(), "Tessary");
  EXPECT_EQ(about.Get<forms::Label>("lblVersion").caption(), "Version v3.0.1");
  EXPECT_EQ(about.Get<forms::Label>("lblDisclaimer").caption(),
            "Application Dlls:\r\nlibmerrion.so Version:  v1.5.1\r\nlibquillet.so Version:  v1.0.0\r\n"
            "libtarnwell.so Version:  v1.0.0");
  // No system-information program on this PATH.
  std::string path = getenv("PATH");
  setenv("PATH", "/nonexistent", 1);
  ui_->ExpectBox("System Information Is Unavailable At This Time");
  person::Click(about.Get<forms::CommandButton>("cmdSysInfo"));
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(about.visible());
  person::Click(about.Get<forms::CommandButton>("cmdOK"));
  EXPECT_FALSE(about.loaded());
}

}  // namespace
}  // namespace tessary::wizard::testing
