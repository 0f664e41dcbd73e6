// The wizard in real windows on a virtual display, walked by a person: the wizard runs on the main
// thread's Qt event loop as in the program; the person is a thread of its own that looks at the
// screen (questions answered on the main thread) and acts with Qt's test events on the widgets the
// view made: mouse clicks, typed keys, Tab, access keys, and Qt's own message boxes and file
// dialogs answered as they come up. Every step leaves a picture of the whole screen under
// screenshots/walk/.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "tessary/forms_qt.h"
#include "tests/walk/virtual_display.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {

// Ends a road at its first failed look; the failure is already recorded.
struct Abandon {};

using Finder = std::function<QWidget*()>;
using FormOf = std::function<forms::Form*(Gorlan&)>;

class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen& screen = TheScreen();
    if (!screen.qt) {
      if (std::getenv("CI") != nullptr) FAIL() << "the walk in a real window cannot run in CI: " << screen.why;
      std::fprintf(stderr, "\n*** WIZARD WALK IN THE REAL WINDOW SKIPPED: %s ***\n\n", screen.why.c_str());
      GTEST_SKIP() << "walk SKIPPED: " << screen.why;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    road_ = info->name();
    shots_ = std::string(TESSARY_SCREENSHOT_DIR) + "/walk";
    std::system(("mkdir -p '" + shots_ + "'").c_str());
    std::system(("rm -f '" + shots_ + "/" + road_ + "-'*.png").c_str());
  }
  void TearDown() override {
    if (gorlan_) {
      for (forms::Form* form : app_->LoadedForms()) form->Unload();
    }
    gorlan_.reset();
    view_.reset();
    app_.reset();
    UseLibraries("");
    if (!previous_directory_.empty()) {
      EXPECT_EQ(chdir(previous_directory_.c_str()), 0);
      std::system(("rm -rf '" + start_directory_ + "'").c_str());
    }
    std::fprintf(stderr, "[walk] %s: the window was unresponsive for at most %.1f s at a time\n", road_.c_str(),
                 longest_freeze_ms_ / 1000.0);
  }

  // The program's forms in windows, the libraries from `folder`, in a start directory of its own
  // that holds the shipped defaults (as scripts/run arranges).
  void Open(const std::string& folder) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) previous_directory_ = cwd;
    // TempDir() ends with a slash; paths come back from Qt's dialogs without a doubled one.
    start_directory_ = ::testing::TempDir() + "walk-" + road_ + "-" + std::to_string(getpid());
    std::system(("rm -rf '" + start_directory_ + "'; mkdir -p '" + start_directory_ + "/Support'").c_str());
    std::system(("cp '" TESSARY_BIN_DIR "/Support/defaults.ini' '" + start_directory_ + "/Support/'").c_str());
    ASSERT_EQ(chdir(start_directory_.c_str()), 0);
    UseLibraries(folder);
    app_ = std::make_unique<forms::App>("Tessary");
    view_ = std::make_unique<forms::QtView>(*app_);
    gorlan_ = std::make_unique<Gorlan>(*app_);
  }

  // Runs the person's `script` on a thread of its own while the main thread runs the program's
  // own loop (its timers tick there, as in the program).
  void Walk(const std::function<void()>& script) {
    std::atomic<bool> finished{false}, returned{false};
    std::thread person([&] {
      try {
        script();
      } catch (const Abandon&) {
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the walk stopped: " << e.what();
      }
      // Qt's own dialogs still open after a failure would hold the loop.
      Post([] {
        while (QWidget* modal = QApplication::activeModalWidget()) {
          auto* dialog = qobject_cast<QDialog*>(modal);
          if (!dialog) break;
          dialog->reject();
        }
      });
      finished = true;
      Post([] {});  // wakes the loop to see it
      for (int i = 0; i < 600 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!returned) {
        HardExit("the window did not come back to its main loop");
      }
    });
    app_->RunUntil([&finished] { return finished.load(); }, INT64_MAX);
    returned = true;
    person.join();
  }

  // Ends the program from the person's thread when the window hangs; what the road made outside
  // the program (namespaces, servers, the display) goes first.
  [[noreturn]] void HardExit(const char* why) {
    std::fprintf(stderr, "[walk] %s: %s; ending\n", road_.c_str(), why);
    if (on_hard_exit_) on_hard_exit_();
    if (Screen* screen = ScreenIfMade()) screen->display.Stop();
    std::_Exit(1);
  }

  // --- Looking at the screen (from the person's thread) ---

  // Runs `fn` on the main thread and returns its result.
  template <class F>
  auto Gui(F fn) -> decltype(fn()) {
    using R = decltype(fn());
    if (QThread::currentThread() == qApp->thread()) return fn();  // the test's own body, after the walk
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(fn));
    std::future<R> result = task->get_future();
    const auto start = std::chrono::steady_clock::now();
    QMetaObject::invokeMethod(qApp, [task] { (*task)(); }, Qt::QueuedConnection);
    if (result.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
      HardExit("the window has not answered for two minutes");
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > longest_freeze_ms_) longest_freeze_ms_ = ms;
    return result.get();
  }
  // Starts `fn` on the main thread without waiting (a click may open a modal loop).
  static void Post(std::function<void()> fn) { QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection); }
  // Returns once everything posted before has started (or finished).
  void Sync() { Gui([] { return 0; }); }

  // Waits until `done` holds; a failure with a picture of the screen when it does not.
  void WaitFor(const std::string& what, const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Gui(done)) {
      if (std::chrono::steady_clock::now() > end) {
        Shot("timed-out");
        ADD_FAILURE() << "waited " << seconds << " s in vain for: " << what;
        throw Abandon{};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  }

  // A picture of the whole screen, as the person sees it.
  void Shot(const std::string& step) {
    char name[64];
    std::snprintf(name, sizeof name, "-%02d-", ++shot_count_);
    const std::string path = shots_ + "/" + road_ + name + step + ".png";
    const bool saved = Gui([path] {
      QApplication::processEvents();
      QScreen* screen = QGuiApplication::primaryScreen();
      return screen && screen->grabWindow(0).save(QString::fromLocal8Bit(path.c_str()), "PNG");
    });
    EXPECT_TRUE(saved) << path;
  }

  // --- Finding what to act on ---

  static forms::Form* Main(Gorlan& g) { return &g.config(); }
  Finder Of(const FormOf& form, const std::string& name, int index = kSingle) {
    return [this, form, name, index]() -> QWidget* {
      forms::Form* f = gorlan_ ? form(*gorlan_) : nullptr;
      if (f == nullptr || !f->loaded()) return nullptr;
      forms::Control* control = f->Find(name, index);
      return control ? view_->WidgetOf(*control) : nullptr;
    };
  }
  Finder Of(const std::string& name, int index = kSingle) { return Of(Main, name, index); }
  static Finder ModalChild(const char* object_name) {
    return [object_name]() -> QWidget* {
      QWidget* modal = QApplication::activeModalWidget();
      return modal ? modal->findChild<QWidget*>(object_name) : nullptr;
    };
  }

  // --- Acting as a person ---

  // Clicks the widget once it is shown and enabled.
  void Click(const Finder& find, const std::string& what) {
    WaitFor(what + " can be clicked", [find] {
      QWidget* w = find();
      return w && w->isVisible() && w->isEnabled();
    });
    // The window comes forward first, as a window manager brings it on a click, before the
    // click itself reaches the widget.
    Post([find] {
      QWidget* w = find();
      if (w && !w->window()->isActiveWindow()) {
        w->window()->raise();
        w->window()->activateWindow();
      }
    });
    WaitFor(what + "'s window in front", [find] {
      QWidget* w = find();
      return w && w->window()->isActiveWindow();
    }, 5);
    Post([find] {
      if (QWidget* w = find()) MouseClick(w);
    });
    Sync();
  }
  // Clicks into a text box, selects what it holds and types `text` over it.
  void Type(const Finder& find, const std::string& text, const std::string& what) {
    Click(find, what);
    WaitFor(what + " has the keyboard focus after a click", [find] { return find() && QApplication::focusWidget() == find(); }, 5);
    Key(Qt::Key_A, Qt::ControlModifier);
    TypeKeys(text);
  }
  // Types into whatever has the focus.
  void TypeKeys(const std::string& text) {
    Post([text] {
      if (QWidget* w = QApplication::focusWidget()) QTest::keyClicks(w, QString::fromLatin1(text.c_str()));
    });
    Sync();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const bool sent = Gui([] { return QApplication::focusWidget() != nullptr || QApplication::activeWindow() != nullptr; });
    if (!sent) {
      Shot("no-keyboard-focus");
      ADD_FAILURE() << "a key was pressed, but no window has the keyboard";
      throw Abandon{};
    }
    Post([key, modifiers] {
      QWidget* w = QApplication::focusWidget();
      if (w == nullptr) w = QApplication::activeWindow();
      if (w) QTest::keyClick(w, key, modifiers);
    });
    Sync();
  }
  // Tab moves the focus to `next`.
  void Tab(const Finder& next, const std::string& what) {
    Key(Qt::Key_Tab);
    const bool reached = Gui([next] { return next() && QApplication::focusWidget() == next(); });
    if (!reached) {
      Shot("tab-missed");
      const std::string at = Gui([] {
        QWidget* w = QApplication::focusWidget();
        return w ? (w->accessibleName().toStdString() + " (" + w->metaObject()->className() + ")") : std::string("nothing");
      });
      ADD_FAILURE() << "Tab did not reach " << what << "; the focus is on " << at;
    }
  }

  // The message box now in front shows `text`; the person reads it and presses `button`.
  void Answer(const std::string& text, const char* button, double seconds = 20) {
    WaitFor("the message \"" + text + "\"", [text] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      return box && box->isVisible() && box->text().toStdString().find(text) != std::string::npos;
    }, seconds);
    ExpectInFront("the message \"" + text + "\"");
    Shot("message");
    Click([button]() -> QWidget* {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return nullptr;
      for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == QLatin1String(button)) return b;
      return nullptr;
    }, std::string("the message's ") + button + " button");
    WaitFor("the message \"" + text + "\" to close", [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr; }, 5);
  }
  // Qt's file dialog is up: the person types the path into its name field and presses Enter.
  void AnswerFileDialog(const std::string& path, const std::string& title) {
    WaitFor("the file dialog \"" + title + "\"", [title] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      return dialog && dialog->isVisible() && (title.empty() || dialog->windowTitle().toStdString() == title);
    });
    ExpectInFront("the file dialog");
    Type(ModalChild("fileNameEdit"), path, "the file dialog's name field");
    Shot("file-dialog");
    Key(Qt::Key_Return);
    WaitFor("the file dialog to close", [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) == nullptr; }, 5);
  }
  // The modal window in front is the active one, over the window it belongs to; or, given `of`
  // (a widget of a window shown without modality), that window is the active one.
  void ExpectInFront(const std::string& what, const Finder& of = nullptr) {
    auto front = [of] {
      QWidget* w = of ? of() : QApplication::activeModalWidget();
      return w && w->window()->isVisible() && QApplication::activeWindow() == w->window();
    };
    if (!Gui(front)) {
      // The window system may take a moment to hand the keyboard over.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_TRUE(Gui(front)) << what << " is not the active window in front";
    }
  }

  // Reads a value of the model (for what the person sees but cannot photograph).
  template <class F>
  auto Look(F fn) {
    return Gui([this, fn] { return fn(*gorlan_); });
  }

  std::unique_ptr<forms::App> app_;
  std::unique_ptr<forms::QtView> view_;
  std::unique_ptr<Gorlan> gorlan_;
  std::string road_, shots_, start_directory_, previous_directory_;
  std::function<void()> on_hard_exit_;  // what a road made outside the program
  int shot_count_ = 0;
  double longest_freeze_ms_ = 0;

 private:
  // A mouse click where a person would click: on the text of a check box or option, in the middle
  // of anything else.
  static void MouseClick(QWidget* w) {
    const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    const QPoint at = box ? QPoint(8, w->height() / 2) : w->rect().center();
    // The window system hands the click to the widget under the pointer: the viewport of a
    // multi-line box, not the frame around it.
    QWidget* under = w->childAt(at);
    if (under == nullptr) under = w;
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(w, at));
  }
};

}  // namespace tessary::wizard::testing
