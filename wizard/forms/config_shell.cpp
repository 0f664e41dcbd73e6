// The main form's own handlers: Close, Help, the window's size, keys, the settings tabs and the
// busy wait.
#include <array>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/about_form.h"
#include "forms/bootp_config_form.h"
#include "forms/config_form.h"
#include "forms/missing_form.h"
#include "forms/procedures.h"
#include "tessary/shell.h"

namespace tessary::wizard {

namespace {

// Pages that hold no settings of their own: Close only asks whether to close.
constexpr std::array kPagesWithoutSettings = {0, 1, 2, 4, 18, 19, 20, 21, 24};

bool PageHoldsSettings(int page) {
  for (int p : kPagesWithoutSettings)
    if (p == page) return false;
  return true;
}

}  // namespace

void ConfigForm::CloseButton_Click() {
  if (busy()) return;  // a handler is waiting: forms stay until it returns
  auto& timer = Get<forms::Timer>("UpdateTimer");
  bool timer_was_enabled = timer.enabled();
  timer.SetEnabled(false);
  bool close = false;
  if (state.SettingsSaved || !PageHoldsSettings(state.CurrentPage)) {
    close = app().MsgBox("Close Tessary?", forms::Buttons::kOkCancel) == forms::Answer::kOk;
  } else {
    close = OfferSaveBeforeClose();
  }
  if (!close) {
    timer.SetEnabled(timer_was_enabled);
    return;
  }
  EndProgram();
}

void ConfigForm::EndProgram() {
  if (state.NetworkAvailable) CloseBootpListener();
  UnloadAll();
}

void ConfigForm::UnloadAll() {
  Unload();
  // Every other form too (login, About, the missing-help form and the forms of later steps), so
  // that the program always ends.
  for (forms::Form* form : app().LoadedForms()) form->Unload();
}

int ConfigForm::CloseBootpListener() {
  std::array<char, TARNWELL_MESSAGE_SIZE + 1> message{};
  if (TARNWELL(CloseSocket)(message.data()) != 1) return 0;
  message.back() = '\0';
  app().MsgBox(message.data());
  return 1;
}

bool ConfigForm::Form_QueryUnload() {
  // The window's close box asks as the Close button does; Close unloads the forms itself.
  if (!busy() && Get<forms::CommandButton>("CloseButton").EffectiveEnabled()) CloseButton_Click();
  return false;
}

void ConfigForm::HelpButton_Click() {
  // The viewer's opener may take its time: the window goes on meanwhile, and the missing-help form
  // comes once the opener reports a failure, unless this window has been closed by then (a main
  // window opened since did not ask).
  const std::string path = ProgramFolder() + "/help/help.pdf";
  Gorlan& gorlan = gorlan_;
  const uint64_t window = generation();
  app().RunInBackground([path] { return shell::OpenDocument(path); }, [&gorlan, window](int result) {
    if (result <= 32 && gorlan.config().StillLoaded(window)) gorlan.missing().Show();
  });
}

void ConfigForm::ShowAbout() { gorlan_.about().Show(); }

void ConfigForm::Form_Resize() {
  auto& timer = Get<forms::Timer>("UpdateTimer");
  forms::WindowState now = window_state();
  // While a card is being answered the search waits: the dialog starts it again when it closes.
  bool search = state.NetworkAvailable && !gorlan_.bootp_config().loaded();
  if (now == forms::WindowState::kMinimized) {
    timer.SetEnabled(search);
    SetOfferFlags(*this, true);
  } else if (now == forms::WindowState::kMaximized) {
    timer.SetEnabled(false);
  } else if (last_window_state_ == forms::WindowState::kMaximized) {
    // Back from maximised: the search goes on where the network allows it.
    timer.SetEnabled(search);
  }
  last_window_state_ = now;
}

void ConfigForm::Form_KeyDown(int& key, int shift) {
  constexpr int kAll = forms::kShiftMask | forms::kCtrlMask | forms::kAltMask;
  if ((shift & kAll) == kAll && key == 'A') {
    auto& audio = Get<forms::Audio>("Audio");
    audio.Command("Close");
    audio.file_name = state.StartDirectory + "/tovrel.dll";
    audio.Command("Open");
    audio.Command("Play");
    key = 0;
  } else if (key == forms::kKeyF1) {
    key = 0;
    HelpButton_Click();
  } else if (key == forms::kKeyTab && shift == forms::kCtrlMask) {
    key = 0;
    auto& tabs = Get<forms::TabStrip>("tbsOptions");
    tabs.SetSelected(tabs.selected() >= tabs.TabCount() ? 1 : tabs.selected() + 1);
  }
}

void ConfigForm::tbsOptions_Click() {
  auto& tabs = Get<forms::TabStrip>("tbsOptions");
  for (int i = 0; i < tabs.TabCount(); ++i) {
    auto& panel = Get<forms::PictureBox>("picOptions", i);
    bool chosen = i == tabs.selected() - 1;
    if (chosen) {
      forms::Rect r = panel.geometry();
      r.left = forms::Twips(600);
      panel.SetGeometry(r);
    }
    panel.SetEnabled(chosen);
    panel.SetVisible(chosen);
  }
}

void ConfigForm::Wait(double waitTime) {
  // Closing is refused while a handler waits; the Close button shows it.
  auto& close = Get<forms::CommandButton>("CloseButton");
  if (busy_++ == 0 && close.enabled()) {
    close.SetEnabled(false);
    close_disabled_by_wait_ = true;
  }
  app().Wait(waitTime);
  if (--busy_ == 0 && close_disabled_by_wait_) {
    close_disabled_by_wait_ = false;
    if (loaded() && !close.enabled()) close.SetEnabled(true);
  }
}

bool ConfigForm::OfferSaveBeforeClose() {
  switch (app().MsgBox("Save the current settings?", forms::Buttons::kYesNoCancel)) {
    case forms::Answer::kNo:
      return true;
    case forms::Answer::kYes:
      return SaveAfterOffer(*this);  // a save that wrote nothing keeps the program open
    default:
      return false;
  }
}

}  // namespace tessary::wizard
