// Gorlan: the wizard program. The only file that knows Qt: it puts the forms model into real
// windows and runs the wizard.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/about_form.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "pages/pages.h"
#include "tessary/forms_qt.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Saves what a person sees of every form and page into `dir`, then ends (used by the tests).
int SaveScreenshots(tessary::forms::QtView& view, tessary::wizard::Gorlan& gorlan, const std::string& dir) {
  using namespace tessary::wizard;
  int failures = 0;
  auto save = [&](const tessary::forms::Form& form, const std::string& name) {
    QApplication::processEvents();
    if (!view.SaveScreenshot(form, dir + "/" + name + ".png")) {
      std::fprintf(stderr, "could not save %s\n", name.c_str());
      ++failures;
    }
  };
  save(gorlan.login(), "login");
  gorlan.login().Unload();
  gorlan.config().ShowAbout();
  save(gorlan.about(), "about");
  gorlan.about().Unload();
  ConfigForm& config = gorlan.config();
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
  auto untick = [](const char* box) {
    return [box](ConfigForm& f) { f.Get<tessary::forms::CheckBox>(box).SetValue(0); };
  };
  const Toggled toggled[] = {
      {3, "page-03-bootp-off", untick("BootpCheck")},
      {6, "page-06-snmp-off", untick("SNMPCheck")},
      {7, "page-07-receiver-1-off", untick("tr1teCheck")},
      {8, "page-08-pc-clock-off", untick("setCurDateTime")},
      {9, "page-09-basic",
       [](ConfigForm& f) {
         f.Get<tessary::forms::ComboBox>("chkMD5Auth").SetText("Basic");
         f.Get<tessary::forms::ComboBox>("chkMD5Auth").Raise(tessary::forms::Event::kClick);
       }},
      {5, "page-05-summary", [](ConfigForm& f) { ShowSummary(f); }},
      {22, "page-22-error-log",
       [](ConfigForm& f) {
         // A configuration file with two mistakes, as a person might load one.
         std::string path = f.state.StartDirectory + "/broken.ini";
         if (FILE* file = std::fopen(path.c_str(), "w")) {
           std::fputs("[NetworkTCP/IP]\nSystemIP=10.0.0.300\n[SystemUserManager]\nAutoLogout=7\n", file);
           std::fclose(file);
         }
         readIniFile(f, path);
         std::remove(path.c_str());
       }},
      {13, "page-13-services-off",
       [](ConfigForm& f) {
         f.Get<tessary::forms::CheckBox>("TelnetCheck").SetValue(0);
         f.Get<tessary::forms::CheckBox>("HttpActive").SetValue(0);
       }},
  };
  for (const Toggled& t : toggled) {
    config.ShowPage(t.page);
    t.set(config);
    save(config, t.name);
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "gorlan: no display; start it in a desktop session, under a virtual display "
                 "(xvfb-run scripts/run), or with QT_QPA_PLATFORM=offscreen.\n");
    return 2;
  }
  QApplication qt(argc, argv);
  tessary::forms::App app("Tessary");
  tessary::forms::QtView view(app);
  tessary::wizard::Gorlan gorlan(app);
  try {
    if (const char* dir = std::getenv("TESSARY_SCREENSHOTS"); dir && *dir) {
      if (!gorlan.Start()) return 1;
      return SaveScreenshots(view, gorlan, dir);
    }
    return gorlan.Run();
  } catch (const tessary::wizard::BindingError& error) {
    // A library or function that went missing while the wizard ran.
    app.MsgBox(error.what(), tessary::forms::Buttons::kOk, tessary::forms::Icon::kCritical);
    return 1;
  }
}
