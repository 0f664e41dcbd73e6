// Gorlan: the wizard program. The only file that knows Qt: it puts the forms model into real
// windows and runs the wizard.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/about_form.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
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
  for (int page = 0; page < kPageCount; ++page) {
    gorlan.config().ShowPage(page);
    char name[16];
    std::snprintf(name, sizeof name, "page-%02d", page);
    save(gorlan.config(), name);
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
