// Finish: the early finish that checks every page and jumps to the end of the road, the serial send
// of page 17 with its error page, and the branches of the network transfer and BOOTP pages.
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "forms/progress_form.h"
#include "tessary/shell.h"

namespace tessary::wizard {

namespace {

using forms::CommandButton;

constexpr const char* kFinishEarly = "&Finish >>";
// The help context of the express pages, carried by no frame.
constexpr int kExpressHelp = 7;
constexpr int kSettingsChoicePage = 15, kSerialPage = 17, kTransferPage = 18, kErrorPage = 22, kBootpPage = 26;

void SetHelpFrom(ConfigForm& f, int page) {
  f.Get<forms::CommonDialog>("OpenConfig").SetHelpContext(f.PageFrame(page).help_context());
}

// Pages whose frame the custom early finish hides: the network and card-reading pages and the
// settings pages (the summary, page 5, stays as it is).
bool HiddenByEarlyFinish(int page) { return page == 3 || page == 4 || (page >= 6 && page <= 14); }

void EarlyFinish(ConfigForm& f) {
  if (CheckAllPages(f) == 1) return;  // the check has told the person
  if (f.Get<forms::OptionButton>("UserType", 1).value()) {
    f.Get<forms::PictureBox>("PictureBox").SetVisible(false);
    f.PageFrame(kSettingsChoicePage).SetVisible(true);
    const int page = f.state.CurrentPage;
    if (HiddenByEarlyFinish(page)) f.PageFrame(page).SetVisible(false);
    if (page == 4) f.state.SettingsSaved = false;
    f.state.CurrentPage = kSettingsChoicePage;
    SetHelpFrom(f, kSettingsChoicePage);
    f.Get<CommandButton>("BackButton").SetEnabled(true);
    f.Get<CommandButton>("NextButton").SetEnabled(true);
    f.Get<CommandButton>("FinishButton").SetEnabled(false);
  } else if (f.Get<forms::OptionButton>("UserType", 0).value()) {
    f.Get<forms::CommonDialog>("OpenConfig").SetHelpContext(kExpressHelp);
    f.state.CurrentPage = kSerialPage;
    f.PageFrame(kSerialPage).SetVisible(true);
    f.PageFrame(3).SetVisible(false);
    f.Get<CommandButton>("FinishButton").SetCaption("&Apply");
  }
}

// The comparison report on the error page; Back from there returns to the serial page.
void ShowTransmissionReport(ConfigForm& f) {
  f.state.CurrentPage = kErrorPage;
  f.PageFrame(kErrorPage).SetVisible(true);
  f.PageFrame(kSerialPage).SetVisible(false);
  SetHelpFrom(f, kErrorPage);
  f.PageFrame(kErrorPage).SetTag("serial tran");
  f.Get<forms::PictureBox>("PictureBox").SetVisible(false);
  f.Get<CommandButton>("NextButton").SetEnabled(false);
  f.Get<CommandButton>("FinishButton").SetEnabled(false);
  auto& report = f.Get<forms::TextBox>("txtError");
  report.SetText("");
  report.SetText(CompareReport(f));
}

void FinishSerialPage(ConfigForm& f) {
  SetSubpacketEnables(f.records, f.Get<forms::ListBox>("lstNetwork"), f.Get<forms::ListBox>("lstSystem"),
                      f.Get<forms::ListBox>("lstSnmp"), f.Get<forms::ListBox>("lstDashwell"));
  ProgressForm& progress = f.gorlan().progress();
  progress.Show();
  progress.Refresh();
  ClearTables(f);
  f.Get<CommandButton>("FinishButton").SetEnabled(false);
  if (f.Get<forms::OptionButton>("UserType", 0).value()) {
    progress.ExpressTransmit();
  } else {
    progress.SendSettings();
  }
  // A window that is gone has nothing to tell.
  if (progress.loaded() && progress.TransmitErrors == 1) ShowTransmissionReport(f);
}

}  // namespace

void FinishButton_Click(ConfigForm& f) {
  if (f.Get<CommandButton>("FinishButton").caption() == kFinishEarly) {
    EarlyFinish(f);
  } else if (f.PageFrame(kSerialPage).visible()) {
    FinishSerialPage(f);
  } else if (f.PageFrame(kTransferPage).visible()) {
    FinishTransferPage(f);
  } else if (f.PageFrame(kBootpPage).visible()) {
    FinishBootpPage(f);
  }
}

void AttachFinish(ConfigForm& f) {
  f.Get<CommandButton>("FinishButton").On(forms::Event::kClick, [&f] { FinishButton_Click(f); });
}

void WebStartup(ConfigForm& f, const std::string& address, std::function<void(bool opened)> then,
                std::function<bool()> current) {
  const std::string target = "http://" + address;
  const uint64_t main_window = f.generation();
  f.app().RunInBackground([target] { return shell::Open(target); }, [&f, main_window, then, current](int result) {
    if (!f.StillLoaded(main_window) || (current && !current())) return;
    const bool opened = result > 32;
    if (!opened) f.app().MsgBox("A Network browser could not be detected.");
    if (then) then(opened);
  });
}

}  // namespace tessary::wizard
