// Shared by the Qt view's tests: a form with one control of every kind, shown offscreen.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>

#include "tessary/forms_qt.h"

namespace forms = tessary::forms;
using forms::Event;
using forms::Rect;
using Log = std::vector<std::string>;

namespace view_test {

// One control of every kind, laid out like a wizard page.
class SampleForm : public forms::Form {
 public:
  using Form::Form;
  // Build assigns these pointers each time it runs, so tests read them only after Show; until then
  // they hold no value.
  forms::Frame* frame;
  forms::Label* label;
  forms::TextBox* text;
  forms::TextBox* password;
  forms::TextBox* memo;
  forms::CheckBox* check;
  forms::OptionButton* read;
  forms::OptionButton* write;
  forms::ComboBox* combo;
  forms::ListBox* list;
  forms::CommandButton* ok;
  forms::CommandButton* cancel;
  forms::PictureBox* picture;
  forms::Label* inside;
  forms::Image* image;
  forms::ProgressBar* progress;
  forms::TabStrip* tabs;
  forms::Timer* timer;
  forms::Animation* animation;
  forms::Audio* audio;
  forms::CommonDialog* dialog;
  // after_build is called at the very end of Build, once every control exists. The fixture uses it
  // to attach the event loggers, and a test may replace it and Show the form again to rebuild it
  // with other settings.
  std::function<void(SampleForm&)> after_build;
  // SetUp fills these paths before Show, and Build reads them when it loads the image and opens
  // the animation.
  std::string picture_file, animation_file;

 protected:
  void Build() override {
    SetCaption("Sample of every control");
    SetSize(600, 420);
    frame = Add<forms::Frame>("fraNetwork", nullptr, Rect{10, 10, 260, 200}, "&Network");
    label = Add<forms::Label>("lblIp", frame, Rect{10, 25, 110, 20}, "System &IP:");
    text = Add<forms::TextBox>("IPText", frame, Rect{120, 22, 130, 24});
    password = Add<forms::TextBox>("AdminPassword", frame, Rect{120, 52, 130, 24});
    password->SetPasswordChar('*');
    password->SetText("secret");
    check = Add<forms::CheckBox>("BootpCheck", frame, Rect{10, 82, 240, 22}, "&BOOTP enabled");
    read = Add<forms::OptionButton>("acreOption", frame, Rect{10, 108, 110, 22}, "Read");
    write = Add<forms::OptionButton>("acweOption", frame, Rect{120, 108, 110, 22}, "Write");
    combo = Add<forms::ComboBox>("LogoutTime", frame, Rect{10, 136, 110, 26});
    // The box starts on "3", the third of seven items, so one Down arrow moves it to "4", as the
    // key tests expect.
    for (const char* m : {"1", "2", "3", "4", "5", "8", "10"}) combo->AddItem(m);
    combo->SetText("3");
    progress = Add<forms::ProgressBar>("ProgressBar1", frame, Rect{10, 170, 240, 20});
    progress->SetValue(40);
    tabs = Add<forms::TabStrip>("tbsOptions", nullptr, Rect{280, 10, 310, 28});
    for (const char* t : {"Network", "System", "SNMP", "Environment"})
      tabs->AddTab(t, std::string("Select which ") + t + " settings to transmit.");
    list = Add<forms::ListBox>("lstNetwork", nullptr, Rect{280, 40, 270, 120});
    list->SetMultiSelect(true);
    for (const char* i : {"System IP", "Subnet Mask", "Default Gateway", "BOOTP"}) list->AddItem(i);
    // Row 1 ("Subnet Mask") starts selected. The multi-select key test toggles it off with Space.
    list->SetSelected(1, true);
    memo = Add<forms::TextBox>("txtResponse", nullptr, Rect{280, 168, 270, 60});
    memo->SetMultiLine(true);
    memo->SetFixedPitch(true);
    memo->SetText("10.0.0.1  OK\n10.0.0.2  Failed");
    picture = Add<forms::PictureBox>("PictureBox", nullptr, Rect{10, 220, 260, 80});
    inside = Add<forms::Label>("lblInside", picture, Rect{8, 8, 240, 20}, "Label inside a picture box");
    image = Add<forms::Image>("Image2", nullptr, Rect{280, 236, 64, 64});
    image->SetPicture(picture_file);
    animation = Add<forms::Animation>("aniSearch", nullptr, Rect{352, 236, 198, 64});
    // SetUp writes only the four bytes "RIFF" to this file, so Play runs only if Open accepts that
    // file.
    if (animation->Open(animation_file)) animation->Play();
    ok = Add<forms::CommandButton>("NextButton", nullptr, Rect{340, 370, 100, 30}, "&Next >");
    cancel = Add<forms::CommandButton>("CloseButton", nullptr, Rect{450, 370, 100, 30}, "&Close");
    // As the default button, Next is what Enter presses in the key tests.
    ok->SetDefault(true);
    // The timer, audio and common dialog are given an empty Rect because they have no area on the
    // page.
    timer = Add<forms::Timer>("UpdateTimer", nullptr, Rect{});
    audio = Add<forms::Audio>("Audio", nullptr, Rect{});
    dialog = Add<forms::CommonDialog>("OpenConfig", nullptr, Rect{});
    if (after_build) after_build(*this);
  }
};

class FormsQtView : public ::testing::Test {
 public:
  // Members are built in declaration order, and view and form both take app in their constructors,
  // so app must stay first.
  forms::App app{"Tessary"};
  forms::QtView view{app};
  SampleForm form{app, "Sample"};
  Log log;

  std::string dir;

  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; afterwards it
    // holds the created directory's path.
    char pattern[] = "/tmp/forms_qt_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // A picture for the image control and an animation file for the animation control.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 160));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, "IMG");
    painter.end();
    form.picture_file = dir + "/logo.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(form.picture_file)));
    form.animation_file = dir + "/searchcard.avi";
    // The temporary stream writes its bytes and closes the file at the end of this statement, so
    // the file is complete before Build opens it.
    std::ofstream(form.animation_file) << "RIFF";
    // For seven controls and four events each, this installs a handler that appends "control
    // name.event". For example, a change to the IP box logs "IPText.Change".
    form.after_build = [this](SampleForm& f) {
      for (forms::Control* c : {static_cast<forms::Control*>(f.text), static_cast<forms::Control*>(f.ok),
                                static_cast<forms::Control*>(f.check), static_cast<forms::Control*>(f.list),
                                static_cast<forms::Control*>(f.tabs), static_cast<forms::Control*>(f.combo),
                                static_cast<forms::Control*>(f.label)})
        for (auto [e, name] : {std::pair{Event::kClick, "Click"}, {Event::kChange, "Change"},
                               {Event::kGotFocus, "GotFocus"}, {Event::kLostFocus, "LostFocus"}}) {
          std::string entry = c->name() + "." + name;
          c->On(e, [this, entry] { log.push_back(entry); });
        }
    };
    form.Show();
    // The window must be exposed and active before focus changes and key events reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.WindowOf(form)));
    QApplication::setActiveWindow(view.WindowOf(form));
    QApplication::processEvents();
    // Clearing the log drops the events raised while the form was shown, so every test starts from
    // an empty log.
    log.clear();
  }
  // Both files are removed before the directory, because rmdir fails on a directory that is not
  // empty.
  void TearDown() override {
    unlink(form.picture_file.c_str());
    unlink(form.animation_file.c_str());
    rmdir(dir.c_str());
  }
  template <class W>
  W* Widget(forms::Control* c) {
    // qobject_cast yields nullptr when the view's widget for c is not a W.
    return qobject_cast<W*>(view.WidgetOf(*c));
  }
  // Runs `action` on the next modal widget Qt shows.
  void OnModal(std::function<void(QWidget*)> action) {
    // A zero-delay single shot runs once an event loop spins again, which includes the nested loop
    // of a modal dialog. So OnModal must be called before the call that opens the modal widget.
    QTimer::singleShot(0, [action] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      action(modal);
    });
  }
};

}  // namespace view_test
