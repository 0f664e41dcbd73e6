// Finish on the serial page against the simulated card: the express and custom paths walked with
// the real Next, what reached the card read from the card's own store, the error page's report
// after a difference, and every failure with its closing text, the port closed and the card out
// of packet mode.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "forms/progress_form.h"
#include "serial/serial_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::Answer;
using forms::CheckBox;
using forms::CommandButton;
namespace person = forms::person;

// Runs `action` once, when the transmission window's state text first becomes `text`.
class OnStateText : public forms::Observer {
 public:
  OnStateText(forms::App& app, std::string text, std::function<void()> action)
      : app_(app), text_(std::move(text)), action_(std::move(action)) {
    app_.AddObserver(this);
  }
  ~OnStateText() override { app_.RemoveObserver(this); }
  void ControlChanged(forms::Control& c, forms::Prop prop) override {
    if (done_ || prop != forms::Prop::kCaption || c.name() != "lblProgressState" || c.caption() != text_) return;
    done_ = true;
    action_();
  }
  bool done() const { return done_; }

 private:
  forms::App& app_;
  std::string text_;
  std::function<void()> action_;
  bool done_ = false;
};

// Every value the transmission window's progress bar takes, in order.
class ProgressValues : public forms::Observer {
 public:
  explicit ProgressValues(forms::App& app) : app_(app) { app_.AddObserver(this); }
  ~ProgressValues() override { app_.RemoveObserver(this); }
  void ControlChanged(forms::Control& c, forms::Prop prop) override {
    if (prop == forms::Prop::kValue && c.name() == "ProgressBar")
      values.push_back(static_cast<forms::ProgressBar&>(c).value());
  }
  std::vector<int> values;

 private:
  forms::App& app_;
};

// Page values of the custom path, every settings page.
struct Value {
  enum Kind { kText, kCombo, kCheck, kOption } kind;
  const char* name;
  int index;
  const char* value;
};
const Value kCustomValues[] = {
    {Value::kText, "IPText", kSingle, "10.1.2.3"},       {Value::kText, "MaskText", kSingle, "255.255.0.0"},
    {Value::kText, "GatewayText", kSingle, "10.1.0.1"},  {Value::kCheck, "BootpCheck", kSingle, "0"},
    {Value::kCheck, "TelnetCheck", kSingle, "1"},        {Value::kText, "TelnetPortText", kSingle, "5023"},
    {Value::kCheck, "HttpActive", kSingle, "1"},         {Value::kText, "HttpPort", kSingle, "8080"},
    {Value::kText, "TftpAddress", kSingle, "10.9.8.7"},  {Value::kText, "FtpAddress", kSingle, "10.9.8.6"},
    {Value::kText, "FtpUsername", kSingle, "ftpuser"},   {Value::kText, "FtpPassword", kSingle, "ftppass"},
    {Value::kText, "Filename", kSingle, "card.bin"},     {Value::kText, "sysNameText", kSingle, "ups-7"},
    {Value::kText, "sysConText", kSingle, "Night desk"}, {Value::kText, "sysLocText", kSingle, "Cellar"},
    {Value::kCheck, "setCurDateTime", kSingle, "0"},     {Value::kText, "FullDate", kSingle, "02/28/2024"},
    {Value::kText, "SysTime", kSingle, "13:14:15"},      {Value::kText, "AdminUsername", kSingle, "chief"},
    {Value::kText, "AdminPassword", kSingle, "Secret1"}, {Value::kText, "UserUsername", kSingle, "keeper"},
    {Value::kText, "UserPassword", kSingle, "Keeper2"},  {Value::kCombo, "LogoutTime", kSingle, "8"},
    {Value::kCheck, "SNMPCheck", kSingle, "1"},          {Value::kText, "accnText", 1, "first"},
    {Value::kText, "acnmsText", 1, "10.0.0.1"},          {Value::kOption, "acweOption", 1, "1"},
    {Value::kCheck, "tr2teCheck", kSingle, "1"},         {Value::kText, "tr2cnText", kSingle, "trap-b"},
    {Value::kText, "tr2nmsText", kSingle, "10.0.1.2"},   {Value::kText, "ContactName", 2, "Smoke"},
    {Value::kCheck, "ContactZone", 2, "1"},              {Value::kCombo, "Probe1HiTmpVal", kSingle, "50"},
    {Value::kCombo, "Probe2LoHumVal", kSingle, "30"},
};

// What the card holds afterwards: one field of every record kind.
const std::pair<const char*, const char*> kCustomAtCard[] = {
    {"NetworkSetup 0 SystemIP", "10.1.2.3"},          {"NetworkSetup 0 WebPort", "8080"},
    {"SystemSetup 0 UserName", "chief"},              {"SystemSetup 1 UserName", "keeper"},
    {"SystemSetup 0 Filename", "card.bin"},           {"SnmpAccess 0 AccessControl1Community", "first"},
    {"SnmpTrap 0 TrapReceiver2Community", "trap-b"},  {"SnmpMisc 0 Name", "ups-7"},
    {"DashwellContact 0 Contact2Name", "Smoke"},      {"DashwellProbe 0 Probe1HighTempThreshold", "50"},
    {"DashwellProbe 0 Probe2LowHumidityThreshold", "30"},
};

class FinishTest : public SerialTest {
 protected:
  void TearDown() override {
    unsetenv("TESSARY_OPENER");
    SerialTest::TearDown();
  }
  ProgressForm& progress() { return gorlan_->progress(); }
  std::string State() { return progress().Get<forms::Label>("lblProgressState").caption(); }
  CommandButton& OK() { return progress().Get<CommandButton>("OKButton"); }
  void Next(int expected_page) {
    ASSERT_TRUE(person::Click(C<CommandButton>("NextButton"))) << "on page " << config().state.CurrentPage;
    ASSERT_EQ(config().state.CurrentPage, expected_page);
  }
  void Start() {
    StartWizard();
    person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
  }
  // Welcome, Installation Options (Express), configuration type "Locally", the network page
  // typed, the serial page.
  void ExpressToSerialPage() {
    Start();
    ASSERT_NO_FATAL_FAILURE(Next(21));
    ASSERT_TRUE(C<forms::OptionButton>("UserType", 0).value());
    ASSERT_NO_FATAL_FAILURE(Next(24));
    ASSERT_TRUE(C<forms::OptionButton>("UserType", 3).value());
    ASSERT_NO_FATAL_FAILURE(Next(3));
    person::Type(C<forms::TextBox>("IPText"), "10.20.30.40");
    person::Type(C<forms::TextBox>("MaskText"), "255.255.255.0");
    person::Type(C<forms::TextBox>("GatewayText"), "10.20.30.1");
    ASSERT_NO_FATAL_FAILURE(Next(17));
    ASSERT_EQ(C<CommandButton>("FinishButton").caption(), "&Finish");
  }
  // Every settings page filled (with `changes` over the custom values) and checked by Next, the
  // settings sent locally.
  void CustomToSerialPage(std::vector<Value> changes = {}) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Next(21));
    person::Click(C<forms::OptionButton>("UserType", 1));
    ASSERT_NO_FATAL_FAILURE(Next(1));
    ASSERT_NO_FATAL_FAILURE(Next(3));
    std::vector<Value> values(std::begin(kCustomValues), std::end(kCustomValues));
    values.insert(values.end(), changes.begin(), changes.end());
    for (const Value& v : values) {
      switch (v.kind) {
        case Value::kText: C<forms::TextBox>(v.name, v.index).SetText(v.value); break;
        case Value::kCombo: C<forms::ComboBox>(v.name, v.index).SetText(v.value); break;
        case Value::kCheck: C<CheckBox>(v.name, v.index).SetValue(std::stoi(v.value)); break;
        case Value::kOption: C<forms::OptionButton>(v.name, v.index).SetValue(true); break;
      }
    }
    for (int page : {13, 14, 12, 8, 9, 6, 7, 10, 11, 15, 5, 16, 17}) ASSERT_NO_FATAL_FAILURE(Next(page));
    ASSERT_EQ(C<CommandButton>("FinishButton").caption(), "&Apply");
  }
  void Finish() { ASSERT_TRUE(person::Click(C<CommandButton>("FinishButton"))); }
  // The window at its end: the text, OK shown with its Tag, "Please wait..." gone, the main window
  // off until OK.
  void ExpectEnded(const std::string& text, const char* tag) {
    ASSERT_TRUE(progress().loaded()) << "the window unloaded itself";
    EXPECT_TRUE(progress().visible());
    EXPECT_EQ(State(), text);
    EXPECT_TRUE(OK().visible());
    EXPECT_EQ(OK().tag(), tag);
    EXPECT_FALSE(progress().Get<forms::Label>("lblWait").visible());
    EXPECT_FALSE(config().enabled());
    EXPECT_FALSE(progress().running());
  }
  void ExpectLeftWithPortClosed(const Card& card) {
    EXPECT_TRUE(card.Logged("end packet mode"));
    EXPECT_FALSE(card.Logged("reset"));
    EXPECT_FALSE(HeldOpen(card.path()));
  }
  // OK closes the window and gives the main window back.
  void CloseWithOK() {
    ASSERT_TRUE(person::Click(OK()));
    EXPECT_FALSE(progress().loaded());
    EXPECT_TRUE(config().loaded());
    EXPECT_TRUE(config().enabled());
  }
  // The card's records apart from its factory record.
  std::map<std::string, std::string> Sent(const Card& card) {
    auto records = card.Records();
    std::erase_if(records, [](const auto& r) { return r.first.rfind("ManufactureSetup ", 0) == 0; });
    return records;
  }
};

TEST_F(FinishTest, ExpressPathPutsTheNetworkSettingsOnTheCardAndRebootsIt) {
  Card card("express", {});
  MapPorts({"", card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  bool main_off_while_sending = false;
  OnStateText hook(*app_, "Verifying TCP/IP settings...", [&] { main_off_while_sending = !config().enabled(); });
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_TRUE(hook.done());
  EXPECT_TRUE(main_off_while_sending);
  ExpectEnded("Transmission successful.", "pass");
  EXPECT_EQ(progress().Get<forms::ProgressBar>("ProgressBar").value(), 100);
  EXPECT_EQ(progress().TransmitErrors, 0);
  EXPECT_FALSE(progress().StepFailed);
  EXPECT_EQ(Sent(card), (std::map<std::string, std::string>{{"NetworkSetup 0 SystemIP", "10.20.30.40"},
                                                            {"NetworkSetup 0 SubnetMask", "255.255.255.0"},
                                                            {"NetworkSetup 0 DefaultGateway", "10.20.30.1"},
                                                            {"NetworkSetup 0 BootpEnabled", "0"}}));
  EXPECT_TRUE(card.Logged("get "));
  EXPECT_TRUE(card.Logged("reset"));
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_EQ(config().state.CurrentPage, 17);
  EXPECT_TRUE(config().PageFrame(17).visible());
  EXPECT_FALSE(C<CommandButton>("FinishButton").enabled());
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
  EXPECT_EQ(config().state.CurrentPage, 17);
}

TEST_F(FinishTest, ExpressWithTheBrowserShowsItsFrameAndOkEndsTheProgramInTheBrowser) {
  Card card("express-browser", {});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  C<CheckBox>("chkStartBrowser", 0).SetValue(1);
  C<CheckBox>("chkConfirmTrans").SetValue(0);
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_FALSE(card.Logged("get "));  // nothing read back without the confirmation
  EXPECT_TRUE(progress().Get<forms::Frame>("fraBrowser").visible());
  EXPECT_FALSE(progress().Get<forms::Frame>("fraProgress").visible());
  EXPECT_EQ(OK().tag(), "pass");

  // A browser that cannot start: the notice, and the window stays.
  std::string failing = FakeOpener(1, "finish-opener");
  setenv("TESSARY_OPENER", failing.c_str(), 1);
  ui_->ExpectBox("A Network browser could not be detected.");
  ASSERT_TRUE(person::Click(OK()));
  EXPECT_FALSE(OK().enabled()) << "one browser at a time";
  ui_->AwaitBackground();
  EXPECT_TRUE(progress().loaded());
  EXPECT_TRUE(OK().enabled());
  EXPECT_EQ(ReadAll(failing + ".log"), "http://10.20.30.40\n");

  std::string opener = FakeOpener(0, "finish-opener");
  setenv("TESSARY_OPENER", opener.c_str(), 1);
  ASSERT_TRUE(person::Click(OK()));
  ui_->AwaitBackground();
  EXPECT_EQ(ReadAll(opener + ".log"), "http://10.20.30.40\n");
  EXPECT_TRUE(LoadedFormNames().empty());
}

// Continue with the browser starts the opener, which answers late: meanwhile the person closes the
// transmission window (or leaves it), goes Back for another address and sends again. The answer
// belongs to the first window's request: arriving during the second transmission, opened or
// failed, it changes nothing of it, and the program stays open. The second window's own OK then
// works as ever.
struct LateAnswerCase {
  const char* name;
  int opener_status;  // 0: the browser opened, else it failed
  bool close_window;  // by its close box; else left open behind the main window
};
void PrintTo(const LateAnswerCase& c, std::ostream* os) { *os << c.name; }

class LateBrowserAnswer : public FinishTest, public ::testing::WithParamInterface<LateAnswerCase> {};

TEST_P(LateBrowserAnswer, LeavesALaterTransmissionAlone) {
  const LateAnswerCase& c = GetParam();
  Card card("late-browser", {});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  C<CheckBox>("chkStartBrowser", 0).SetValue(1);
  ASSERT_NO_FATAL_FAILURE(Finish());
  ASSERT_TRUE(progress().Get<forms::Frame>("fraBrowser").visible());
  HeldOpener held(c.opener_status, "late-browser");
  ASSERT_TRUE(held.ok());
  setenv("TESSARY_OPENER", held.path().c_str(), 1);
  ASSERT_TRUE(person::Click(OK()));
  ASSERT_EQ(app_->BackgroundPending(), 1) << "the opener waits";
  if (c.close_window) {
    ASSERT_TRUE(person::CloseWindow(progress()));
    ASSERT_FALSE(progress().loaded());
  }
  ASSERT_TRUE(person::Click(C<CommandButton>("BackButton")));
  ASSERT_EQ(config().state.CurrentPage, 3);
  person::Type(C<forms::TextBox>("IPText"), "10.20.30.41");
  ASSERT_NO_FATAL_FAILURE(Next(17));

  // The opener answers at the second login; the transmission's next wait takes the answer.
  OnStateText release(*app_, "Logging into Management Card...", [&] {
    held.Release();
    EXPECT_TRUE(app_->AwaitFinished(forms::Headless::kAwaitMs)) << "the opener did not end";
  });
  int pending_at_reboot = -1;
  OnStateText reboot(*app_, "Rebooting Management Card...", [&] { pending_at_reboot = app_->BackgroundPending(); });
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_TRUE(release.done());
  EXPECT_EQ(pending_at_reboot, 0) << "the answer was not taken during the transmission";
  EXPECT_EQ(held.Log(), "http://10.20.30.40\n");

  // The second transmission ended as it would have: the card holds the new address and rebooted
  // again, the window offers the browser with a usable OK, and the program is open.
  ASSERT_TRUE(config().loaded());
  ASSERT_TRUE(progress().loaded()) << "the window unloaded itself";
  EXPECT_TRUE(progress().visible());
  EXPECT_TRUE(progress().Get<forms::Frame>("fraBrowser").visible());
  EXPECT_FALSE(progress().running());
  EXPECT_TRUE(OK().visible());
  EXPECT_TRUE(OK().enabled());
  EXPECT_EQ(OK().tag(), "pass");
  EXPECT_EQ(card.Records()["NetworkSetup 0 SystemIP"], "10.20.30.41");
  auto log = card.Log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("reset", 0) == 0; }), 2);
  EXPECT_FALSE(HeldOpen(card.path()));

  std::string opener = FakeOpener(0, "late-browser");
  setenv("TESSARY_OPENER", opener.c_str(), 1);
  ASSERT_TRUE(person::Click(OK()));
  ui_->AwaitBackground();
  EXPECT_EQ(ReadAll(opener + ".log"), "http://10.20.30.41\n");
  EXPECT_TRUE(LoadedFormNames().empty()) << "the express path ends in the browser";
}

INSTANTIATE_TEST_SUITE_P(Answers, LateBrowserAnswer,
                         ::testing::Values(LateAnswerCase{"OpenedWindowClosed", 0, true},
                                           LateAnswerCase{"FailedWindowClosed", 4, true},
                                           LateAnswerCase{"OpenedWindowLeftOpen", 0, false},
                                           LateAnswerCase{"FailedWindowLeftOpen", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Send whose acknowledgement never comes, answered "continue": the card did take the record, but
// the window does not call that a success, shows no browser frame, and OK returns to the wizard.
TEST_F(FinishTest, ExpressSendFailureAnsweredContinueEndsWithErrorsAndBackInTheWizard) {
  Card card("express-continue", {"--drop", "2"});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  C<CheckBox>("chkStartBrowser", 0).SetValue(1);
  std::string opener = FakeOpener(0, "finish-opener");
  setenv("TESSARY_OPENER", opener.c_str(), 1);
  ui_->ExpectBox("Problem transmitting Network settings, continue?", Answer::kYes);
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Transmission completed with errors.", "pass");
  EXPECT_TRUE(progress().StepFailed);
  EXPECT_EQ(progress().TransmitErrors, 0);
  EXPECT_FALSE(progress().Get<forms::Frame>("fraBrowser").visible());
  EXPECT_TRUE(card.Logged("reset"));
  EXPECT_EQ(config().state.CurrentPage, 17);  // nothing differs, so no report
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
  EXPECT_EQ(ReadAll(opener + ".log"), "");
}

// Each fault ends at its own step with its own text; the port is closed and, once logged in, packet
// mode ended. OK then closes the window.
struct FaultCase {
  const char* name;
  std::vector<std::string> card_args;
  std::vector<std::pair<std::string, Answer>> boxes;
  std::string text;
  bool logged_in;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ExpressFault : public FinishTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ExpressFault, EndsAtItsStep) {
  const FaultCase& c = GetParam();
  Card card("express-fault", c.card_args);
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  for (const auto& [text, answer] : c.boxes) ui_->ExpectBox(text, answer);
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded(c.text, "fail");
  EXPECT_EQ(card.Logged("end packet mode"), c.logged_in);
  EXPECT_FALSE(card.Logged("reset"));
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_EQ(config().state.CurrentPage, 17);
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ExpressFault,
    ::testing::Values(
        FaultCase{"DroppedAckStopped", {"--drop", "2"},
                  {{"Problem transmitting Network settings, continue?", Answer::kNo}},
                  "Problem transmitting TCP/IP settings, try again.", true},
        FaultCase{"BadCrcOfTheReadBackStopped", {"--bad-crc", "3"},
                  {{"Problem retrieving TCP/IP settings, continue?", Answer::kNo}},
                  "Problem retrieving Network settings, try again.", true},
        FaultCase{"SilentReadBackStopped", {"--drop", "3"},
                  {{"Problem retrieving TCP/IP settings, continue?", Answer::kNo}},
                  "Problem retrieving Network settings, try again.", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The card (or its cable) goes away mid-send: its line hangs up. The send ends as for a card gone
// silent, and its time-outs pass asleep: the process's CPU time stays a small part of the send's.
TEST_F(FinishTest, CardGoneMidSendEndsAsASilentCardWithoutSpinning) {
  Card card("express-gone", {});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  OnStateText gone(*app_, "Verifying TCP/IP settings...", [&] { kill(card.pid(), SIGKILL); });
  ui_->ExpectBox("Problem retrieving TCP/IP settings, continue?", Answer::kNo);
  const auto cpu_ms = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
  };
  const double cpu_before = cpu_ms();
  const auto wall_before = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(Finish());
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_before).count();
  const double cpu = cpu_ms() - cpu_before;
  EXPECT_TRUE(gone.done());
  ExpectEnded("Problem retrieving Network settings, try again.", "fail");
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_LT(cpu, wall / 4) << "CPU " << cpu << " ms in a send of " << wall << " ms";
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

TEST_F(FinishTest, NoCardSaysSoAndOkGivesTheWizardBack) {
  MapPorts({});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Unable to open communications port.", "fail");
  EXPECT_EQ(config().state.CurrentPage, 17);
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

// The refusal stays on screen until OK; Finish reads nothing from a window that is gone.
TEST_F(FinishTest, RefusedLoginCancelledStaysOnScreen) {
  Card card("refused", {"--refuse-password"});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  AnswerLoginDialog("rvt", "other", false);
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("No response from Management Card.", "fail");
  EXPECT_FALSE(card.Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_EQ(config().state.CurrentPage, 17);
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

// A card that refuses the reset stays in packet mode: the window says so, and the card hears the
// end of packet mode before the port closes.
TEST_F(FinishTest, RefusedResetEndsPacketModeAndClosesThePort) {
  Card card("no-reset", {"--refuse-reset"});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(ExpressToSerialPage());
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Problem rebooting Management Card.", "fail");
  std::vector<std::string> events;
  for (const std::string& line : card.Log())
    if (line.rfind("sent ", 0) != 0 && line.rfind("data ", 0) != 0 && line.rfind("get ", 0) != 0)
      events.push_back(line);
  // The end of packet mode was heard (and so the port was still open) after the refusal.
  EXPECT_EQ(events, (std::vector<std::string>{"login packet rvt", "reset refused", "end packet mode"}));
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_EQ(Sent(card)["NetworkSetup 0 SystemIP"], "10.20.30.40");
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

TEST_F(FinishTest, CustomPathPutsEveryKindOnTheCardConfirmed) {
  Card card("custom", {});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage());
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Transmission successful.", "pass");
  EXPECT_EQ(config().validation.CompareCount, 0);
  const auto records = card.Records();
  for (const auto& [key, value] : kCustomAtCard) {
    auto it = records.find(key);
    ASSERT_NE(it, records.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  for (const char* kind : {"get 01 02", "get 01 03", "get 01 04", "get 01 05"}) EXPECT_TRUE(card.Logged(kind)) << kind;
  EXPECT_TRUE(card.Logged("reset"));
  EXPECT_FALSE(HeldOpen(card.path()));
  EXPECT_EQ(config().state.CurrentPage, 17);
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

// A card that keeps its own community: it stores what was sent but reads back its own, and the
// difference is reported in the window's closing text and on the error page.
TEST_F(FinishTest, DifferenceAtTheCardReachesTheErrorPage) {
  Card card("custom-difference", {"--keep", "SnmpAccess:AccessControl1Community=changed at the card"});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage());
  ui_->ExpectBox("Problem verifying SNMP settings, continue?", Answer::kYes);
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Transmission completed with errors.", "pass");
  EXPECT_EQ(progress().TransmitErrors, 1);
  EXPECT_FALSE(progress().StepFailed);
  EXPECT_EQ(card.Records()["SnmpAccess 0 AccessControl1Community"], "first");
  EXPECT_TRUE(card.Logged("reset"));
  EXPECT_TRUE(card.Logged("get 01 04"));  // the kinds after it still went
  EXPECT_EQ(config().state.CurrentPage, 22);
  EXPECT_TRUE(config().PageFrame(22).visible());
  EXPECT_FALSE(config().PageFrame(17).visible());
  EXPECT_EQ(config().PageFrame(22).tag(), "serial tran");
  const std::string report = C<forms::TextBox>("txtError").text();
  EXPECT_NE(report.find("TRANSMITTED CONFIGURATION SETTINGS: "), std::string::npos) << report;
  EXPECT_NE(report.find("first"), std::string::npos) << report;
  EXPECT_NE(report.find("changed at the card"), std::string::npos) << report;
  EXPECT_FALSE(C<CommandButton>("NextButton").enabled());
  EXPECT_FALSE(C<CommandButton>("FinishButton").enabled());
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
  ASSERT_TRUE(person::Click(C<CommandButton>("BackButton")));
  EXPECT_EQ(config().state.CurrentPage, 17);
}

// A read-back that fails and is answered "continue": nothing is compared, the kinds after it still
// go, and the window closes with errors although no difference was found.
TEST_F(FinishTest, FailedReadBackAnsweredContinueEndsWithErrors) {
  Card card("custom-get", {"--bad-crc", "6"});  // 2-4 the factory reads, 5 the network's ack, 6 its read-back
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage());
  ui_->ExpectBox("Problem retrieving Network settings, continue?", Answer::kYes);
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Transmission completed with errors.", "pass");
  EXPECT_TRUE(progress().StepFailed);
  EXPECT_EQ(progress().TransmitErrors, 0);
  EXPECT_EQ(config().validation.CompareCount, 0);
  EXPECT_TRUE(card.Logged("get 01 04"));
  EXPECT_TRUE(card.Logged("reset"));
  EXPECT_EQ(config().state.CurrentPage, 17);
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

// A Set that fails is a failed step: its Send is skipped, so nothing of that kind reaches the card.
TEST_F(FinishTest, FailedSetSkipsItsSendAndStops) {
  Card card("custom-set", {});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage());
  C<forms::ComboBox>("Probe1HiTmpVal").SetText("300");  // no byte: the environmental Set fails
  ui_->ExpectBox("Problem transmitting Environment settings, continue?", Answer::kNo);
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Problem transmitting Environment settings, try again.", "fail");
  const auto records = card.Records();
  EXPECT_EQ(records.count("DashwellContact 0 Contact2Name"), 0u);
  EXPECT_EQ(records.count("SnmpAccess 0 AccessControl1Community"), 1u);
  ExpectLeftWithPortClosed(card);
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

TEST_F(FinishTest, FailedFactoryReadEndsPacketModeAndStaysOnScreen) {
  Card card("custom-factory", {"--drop", "2"});  // 2 answers the first manufacture request
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage());
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("No response from Management Card.", "fail");
  EXPECT_TRUE(Sent(card).empty());
  ExpectLeftWithPortClosed(card);
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

// Thresholds written with leading zeros pass the page's checks and reach the card as their numbers,
// confirmed without a difference.
TEST_F(FinishTest, ThresholdsWithLeadingZerosAreSentAsTheirNumbers) {
  Card card("custom-zeros", {});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage({{Value::kCombo, "Probe1HiTmpVal", kSingle, "000000050"},
                                              {Value::kCombo, "Probe2LoHumVal", kSingle, "0030"}}));
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Transmission successful.", "pass");
  EXPECT_EQ(config().validation.CompareCount, 0);
  EXPECT_EQ(card.Records()["DashwellProbe 0 Probe1HighTempThreshold"], "50");
  EXPECT_EQ(card.Records()["DashwellProbe 0 Probe2LowHumidityThreshold"], "30");
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
}

// After a send and Back to the summary, a save writes the records the summary shows: the same
// .cfg as a save of the freshly built summary, and the same again on a second save.
TEST_F(FinishTest, SavesAfterASendWriteWhatTheSummaryShows) {
  Card card("custom-save", {});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage());
  ASSERT_NO_FATAL_FAILURE(Finish());
  ExpectEnded("Transmission successful.", "pass");
  ASSERT_NO_FATAL_FAILURE(CloseWithOK());
  for (int page : {16, 5}) {
    ASSERT_TRUE(person::Click(C<CommandButton>("BackButton")));
    ASSERT_EQ(config().state.CurrentPage, page);
  }
  const std::string dir = ::testing::TempDir() + "/saves-" + std::to_string(getpid());
  ASSERT_EQ(::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST, true);
  // Each save's .cfg, with its own name in the header written as "base".
  auto save = [&](const std::string& name) {
    ui_->ExpectFile(forms::DialogKind::kSave, dir + "/" + name + ".ini");
    EXPECT_TRUE(person::Click(C<CommandButton>("SaveButton")));
    EXPECT_TRUE(config().state.SettingsSaved) << name;
    std::ifstream in(dir + "/" + name + ".cfg", std::ios::binary);
    std::string cfg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string own = name + ".cfg";
    if (size_t at = cfg.find(own); at != std::string::npos) cfg.replace(at, own.size(), "base.cfg");
    return cfg;
  };
  const std::string sent = save("sent");
  ASSERT_TRUE(person::Click(C<CommandButton>("BackButton")));
  ASSERT_NO_FATAL_FAILURE(Next(5));
  const std::string base = save("base");
  const std::string next = save("next");
  std::system(("rm -rf '" + dir + "'").c_str());
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(sent, base);
  EXPECT_EQ(next, base);
}

// A card whose version text says it has no environmental monitor gets no environmental records.
TEST_F(FinishTest, CardWithoutEnvironmentGetsNoEnvironmentalRecords) {
  Card card("custom-ms", {"--version1", "v3.3.1ms2"});
  MapPorts({card.path()});
  ASSERT_NO_FATAL_FAILURE(CustomToSerialPage());
  ProgressValues values(*app_);
  ASSERT_NO_FATAL_FAILURE(Finish());
  EXPECT_EQ(values.values, (std::vector<int>{7, 14, 18, 21, 25, 28, 32, 42, 49, 56, 63, 70, 77, 84, 91, 98, 100}));
  ExpectEnded("Transmission successful.", "pass");
  EXPECT_FALSE(card.Logged("get 01 04"));
  EXPECT_EQ(card.Records().count("DashwellContact 0 Contact2Name"), 0u);
  EXPECT_EQ(card.Records()["SnmpMisc 0 Name"], "ups-7");
}

}  // namespace
}  // namespace tessary::wizard::testing
