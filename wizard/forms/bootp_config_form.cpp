/*
 * Answers one unconfigured card that BOOTP found. Each edit of the three address boxes copies all
 * three into the offered requester entry. Finish is enabled only when an entry is offered, every
 * box passes UsableBootpAddress and no finish is running. Finish refuses an address that is in use
 * or unchecked, pings the gateway, sends the BOOTP reply, withdraws the offer, may open the
 * browser, and then Close re-enables the main form and its two timers. Cancel and the close box
 * withdraw the offer and put the main form back to searching; busy_ keeps both from acting while a
 * finish is running.
 */
#include "forms/bootp_config_form.h"

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "network/bootp_server.h"
#include "network/card_ping.h"
#include "tessary/ping.h"

namespace tessary::wizard {

using forms::Kind;

namespace {

const ControlSpec kBootpConfigRows[] = {
    {.kind = Kind::kLabel, .name = "Label", .index = 0, .rect = {16, 12, 360, 20},
     .caption = "Configure the Management Card's TCP/IP settings:", .flags = kBold},
    {.kind = Kind::kLabel, .name = "Label", .index = 1, .rect = {16, 40, 144, 20}, .caption = "Card's MAC address:"},
    {.kind = Kind::kLabel, .name = "BootpMac", .rect = {168, 40, 200, 20}, .caption = "MAC"},
    {.kind = Kind::kLabel, .name = "Label", .index = 2, .rect = {16, 74, 144, 20}, .caption = "System IP Address:"},
    {.kind = Kind::kTextBox, .name = "BootpTCPIP", .index = 0, .rect = {168, 72, 128, 24}, .caption = "0.0.0.0"},
    {.kind = Kind::kLabel, .name = "Label", .index = 3, .rect = {16, 106, 144, 20}, .caption = "Subnet Mask:"},
    {.kind = Kind::kTextBox, .name = "BootpTCPIP", .index = 1, .rect = {168, 104, 128, 24}, .caption = "0.0.0.0"},
    {.kind = Kind::kLabel, .name = "Label", .index = 4, .rect = {16, 138, 144, 20}, .caption = "Default Gateway:"},
    {.kind = Kind::kTextBox, .name = "BootpTCPIP", .index = 2, .rect = {168, 136, 128, 24}, .caption = "0.0.0.0"},
    {.kind = Kind::kCheckBox, .name = "chkStartBrowser", .rect = {16, 172, 280, 22},
     .caption = "Web browse to device", .flags = kChecked},
    {.kind = Kind::kCommandButton, .name = "cmdFinish", .rect = {16, 208, 96, 28}, .caption = "&Finish"},
    {.kind = Kind::kCommandButton, .name = "cmdIgnore", .rect = {120, 208, 96, 28}, .caption = "&Cancel",
     .flags = kDefault | kCancel},
    {.kind = Kind::kCommandButton, .name = "cmdHelp", .rect = {224, 208, 96, 28}, .caption = "&Help"},
};

// The three buttons that are disabled together while a finish runs and re-enabled after a refusal.
constexpr const char* kButtons[] = {"cmdFinish", "cmdIgnore", "cmdHelp"};
// Put on label 83 of the main form whenever the offer ends.
constexpr char kSearchingShort[] = "Searching for unconfigured Management Cards.";

}  // namespace

BootpConfig::BootpConfig(forms::App& app, Gorlan& gorlan) : TableForm(app, "BootpConfig"), gorlan_(gorlan) {}

void BootpConfig::Build() {
  ResetTables();
  // busy_ is cleared on every build, so a fresh dialog never starts locked.
  busy_ = false;
  SetCaption("Found An Unconfigured Management Card");
  SetSize(392, 252);
  SetFixedBorder(true);
  SetOwner(&gorlan_.config());
  AddRows(kBootpConfigRows);
  Array<forms::TextBox>("BootpTCPIP").On(forms::Event::kChange, [this](int index) { BootpTCPIP_Change(index); });
  Get<forms::CommandButton>("cmdFinish").On(forms::Event::kClick, [this] { cmdFinish_Click(); });
  Get<forms::CommandButton>("cmdIgnore").On(forms::Event::kClick, [this] { cmdIgnore_Click(); });
  Get<forms::CommandButton>("cmdHelp").On(forms::Event::kClick, [this] { cmdHelp_Click(); });
  OnLoad([this] { Form_Load(); });
  OnQueryUnload([this] { return Form_QueryUnload(); });
}

// Finish starts disabled; only a change event that finds all three boxes usable turns it on.
void BootpConfig::Form_Load() { Get<forms::CommandButton>("cmdFinish").SetEnabled(false); }

// -1 when the main form's card list has no offered entry.
int BootpConfig::OfferedEntry() const { return OfferedBootpEntry(); }

// The box index is ignored; every change re-reads all three boxes.
void BootpConfig::BootpTCPIP_Change(int) {
  int entry = OfferedEntry();
  if (entry >= 0) {
    Requester& r = Requesters()[entry];
    r.CardIp = Get<forms::TextBox>("BootpTCPIP", 0).text();
    r.CardMask = Get<forms::TextBox>("BootpTCPIP", 1).text();
    r.CardGateway = Get<forms::TextBox>("BootpTCPIP", 2).text();
  }
  auto& finish = Get<forms::CommandButton>("cmdFinish");
  // No card to answer keeps Finish off, as a box that is no usable address does.
  bool usable = entry >= 0;
  // The loop stops at the first unusable box. With no entry, no box is checked at all.
  for (int i = 0; i < 3 && usable; ++i) usable = UsableBootpAddress(Get<forms::TextBox>("BootpTCPIP", i).text());
  finish.SetEnabled(usable && !busy_);
  // Finish becomes the default only here; an unusable box does not take the default away again.
  if (usable) finish.SetDefault(true);
}

void BootpConfig::SetButtonsEnabled(bool on) {
  for (const char* name : kButtons) Get<forms::CommandButton>(name).SetEnabled(on);
}

void BootpConfig::cmdFinish_Click() {
  int entry = OfferedEntry();
  // Guards against a click that arrives while busy or after the offer is gone.
  if (busy_ || entry < 0) return;
  ConfigForm& config = gorlan_.config();
  // A second click during the waits below must not answer the card twice.
  busy_ = true;
  SetButtonsEnabled(false);
  SetMousePointer(forms::kPointerHourglass);
  // The IP is read once and used for both the in-use check and the browser address.
  std::string ip = Get<forms::TextBox>("BootpTCPIP", 0).text();
  // Only an address that was pinged and stayed silent is given; in use or unchecked, the box says why.
  if (const std::string refusal = InUseRefusal(ip, DecimalAddress(ip)); !refusal.empty()) {
    SetMousePointer(forms::kPointerDefault);
    app().MsgBox(refusal);
    busy_ = false;
    SetButtonsEnabled(true);
    return;
  }
  // The gateway box's address is pinged before the reply is sent.
  PingAddress(DecimalAddress(Get<forms::TextBox>("BootpTCPIP", 2).text()), 1);
  std::string scratch;
  // A zero return counts as sent; scratch receives output that nothing reads afterwards.
  if (SendBootpReplyToCard(config, entry, scratch) == 0) {
    // Clearing Offer keeps the entry from being offered again.
    Requesters()[entry].Offer = false;
    // The main form's BOOTP button and search label change only when that form is on page 0.
    if (config.state.CurrentPage == 0) {
      config.Get<forms::CommandButton>("cmdBootpConfig").SetVisible(false);
      config.Get<forms::Label>("Label", 83).SetCaption(kSearchingShort);
    }
    // The dialog may have unloaded during the waits, so loaded() is checked before its browser
    // checkbox is read.
    if (loaded() && Get<forms::CheckBox>("chkStartBrowser").value() == forms::CheckBox::kChecked) {
      app().MsgBox("Your default Web browser will be started.\r\nEnter in the following at login:\r\n\r\n"
                   "User Name: rvt\r\nPassword:  rvt");
      // After the five-second wait the main form is checked again before the browser is started.
      config.Wait(5);
      if (config.loaded()) WebStartup(config, DecimalAddress(ip));
    }
  }
  if (loaded()) SetMousePointer(forms::kPointerDefault);
  // Close runs whether or not the reply was sent.
  Close();
}

// Clears busy_ first, unloads only if still loaded, and touches the main form only if it is still
// loaded. It then re-enables the main form, its UpdateTimer and its TextTimer.
void BootpConfig::Close() {
  busy_ = false;
  if (loaded()) Unload();
  ConfigForm& config = gorlan_.config();
  if (!config.loaded()) return;
  config.SetEnabled(true);
  config.Get<forms::Timer>("UpdateTimer").SetEnabled(true);
  config.Get<forms::Timer>("TextTimer").SetEnabled(true);
}

void BootpConfig::cmdIgnore_Click() {
  if (busy_) return;
  ConfigForm& config = gorlan_.config();
  // The entry is read before Close unloads the dialog.
  int entry = OfferedEntry();
  // The main form's Next button is tagged "True" before the dialog closes.
  config.Get<forms::CommandButton>("NextButton").SetTag("True");
  Close();
  // If the main form is gone after Close, nothing else is changed.
  if (!config.loaded()) return;
  config.Activate();
  if (entry >= 0) Requesters()[entry].Offer = false;
  config.Get<forms::CommandButton>("cmdBootpConfig").SetVisible(false);
  config.Find("Frame1")->SetVisible(true);
  config.Get<forms::Label>("Label", 83).SetCaption(kSearchingShort);
  // The search text restarts at step 1.
  config.state.SearchTextStep = 1;
}

void BootpConfig::cmdHelp_Click() { gorlan_.config().HelpButton_Click(); }

// Always returns false; while busy the close box does nothing here.
bool BootpConfig::Form_QueryUnload() {
  // The close box ignores the card as Cancel does, so the main window never stays disabled.
  if (!busy_) cmdIgnore_Click();
  return false;
}

}  // namespace tessary::wizard
