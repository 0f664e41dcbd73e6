// Focus that Qt gives back when a window is activated or a dialog closes: the model hears of it,
// so typing reaches the box that shows the caret; and work in the background wakes the loop.
#include <unistd.h>

#include "view_fixture.h"

namespace {

using namespace view_test;

// A second window with an OK button, shown over the sample form in the ways the program's windows
// are: a window that disables the one below until its OK (re-enabling it), or a modal window.
class Over : public forms::Form {
 public:
  Over(forms::App& app, forms::Form& below, bool modal) : Form(app, "Over"), below_(below), modal_(modal) {}
  forms::CommandButton* ok = nullptr;
  void Open() {
    if (modal_) {
      Show(forms::ShowMode::kModal);
    } else {
      below_.SetEnabled(false);
      Show();
    }
  }

 protected:
  void Build() override {
    SetCaption("Attention");
    SetSize(240, 120);
    SetOwner(&below_);
    ok = Add<forms::CommandButton>("Ok", nullptr, Rect{70, 40, 100, 30}, "OK");
    ok->On(Event::kClick, [this] {
      Unload();
      below_.SetEnabled(true);
    });
  }

 private:
  forms::Form& below_;
  bool modal_;
};

class FocusBack : public FormsQtView {
 public:
  QWidget* window = nullptr;
  void SetUp() override {
    FormsQtView::SetUp();
    window = view.WindowOf(form);
  }
  // What the window manager does once a window or dialog has gone: the window below is active.
  void Reactivate() {
    QApplication::setActiveWindow(window);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Qt's focus and the model's are on the same control.
  void ExpectOneFocus(const std::string& when) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << when;
    ASSERT_NE(form.focused(), nullptr) << when;
    EXPECT_EQ(focus, view.WidgetOf(*form.focused())) << when << ": Qt's focus is on "
                                                     << focus->accessibleName().toStdString()
                                                     << ", the model's on " << form.focused()->name();
  }
  // A person clicks into the IP box, selects what it holds and types an address.
  void TypeAddress(const char* address) {
    QLineEdit* line = Widget<QLineEdit>(form.text);
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, address);
  }
};

// The window's Next opens a window above it; its OK closes it, and the window below, active
// again, focuses what Qt chooses. Typing into the box that shows the caret reaches the model,
// whichever window or dialog went: a window that disabled the one below, a modal window, a
// message box, an open dialog.
TEST_F(FocusBack, TypingAfterAWindowClosesReachesTheBoxWithTheCaret) {
  Over attention(app, form, false), login(app, form, true);
  struct Way {
    const char* name;
    std::function<void()> open;   // from the Next button's click
    std::function<void()> close;  // once Qt shows it
  };
  auto click_ok = [this](Over& over) {
    QApplication::setActiveWindow(view.WindowOf(over));
    QApplication::processEvents();
    QTest::mouseClick(view.WidgetOf(*over.ok), Qt::LeftButton);
  };
  auto answer_modal = [](Qt::Key key) {
    return [key] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      QApplication::setActiveWindow(modal);
      QApplication::processEvents();
      QTest::keyClick(modal, key);
    };
  };
  const Way ways[] = {
      {"a window over the disabled one", [&] { attention.Open(); }, [&] { click_ok(attention); }},
      {"a modal window", [&] { QTimer::singleShot(0, [&] { click_ok(login); }); login.Open(); }, [] {}},
      {"a message box", [&] { QTimer::singleShot(0, answer_modal(Qt::Key_Return)); app.MsgBox("Card found."); },
       [] {}},
      {"an open dialog", [&] {
         QTimer::singleShot(0, answer_modal(Qt::Key_Escape));
         form.dialog->ShowOpen();
       }, [] {}},
  };
  std::function<void()> next;
  form.ok->On(Event::kClick, [&] {
    log.push_back("NextButton.Click");
    if (next) next();
  });
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    form.text->SetText("");
    next = way.open;
    QTest::mouseClick(view.WidgetOf(*form.ok), Qt::LeftButton);
    way.close();
    Reactivate();
    // A window manager may hand the focus back to another widget than the one that had it.
    view.WidgetOf(*form.text)->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    ExpectOneFocus("after the window closed");
    log.clear();
    TypeAddress("10.0.0.7");
    EXPECT_EQ(form.text->text(), "10.0.0.7");
    EXPECT_EQ(form.focused(), form.text);
    // The box heard of the focus once, before its typing: no second GotFocus from the click.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "IPText.Change");
  }
}

// The focus Qt gives back by itself when the window below is enabled and active again (the
// first widget of its tab chain, the focused one having been disabled with the window) is the
// model's focus too; the field the model had checks itself once, before the box takes it.
TEST_F(FocusBack, FocusQtChoosesOnActivationRaisesLostFocusThenGotFocusOnce) {
  Over attention(app, form, false);
  form.ok->On(Event::kClick, [&] { attention.Open(); });
  QTest::mouseClick(view.WidgetOf(*form.ok), Qt::LeftButton);
  ASSERT_EQ(form.focused(), form.ok);
  QApplication::setActiveWindow(view.WindowOf(attention));
  QApplication::processEvents();
  log.clear();
  QTest::mouseClick(view.WidgetOf(*attention.ok), Qt::LeftButton);
  Reactivate();
  ExpectOneFocus("after Attention's OK");
  EXPECT_EQ(QApplication::focusWidget(), view.WidgetOf(*form.text)) << "Qt chose the first box of the window";
  EXPECT_EQ(log, (Log{"NextButton.LostFocus", "IPText.GotFocus"}));
  // The person clicks into the box that already shows the caret and types.
  log.clear();
  TypeAddress("10.0.0.8");
  EXPECT_EQ(form.text->text(), "10.0.0.8");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "IPText.Change");
}

// Background work that ends while the loop sleeps in Qt (no timer due, no input) wakes it: its
// completion runs, and here ends the program.
TEST_F(FormsQtView, BackgroundWorkWakesTheSleepingLoop) {
  form.timer->SetEnabled(false);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int result = 0;
  app.RunInBackground(
      [fd = fds[0]] {
        char c = 0;
        return read(fd, &c, 1) == 1 ? c : -1;
      },
      [this, &result](int r) {
        result = r;
        form.Unload();
      });
  QTimer::singleShot(0, [fd = fds[1]] { ASSERT_EQ(write(fd, "\x05", 1), 1); });
  app.Run();
  EXPECT_EQ(result, 5);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
