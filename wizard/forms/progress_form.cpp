#include "forms/progress_form.h"

#include <vector>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "serial/card_reader.h"

namespace tessary::wizard {

using forms::Kind;

namespace {

constexpr const char* kPass = "pass";
constexpr const char* kFail = "fail";

const ControlSpec kProgressRows[] = {
    {.kind = Kind::kFrame, .name = "fraProgress", .rect = {8, 4, 404, 116}, .flags = kHidden},
    {.kind = Kind::kLabel, .name = "lblProgressState", .container = "fraProgress", .rect = {12, 20, 380, 20},
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "lblWait", .container = "fraProgress", .rect = {12, 44, 380, 20},
     .caption = "Please wait...", .flags = kHidden},
    {.kind = Kind::kProgressBar, .name = "ProgressBar", .container = "fraProgress", .rect = {12, 76, 380, 22}},
    {.kind = Kind::kFrame, .name = "fraBrowser", .rect = {8, 4, 404, 116}, .flags = kHidden},
    {.kind = Kind::kLabel, .name = "lblBrowser", .index = 0, .container = "fraBrowser", .rect = {12, 20, 380, 20},
     .caption = "Your default Web browser will be started."},
    {.kind = Kind::kLabel, .name = "lblBrowser", .index = 1, .container = "fraBrowser", .rect = {28, 52, 364, 20},
     .caption = "User Name:  rvt"},
    {.kind = Kind::kLabel, .name = "lblBrowser", .index = 2, .container = "fraBrowser", .rect = {28, 76, 364, 20},
     .caption = "Password:  rvt"},
    {.kind = Kind::kCommandButton, .name = "OKButton", .rect = {308, 128, 104, 28}, .caption = "&Continue...",
     .flags = kHidden | kDefault},
};

int GetNetwork() { return MERRION(ZNIKNetworkGet)(""); }
int GetSystem() { return MERRION(ZNIKSystemGet)(""); }
int GetSnmp() { return MERRION(ZNIKSnmpGet)(""); }
int GetDashwell() { return MERRION(ZNIKDashwellGet)(""); }

int PrepareExpress(ConfigForm& f) { return SetExpressSettings(f); }

}  // namespace

struct ProgressForm::RecordStep {
  int (*prepare)(ConfigForm&);  // runs before the Set (null: nothing)
  int (*set)(ConfigForm&);
  int (*send)(ConfigForm&);
  int (*confirm)(ConfigForm&);
  int (*get)();
  int transmit_progress, verify_progress;
  std::string transmitting, transmit_question, transmit_stop;
  std::string verifying, retrieve_question, retrieve_stop, verify_question, verify_stop;
  bool environmental = false;  // skipped for a card without environmental records
};

namespace {

// A settings kind of the custom path: its eight texts all name the kind by one word.
ProgressForm::RecordStep Member(const std::string& word, int p1, int p2, int (*set)(ConfigForm&),
                                int (*send)(ConfigForm&), int (*confirm)(ConfigForm&), int (*get)(),
                                bool environmental = false) {
  const std::string settings = " settings";
  return {nullptr, set, send, confirm, get, p1, p2,
          "Transmitting " + word + settings + "...",
          "Problem transmitting " + word + settings + ", continue?",
          "Problem transmitting " + word + settings + ", try again.",
          "Verifying " + word + settings + "...",
          "Problem retrieving " + word + settings + ", continue?",
          "Problem retrieving " + word + settings + ", try again.",
          "Problem verifying " + word + settings + ", continue?",
          "Problem verifying " + word + settings + ", try again.",
          environmental};
}

const std::vector<ProgressForm::RecordStep>& CustomSteps() {
  static const std::vector<ProgressForm::RecordStep> steps = {
      Member("Network", 14, 18, SetNetworkSettings, SendNetworkSettings, ConfirmNetworkSettings, GetNetwork),
      Member("System", 21, 25, SetSystemSettings, SendSystemSettings, ConfirmSystemSettings, GetSystem),
      Member("SNMP", 28, 32, SetSnmpSettings, SendSnmpSettings, ConfirmSnmpSettings, GetSnmp),
      Member("Environment", 35, 39, SetDashwellSettings, SendDashwellSettings, ConfirmDashwellSettings, GetDashwell,
             true),
  };
  return steps;
}

// The express path's one step names the record "TCP/IP" in some texts and "Network" in others.
const ProgressForm::RecordStep& ExpressStep() {
  static const ProgressForm::RecordStep step = {
      PrepareExpress, SetNetworkSettings, SendNetworkSettings, ConfirmNetworkSettings, GetNetwork, 35, 40,
      "Transmitting TCP/IP settings.",
      "Problem transmitting Network settings, continue?",
      "Problem transmitting TCP/IP settings, try again.",
      "Verifying TCP/IP settings...",
      "Problem retrieving TCP/IP settings, continue?",
      "Problem retrieving Network settings, try again.",
      "Problem verifying TCP/IP settings, continue?",
      "Problem verifying TCP/IP settings, try again.",
  };
  return step;
}

// The reboot wait runs the bar from here to 98 in steps of 7.
constexpr int kRebootFirst = 49, kRebootLast = 98, kRebootStep = 7;

}  // namespace

ProgressForm::ProgressForm(forms::App& app, Gorlan& gorlan) : TableForm(app, "ProgressForm"), gorlan_(gorlan) {}

ConfigForm& ProgressForm::config() const { return gorlan_.config(); }

void ProgressForm::Build() {
  ResetTables();
  SetCaption("Config Device Management Card");
  SetSize(420, 164);
  SetFixedBorder(true);
  SetOwner(&gorlan_.config());
  AddRows(kProgressRows);
  running_ = false;
  Get<forms::CommandButton>("OKButton").On(forms::Event::kClick, [this] { OKButton_Click(); });
  OnLoad([this] { Form_Load(); });
  // Nothing to act on while a transmission runs; afterwards the close box works as OK's plain close.
  OnQueryUnload([this] { return !running_; });
  OnUnload([this] {
    running_ = false;
    ConfigForm& main = config();
    if (main.loaded() && !main.enabled()) {
      main.SetEnabled(true);
      main.Refresh();
    }
  });
}

// The main window stays off while this window is loaded.
void ProgressForm::Form_Load() { config().SetEnabled(false); }

void ProgressForm::SetState(const std::string& text) { Get<forms::Label>("lblProgressState").SetCaption(text); }

void ProgressForm::SetProgress(int value) { Get<forms::ProgressBar>("ProgressBar").SetValue(value); }

bool ProgressForm::Continue(const std::string& question) {
  return app().MsgBox(question, forms::Buttons::kYesNo) == forms::Answer::kYes;
}

void ProgressForm::Begin() {
  running_ = true;
  ++browser_request_;  // a browser asked for at an earlier outcome no longer stands
  TransmitErrors = 0;
  StepFailed = false;
  auto& ok = Get<forms::CommandButton>("OKButton");
  ok.SetTag(kFail);
  ok.SetVisible(false);
  ok.SetEnabled(true);  // no longer held by a browser request of an earlier outcome
  Get<forms::Frame>("fraBrowser").SetVisible(false);
  Get<forms::Frame>("fraProgress").SetVisible(true);
  Get<forms::Label>("lblProgressState").SetVisible(true);
  SetState("Establishing communications...");
  Get<forms::Label>("lblWait").SetVisible(true);
  config().Wait(0.1);
  SetProgress(0);
}

void ProgressForm::Fail(const std::string& text) {
  SetState(text);
  Get<forms::Label>("lblWait").SetVisible(false);
  Get<forms::CommandButton>("OKButton").SetVisible(true);
  running_ = false;
}

void ProgressForm::EndTransmission() {
  EndPacketMode(config());
  CloseComPort(config());
  Get<forms::Label>("lblWait").SetVisible(false);
  Get<forms::CommandButton>("OKButton").SetVisible(true);
  running_ = false;
}

int ProgressForm::Transmit(const RecordStep& step) {
  ConfigForm& f = config();
  SetProgress(step.transmit_progress);
  SetState(step.transmitting);
  f.Wait(0.1);
  if (step.prepare) step.prepare(f);
  // A Set that failed left the kind's store as it was: sending it would send something else.
  if (step.set(f) == 1 || step.send(f) == 1) {
    StepFailed = true;
    if (!Continue(step.transmit_question)) {
      SetState(step.transmit_stop);
      EndTransmission();
      return 1;
    }
  }
  if (f.Get<forms::CheckBox>("chkConfirmTrans").value() != forms::CheckBox::kChecked) return 0;
  SetState(step.verifying);
  SetProgress(step.verify_progress);
  f.Wait(0.1);
  if (step.get() != 0) {
    StepFailed = true;
    if (!Continue(step.retrieve_question)) {
      SetState(step.retrieve_stop);
      EndTransmission();
      return 1;
    }
    return 0;  // nothing was fetched, so there is nothing to compare
  }
  if (step.confirm(f) == 1) {
    TransmitErrors = 1;
    if (!Continue(step.verify_question)) {
      SetState(step.verify_stop);
      EndTransmission();
      return 1;
    }
  }
  return 0;
}

bool ProgressForm::Reboot(int from, double step_seconds) {
  ConfigForm& f = config();
  SetState("Rebooting Management Card...");
  SetProgress(from);
  if (ResetCard(f) == 1) {
    // Still logged in: packet mode ends before the port closes.
    EndPacketMode(f);
    CloseComPort(f);
    Fail("Problem rebooting Management Card.");
    return false;
  }
  for (int value = kRebootFirst; value <= kRebootLast; value += kRebootStep) {
    f.Wait(step_seconds);
    SetProgress(value);
  }
  SetProgress(100);
  CloseComPort(f);
  return true;
}

void ProgressForm::Succeed(bool show_browser_frame) {
  if (show_browser_frame) {
    Get<forms::Frame>("fraBrowser").SetVisible(true);
    Get<forms::Frame>("fraProgress").SetVisible(false);
  } else {
    SetState(Clean() ? "Transmission successful." : "Transmission completed with errors.");
  }
  Get<forms::Label>("lblWait").SetVisible(false);
  auto& ok = Get<forms::CommandButton>("OKButton");
  ok.SetVisible(true);
  ok.SetTag(kPass);
  running_ = false;
}

bool ProgressForm::OpenAndLogIn(int progress) {
  ConfigForm& f = config();
  Begin();
  if (FindComPort(f) == 1) {
    CloseComPort(f);
    Fail("Unable to open communications port.");
    return false;
  }
  SetProgress(progress);
  SetState("Logging into Management Card...");
  f.Wait(0.1);
  if (LoginPacketMode(f) == 1) {
    CloseComPort(f);
    Fail("No response from Management Card.");
    return false;
  }
  return true;
}

int ProgressForm::ExpressTransmit() {
  ConfigForm& f = config();
  if (!OpenAndLogIn(20)) return 0;
  if (Transmit(ExpressStep()) == 1) return 1;
  bool browser = f.Get<forms::CheckBox>("chkStartBrowser", 0).value() == forms::CheckBox::kChecked;
  if (!Reboot(45, browser ? 2.7 : 1.5)) return 0;
  // The browser frame only after a clean transmission: otherwise the text says what happened.
  Succeed(browser && Clean());
  return 0;
}

int ProgressForm::SendSettings() {
  ConfigForm& f = config();
  if (!OpenAndLogIn(7)) return 0;
  if (ReadManufactureRecord(f) == 1) {
    EndPacketMode(f);
    CloseComPort(f);
    Fail("No response from Management Card.");
    return 0;
  }
  std::string first, second, third;
  const bool skip_environment = GetCardVersionStrings(f, first, second, third) == 0 && SkipsEnvironmentRecords(first);
  for (const RecordStep& step : CustomSteps()) {
    if (step.environmental && skip_environment) continue;
    if (Transmit(step) == 1) return 1;
  }
  if (!Reboot(42, 1.5)) return 0;
  Succeed(false);
  return 0;
}

void ProgressForm::OKButton_Click() {
  ConfigForm& f = config();
  f.SetEnabled(true);
  f.Refresh();
  const bool express = f.Get<forms::OptionButton>("UserType", 0).value();
  const bool custom = f.Get<forms::OptionButton>("UserType", 1).value();
  bool browse = Get<forms::CommandButton>("OKButton").tag() == kPass &&
                f.Get<forms::CheckBox>("chkStartBrowser", 0).value() == forms::CheckBox::kChecked;
  // An express transmission with differences or failed steps returns to the wizard, where the
  // error page's report can be read, instead of ending the program in the browser.
  if (express && !Clean()) browse = false;
  if (!browse) {
    Unload();
    return;
  }
  if (express) Get<forms::Frame>("fraProgress").SetVisible(true);
  // OK waits for the opener's answer; it comes back if no browser could be started.
  Get<forms::CommandButton>("OKButton").SetEnabled(false);
  // The answer belongs to this request in this window: one closed since, or showing a later
  // transmission, is left alone (the main window's buttons stay usable meanwhile).
  const uint64_t window = generation(), request = ++browser_request_;
  auto current = [this, window, request] { return StillLoaded(window) && browser_request_ == request; };
  WebStartup(f, f.Get<forms::TextBox>("IPText").text(), [this, &f, express, custom](bool opened) {
    if (!opened) {
      Get<forms::CommandButton>("OKButton").SetEnabled(true);
      return;
    }
    if (express) {
      Unload();
      f.EndProgram();
    } else if (custom) {
      Unload();
    }
  }, current);
}

}  // namespace tessary::wizard
