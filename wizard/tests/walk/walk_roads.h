// The steps every road shares: starting the program, Next and Back by mouse or keyboard, typing
// into the next field with Tab, the transmission window's end, the serial card on COM1.
#pragma once

#include <QClipboard>
#include <QImage>
#include <fstream>

#include "forms/login_form.h"
#include "forms/progress_form.h"
#include <sys/stat.h>
#include "tests/walk/walk_fixture.h"

namespace tessary::wizard::testing {

class RoadTest : public WalkTest {
 protected:
  enum How { kMouse, kAltKey, kEnter };
  static constexpr const char* kPorts[] = {"TESSARY_COM1", "TESSARY_COM2", "TESSARY_COM3", "TESSARY_COM4"};

  void TearDown() override {
    WalkTest::TearDown();
    unsetenv("TESSARY_SERIAL_TIME_SCALE");
    for (const char* name : kPorts) unsetenv(name);
  }

  // The real Merrion and Quillet beside a stand-in BOOTP server: one that stays in its start-up
  // ("starting"), or one that is up and hears nothing ("ready": the network choices are open).
  std::string SerialLibraries(const std::string& tarnwell = "starting") {
    const std::string folder = ::testing::TempDir() + "/walk-libraries-" + tarnwell + "-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    const std::pair<std::string, std::string> links[] = {
        {"libmerrion.so", std::string(TESSARY_BIN_DIR) + "/libmerrion.so"},
        {"libquillet.so", std::string(TESSARY_BIN_DIR) + "/libquillet.so"},
        {"libtarnwell.so", FakeFolder(tarnwell) + "/libtarnwell.so"},
    };
    for (const auto& [name, target] : links) {
      const std::string link = folder + "/" + name;
      unlink(link.c_str());
      EXPECT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
    }
    // The pictures, animation and sound the program finds beside itself.
    for (const char* name : {"media", "searchcard.avi", "tovrel.dll"}) {
      const std::string link = folder + "/" + name;
      unlink(link.c_str());
      symlink((std::string(TESSARY_BIN_DIR) + "/" + name).c_str(), link.c_str());
    }
    return folder;
  }
  // The simulated card's device on COM1, the protocol's waits shortened `scale` times (on the
  // card too).
  void OpenForSerial(const std::string& device, int scale) {
    setenv("TESSARY_SERIAL_TIME_SCALE", std::to_string(scale).c_str(), 1);
    for (const char* name : kPorts) setenv(name, "/nonexistent/serial-port", 1);
    setenv(kPorts[0], device.c_str(), 1);
    Open(SerialLibraries());
  }

  // The program starts; the person cancels the login question and looks at the welcome page.
  void Start() {
    Post([this] { started_ = gorlan_->Start(); });
    WaitFor("the login window", [this] { return gorlan_->login().loaded() && gorlan_->login().visible(); });
    Shot("login");
    Click(Of([](Gorlan& g) -> forms::Form* { return &g.login(); }, "cmdCancel"), "Cancel of the login window");
    OnPage(0);
  }
  // The custom road to page 1, where the person opens `file` through Qt's dialog, which bears the
  // open dialog's title.
  void OpenFromSelectionPage(const std::string& file) {
    Start();
    Next(21, kMouse);
    Click(Of("UserType", 1), "Custom (Advanced)");
    Next(1, kMouse);
    Click(Of("FileOption"), "Open a configuration file");
    Click(Of("NextButton"), "Next");
    AnswerFileDialog(file, Look([](Gorlan& g) { return g.config().Get<forms::CommonDialog>("OpenConfig").dialog_title; }));
  }
  void OnPage(int page, double seconds = 20) {
    WaitFor("page " + std::to_string(page), [this, page] {
      ConfigForm& f = gorlan_->config();
      return f.state.CurrentPage == page && f.PageFrame(page).visible() && view_->WindowOf(f) &&
             view_->WindowOf(f)->isVisible();
    }, seconds);
    char name[16];
    std::snprintf(name, sizeof name, "page-%02d", page);
    Shot(name);
  }
  void Press(const char* button, char access, How how) {
    switch (how) {
      case kMouse: Click(Of(button), button); break;
      case kAltKey:
        MainWindowActive();
        Key(static_cast<Qt::Key>(Qt::Key_A + (access - 'a')), Qt::AltModifier);
        break;
      case kEnter:
        MainWindowActive();
        Key(Qt::Key_Return);
        break;
    }
  }
  void Next(int page, How how) {
    Press("NextButton", 'n', how);
    OnPage(page);
  }
  void Back(int page, How how = kMouse) {
    Press("BackButton", 'b', how);
    OnPage(page);
  }
  // The side picture cannot be seen: taking it away changes nothing in the main window.
  bool SidePictureHidden() {
    return Gui([this] {
      QWidget* window = view_->WindowOf(gorlan_->config());
      QWidget* picture = view_->WidgetOf(gorlan_->config().Get<forms::PictureBox>("PictureBox"));
      if (!window || !picture) return false;
      const QImage seen = window->grab().toImage();
      const bool shown = picture->isVisible();
      picture->hide();
      const bool same = window->grab().toImage() == seen;
      picture->setVisible(shown);
      return same;
    });
  }
  // Keys go to the main window: a click on its title bar would bring it forward.
  void MainWindowActive() {
    Post([this] {
      if (QWidget* w = view_->WindowOf(gorlan_->config()); w && !w->isActiveWindow()) w->activateWindow();
    });
    WaitFor("the main window to have the keyboard",
            [this] { return QApplication::activeWindow() == view_->WindowOf(gorlan_->config()); }, 5);
  }
  // Tab from the field before, then typing over what the field holds.
  void TypeAfterTab(const Finder& field, const std::string& text, const std::string& what) {
    Tab(field, what);
    if (Gui([field] { return QApplication::focusWidget() == field(); })) {
      Key(Qt::Key_A, Qt::ControlModifier);
      TypeKeys(text);
    } else {
      Type(field, text, what);
    }
  }
  // The transmission window ends with `text`; OK closes it and gives the wizard back.
  void TransmissionEnds(const std::string& text, double seconds = 90) {
    auto progress = [](Gorlan& g) -> forms::Form* { return &g.progress(); };
    WaitFor("the transmission window", [this] { return gorlan_->progress().loaded(); });
    Shot("transmitting");
    WaitFor("the transmission to end with \"" + text + "\"", [this, text] {
      ProgressForm& p = gorlan_->progress();
      return p.loaded() && p.Get<forms::Label>("lblProgressState").caption() == text &&
             p.Get<forms::CommandButton>("OKButton").visible();
    }, seconds);
    Shot("transmitted");
    Click(Of(progress, "OKButton"), "OK of the transmission window");
    WaitFor("the wizard back", [this] { return !gorlan_->progress().loaded() && gorlan_->config().enabled(); }, 5);
  }

  bool started_ = false;
};

}  // namespace tessary::wizard::testing
