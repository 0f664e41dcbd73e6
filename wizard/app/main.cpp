// Gorlan: the wizard program. The only file that knows Qt: it puts the forms model into real
// windows and runs the wizard.
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/binding.h"
#include "app/gorlan.h"
#include "app/main_screenshots.h"
#include "tessary/forms_qt.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The media back end prints debugging lines (its codecs, each decoder's set-up) at every start.
// They stay off unless the person asks for Qt's debugging output: logging rules in the environment
// or in a qtlogging.ini, or plugin or FFmpeg debugging. Warnings and errors show as ever.
void QuietDebuggingOutput() {
  for (const char* name : {"QT_LOGGING_RULES", "QT_LOGGING_CONF", "QT_DEBUG_PLUGINS", "QT_FFMPEG_DEBUG"})
    if (!qEnvironmentVariableIsEmpty(name)) return;
  const QString file = QStringLiteral("qtlogging.ini");
  if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::DataPath) + QLatin1Char('/') + file) ||
      !QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("QtProject/") + file).isEmpty())
    return;
  QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\n"
                                                  "qt.multimedia*.debug=false\n"
                                                  "qt.multimedia*.info=false"));
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "gorlan: no display; start it in a desktop session, under a virtual display "
                 "(xvfb-run scripts/run), or with QT_QPA_PLATFORM=offscreen.\n");
    return 2;
  }
  QuietDebuggingOutput();
  QApplication qt(argc, argv);
  tessary::forms::App app("Tessary");
  tessary::forms::QtView view(app);
  tessary::wizard::Gorlan gorlan(app);
  try {
    if (const char* dir = std::getenv("TESSARY_SCREENSHOTS"); dir && *dir) {
      if (!gorlan.Start()) return 1;
      return tessary::wizard::SaveScreenshots(view, gorlan, dir);
    }
    return gorlan.Run();
  } catch (const tessary::wizard::BindingError& error) {
    // A library or function that went missing while the wizard ran.
    app.MsgBox(error.what(), tessary::forms::Buttons::kOk, tessary::forms::Icon::kCritical);
    return 1;
  }
}
