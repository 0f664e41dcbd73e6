// The program's screenshot mode: saves what a person sees of every form and page, then ends.
#include "app/main_screenshots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "app/gorlan.h"
#include "forms/about_form.h"
#include "forms/attention_form.h"
#include "forms/bootp_config_form.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "forms/progress_form.h"
#include "pages/pages.h"

namespace tessary::wizard {

// Saves what a person sees of every form and page into `dir`, then ends (used by the tests).
int SaveScreenshots(forms::QtView& view, Gorlan& gorlan, const std::string& dir) {
  // Counts the pictures that could not be saved; the mode returns 0 only while this stays 0.
  int failures = 0;
  auto save = [&](const forms::Form& form, const std::string& name) {
    // Pending events run first, so the changes just made to the form are drawn before its picture
    // is taken.
    QApplication::processEvents();
    if (!view.SaveScreenshot(form, dir + "/" + name + ".png")) {
      std::fprintf(stderr, "could not save %s\n", name.c_str());
      ++failures;
    }
  };
  save(gorlan.login(), "login");
  // The login form is unloaded so that it is not open during the pictures that follow; the about
  // form is then opened through the main form.
  gorlan.login().Unload();
  gorlan.config().ShowAbout();
  save(gorlan.about(), "about");
  gorlan.about().Unload();
  ConfigForm& config = gorlan.config();
  // One picture per page from 0 to kPageCount - 1, named with two digits: page 7 is saved as
  // page-07.png.
  for (int page = 0; page < kPageCount; ++page) {
    config.ShowPage(page);
    char name[16];
    std::snprintf(name, sizeof name, "page-%02d", page);
    save(config, name);
  }
  // Pages whose switches change what they show, in their other state.
  struct Toggled {
    int page;
    const char* name;
    std::function<void(ConfigForm&)> set;
  };
  // Builds a setter that clears the named check box; box points at a string literal, so capturing
  // the pointer by value keeps it valid.
  auto untick = [](const char* box) {
    return [box](ConfigForm& f) { f.Get<forms::CheckBox>(box).SetValue(0); };
  };
  const Toggled toggled[] = {
      {3, "page-03-bootp-off", untick("BootpCheck")},
      {6, "page-06-snmp-off", untick("SNMPCheck")},
      {7, "page-07-receiver-1-off", untick("tr1teCheck")},
      {8, "page-08-pc-clock-off", untick("setCurDateTime")},
      {9, "page-09-basic",
       [](ConfigForm& f) {
         f.Get<forms::ComboBox>("chkMD5Auth").SetText("Basic");
         // After the text is set, a click is raised so the combo box's click handler runs with
         // "Basic" as its text, as it would after a person's choice.
         f.Get<forms::ComboBox>("chkMD5Auth").Raise(forms::Event::kClick);
       }},
      {5, "page-05-summary", [](ConfigForm& f) { ShowSummary(f); }},
      {22, "page-22-error-log",
       [](ConfigForm& f) {
         // A configuration file with two mistakes, as a person might load one.
         std::string path = f.state.StartDirectory + "/broken.ini";
         // If the file cannot be created, readIniFile still runs on the path; the file is removed
         // after reading, so the start directory is left as it was.
         if (FILE* file = std::fopen(path.c_str(), "w")) {
           // 300 is beyond the 0 to 255 that one part of an address can hold.
           std::fputs("[NetworkTCP/IP]\nSystemIP=10.0.0.300\n[SystemUserManager]\nAutoLogout=7\n", file);
           std::fclose(file);
         }
         readIniFile(f, path);
         std::remove(path.c_str());
       }},
      {13, "page-13-services-off",
       [](ConfigForm& f) {
         f.Get<forms::CheckBox>("TelnetCheck").SetValue(0);
         f.Get<forms::CheckBox>("HttpActive").SetValue(0);
       }},
  };
  // Second pass: each page is shown again and changed before its picture, under a name that tells
  // the changed state.
  for (const Toggled& t : toggled) {
    config.ShowPage(t.page);
    t.set(config);
    save(config, t.name);
  }
  // Windows and pages as they look in the middle of the wizard's roads, set up as their handlers
  // leave them.
  using forms::CheckBox;
  using forms::ComboBox;
  using forms::Label;
  using forms::TextBox;
  const Toggled states[] = {
      {0, "page-00-searching",
       [](ConfigForm& f) {
         // The searching state is set, and one tick of TextTimer is raised as the running timer
         // would raise it.
         f.LocalNetworkStatus(true);
         f.Get<forms::Timer>("TextTimer").Raise(forms::Event::kTimer);
       }},
      {0, "page-00-found",
       [](ConfigForm& f) {
         // The found-card look is set by hand: the caption, Frame1 hidden and the BOOTP button
         // shown.
         f.Get<Label>("Label", 83).SetCaption("Found an unconfigured Management Card.");
         f.Get<forms::Frame>("Frame1").SetVisible(false);
         f.Get<forms::CommandButton>("cmdBootpConfig").SetVisible(true);
       }},
      {23, "page-23-cards",
       [](ConfigForm& f) {
         auto& cards = f.Get<ComboBox>("BootpMacAddr");
         cards.AddItem("Card 1: 02-5A-3C-00-15-01");
         cards.AddItem("Card 2: 02-5A-3C-00-15-02");
         // The first card is selected and its entry copied into the text, so the box shows it as
         // though it had been chosen.
         cards.SetListIndex(0);
         cards.SetText(cards.List(0));
         const char* addresses[] = {"10.77.1.5", "255.255.0.0", "10.77.0.1"};
         // The three BootpTCPIP boxes, indexes 0 to 2, take the address, mask and gateway in the
         // order the log below lists them.
         for (int i = 0; i < 3; ++i) f.Get<TextBox>("BootpTCPIP", i).SetText(addresses[i]);
         f.Get<Label>("Label", 57).SetCaption("Found 2 unconfigured Management Cards...");
         f.Get<TextBox>("BootpLog").SetText(
             "Successfully sent to Card 1:\r\nMAC Address: 02-5A-3C-00-14-09\r\nSystem IP:  10.77.1.4\r\n"
             "Subnet Mask:  255.255.0.0\r\nDefault Gateway:  10.77.0.1\r\n"
             "------------------------------------------\r\n");
       }},
      {19, "page-19-list",
       [](ConfigForm& f) {
         auto& list = f.Get<forms::ListBox>("lstSendFtpIp");
         for (const char* address : {"10.77.1.4", "10.77.1.5", "10.77.1.6"}) list.AddItem(address);
         // Index 1 of sendPort, sendUsername and sendPassword is the set of boxes filled here.
         f.Get<TextBox>("sendPort", 1).SetText("5000");
         f.Get<TextBox>("sendUsername", 1).SetText("admin");
         f.Get<TextBox>("sendPassword", 1).SetText("secret");
       }},
      {18, "page-18-log",
       [](ConfigForm& f) {
         f.Get<Label>("FTPSummary", 0).SetCaption("FTP Server Port:  5000");
         f.Get<Label>("FTPSummary", 1).SetCaption("Administrator Username:  admin");
         f.Get<Label>("FTPSummary", 2).SetCaption("Administrator Password:  secret");
         f.Get<TextBox>("txtResponse").SetText(
             "Remote File Transfer: qeltemp.cfg\r\n10.77.1.4     Transfer successful\r\n"
             "10.77.1.5     530 Login incorrect.\r\n10.77.1.6     No response (ping failed)\r\n");
       }},
  };
  for (const Toggled& t : states) {
    config.ShowPage(t.page);
    t.set(config);
    // The search animation decodes its frames in the event loop: give it a moment to show one.
    QElapsedTimer settle;
    // Only page 0 waits: events run in slices of at most 50 ms until 400 ms have passed; every
    // other page goes straight to its picture.
    settle.start();
    while (t.page == 0 && settle.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
    save(config, t.name);
  }

  // The small windows of the roads: the BOOTP answer, the warning before a remote send, and the
  // transmission window in its three moments.
  BootpConfig& answer = gorlan.bootp_config();
  // The window is shown before its fields are set, then unloaded after the picture.
  answer.Show();
  answer.Get<Label>("BootpMac").SetCaption("02-5A-3C-00-15-01");
  const char* addresses[] = {"10.77.1.5", "255.255.0.0", "10.77.0.1"};
  for (int i = 0; i < 3; ++i) answer.Get<TextBox>("BootpTCPIP", i).SetText(addresses[i]);
  save(answer, "bootp-config");
  answer.Unload();
  // The main form is enabled again after each small window, so the next window starts from an
  // enabled main form.
  config.SetEnabled(true);

  auto& network = config.Get<forms::ListBox>("lstNetwork");
  // Rows 0, 1 and 8 are selected and every other row is cleared, which is the selection the
  // attention window is shown with.
  for (int i = 0; i < network.ListCount(); ++i) network.SetSelected(i, i == 0 || i == 1 || i == 8);
  Attention& attention = gorlan.attention();
  attention.Show();
  attention.display();
  save(attention, "attention");
  attention.Unload();
  config.SetEnabled(true);

  ProgressForm& progress = gorlan.progress();
  progress.Show();
  progress.Get<forms::Frame>("fraProgress").SetVisible(true);
  progress.Get<Label>("lblProgressState").SetVisible(true);
  // name is the file name, state the caption, bar the progress value, and waiting chooses between
  // the wait label and the OK button.
  struct Moment {
    const char* name;
    const char* state;
    int bar;
    bool waiting;
  };
  // Running shows 18 with the wait label, success shows 100 and failure shows 5, both with the OK
  // button.
  const Moment moments[] = {{"progress-running", "Verifying Network settings...", 18, true},
                            {"progress-success", "Transmission successful.", 100, false},
                            {"progress-failure", "No response from Management Card.", 5, false}};
  for (const Moment& m : moments) {
    progress.Get<Label>("lblProgressState").SetCaption(m.state);
    progress.Get<forms::ProgressBar>("ProgressBar").SetValue(m.bar);
    progress.Get<Label>("lblWait").SetVisible(m.waiting);
    // The OK button is visible exactly when the wait label is not.
    progress.Get<forms::CommandButton>("OKButton").SetVisible(!m.waiting);
    save(progress, m.name);
  }
  progress.Unload();
  config.SetEnabled(true);
  // 0 only when every picture was saved, otherwise 1.
  return failures == 0 ? 0 : 1;
}

}  // namespace tessary::wizard
