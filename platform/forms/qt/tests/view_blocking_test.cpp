// Blocking calls in the Qt view: while a call waits, the windows are drawn and Qt's loop answers,
// the busy pointer shows, and nothing reaches the model (no handler, tick, completion, close or
// input, not even afterwards); the call runs on one worker thread and its result or exception
// reaches the caller.
#include <QAbstractButton>
#include <QAccessible>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QThread>
#include <QWindow>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "view_fixture.h"

namespace {

using namespace view_test;
using Clock = std::chrono::steady_clock;

class Paints : public QObject {
 public:
  std::atomic<int> paints{0}, resizes{0};
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == QEvent::Resize) ++resizes;
    return false;
  }
};

// From the blocking call: waits until `done` holds (at most 3 s); true when it did.
template <class F>
bool WaitUntil(F done) {
  auto end = Clock::now() + std::chrono::seconds(3);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class FormsQtBlocking : public FormsQtView {
 public:
  // From the blocking call (the worker): runs `action` on the window's thread, through its event
  // queue (dropped if the test is over by then).
  template <class F>
  void OnWindowThread(F action) {
    QMetaObject::invokeMethod(&context_, std::move(action), Qt::QueuedConnection);
  }
  // Runs `during` on the window's thread while a blocking call waits (it returns once `during` has
  // run, `until` holds and another `hold_ms` have passed); true when `during` ran inside the call.
  bool DuringACall(std::function<void()> during, int hold_ms = 100, std::function<bool()> until = [] { return true; }) {
    std::atomic<bool> ran{false};
    in_call = true;
    app.Blocking([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a call that waits
      OnWindowThread([&] {
        during();
        ran = true;
      });
      WaitUntil([&] { return ran.load(); });
      WaitUntil(until);
      std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
    });
    in_call = false;
    return ran;
  }
  // The model's passes of the loop after the call.
  void Passes() {
    for (int i = 0; i < 5; ++i) app.Wait(0.02);
  }
  std::atomic<bool> in_call{false};
  // A point of a widget in its window's coordinates (its centre by default).
  static QPoint At(QWidget* w, QPoint inside = QPoint(-1, -1)) {
    return w->mapTo(w->window(), inside == QPoint(-1, -1) ? w->rect().center() : inside);
  }
  // A click on a widget queued at its window, as the window system hands one over.
  static void PostClick(QWidget* w) {
    QWindow* window = w->window()->windowHandle();
    QPointF at = At(w);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(window, new QMouseEvent(type, at, window->mapToGlobal(at), Qt::LeftButton,
                                                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                          Qt::NoModifier));
  }

 private:
  QObject context_;
};

TEST_F(FormsQtBlocking, WindowsAreDrawnAndQueuedEventsAnsweredWhileACallWaits) {
  QWidget* bar = view.WidgetOf(*form.progress);
  Paints bar_paints;
  bar->installEventFilter(&bar_paints);
  std::atomic<bool> answered{false};
  int painted_in_call = 0;
  app.Blocking([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    OnWindowThread([&] { answered = true; });  // a screen reader's or the desktop's question
    OnWindowThread([bar] { bar->update(); });    // a part of the window to draw again
    WaitUntil([&] { return answered && bar_paints.paints > 0; });
    painted_in_call = bar_paints.paints;
  });
  EXPECT_TRUE(answered) << "queued events are handled during the call";
  EXPECT_GT(painted_in_call, 0) << "the window is drawn during the call";

  // The desktop resizes the window during the call: drawn at its new size, the model told later.
  QWidget* window = view.WindowOf(form);
  Paints window_paints;
  window->installEventFilter(&window_paints);
  int resized = 0;
  form.OnResize([&] { ++resized; });
  int model_width_in_call = 0, paints_in_call = 0, resized_in_call = -1;
  ASSERT_TRUE(DuringACall(
      [&] { window->windowHandle()->resize(700, 450); }, 20,
      [&] { return window_paints.resizes > 0 && window_paints.paints > 0; }));  // the change has come
  // As the call ended (nothing runs between its end and the next pass):
  model_width_in_call = form.width();
  paints_in_call = window_paints.paints;
  resized_in_call = resized;
  EXPECT_EQ(window->width(), 700);
  EXPECT_GT(paints_in_call, 0) << "drawn at its new size during the call";
  EXPECT_EQ(resized_in_call, 0) << "no Resize handler during the call";
  EXPECT_EQ(model_width_in_call, 600);
  Passes();
  EXPECT_EQ(resized, 1) << "the new size reaches the model once, at the next pass";
  EXPECT_EQ(form.width(), 700);
  EXPECT_EQ(form.height(), 450);

  // Qt's focus moves during the call (the desktop activating a window): the model follows later.
  log.clear();
  QWidget* check = view.WidgetOf(*form.check);
  ASSERT_TRUE(DuringACall([&] { check->setFocus(Qt::ActiveWindowFocusReason); }));
  EXPECT_EQ(log, Log{}) << "no focus event during the call";
  EXPECT_NE(form.focused(), form.check);
  Passes();
  EXPECT_EQ(form.focused(), form.check);
  EXPECT_EQ(std::count(log.begin(), log.end(), "BootpCheck.GotFocus"), 1);
}

TEST_F(FormsQtBlocking, NoTimerCompletionOrCloseRunsDuringACall) {
  std::vector<bool> ticks;  // each tick: during the call?
  form.timer->On(Event::kTimer, [&] { ticks.push_back(in_call); });
  form.timer->SetInterval(10);
  form.timer->SetEnabled(true);
  std::atomic<bool> worked{false};
  std::vector<std::pair<int, bool>> completions;  // result, during the call?
  app.RunInBackground([&] { return worked = true, 7; }, [&](int result) { completions.emplace_back(result, in_call.load()); });
  int asked = 0;
  form.OnQueryUnload([&] { return ++asked, true; });
  QWidget* window = view.WindowOf(form);
  ASSERT_TRUE(DuringACall(
      [&] {
        ASSERT_TRUE(WaitUntil([&] { return worked.load(); }));
        window->close();
        window->windowHandle()->close();  // the close box, through the window system
      },
      150));
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), 0) << "a timer due during the call ticks after it";
  EXPECT_TRUE(completions.empty()) << "a completion arriving during the call runs after it";
  EXPECT_EQ(asked, 0) << "the close box did nothing";
  EXPECT_TRUE(form.loaded());
  EXPECT_TRUE(window->isVisible());
  Passes();
  EXPECT_FALSE(ticks.empty()) << "the timer ticks again after the call";
  EXPECT_EQ(completions, (std::vector<std::pair<int, bool>>{{7, false}}));
  EXPECT_EQ(asked, 0) << "the close made during the call is not replayed";
  EXPECT_TRUE(form.loaded());
}

TEST_F(FormsQtBlocking, InputMadeDuringACallStartsNothingThenOrLater) {
  std::vector<int> keys;
  form.OnKeyDown([&](int& key, int) { keys.push_back(key); });
  QWidget* ok = view.WidgetOf(*form.ok);
  QWidget* text = view.WidgetOf(*form.text);
  QWidget* check = view.WidgetOf(*form.check);
  QWidget* label = view.WidgetOf(*form.label);
  QWindow* window = view.WindowOf(form)->windowHandle();
  ASSERT_TRUE(DuringACall([&] {
    // Through the window, as the window system delivers a person's hand.
    QTest::mouseClick(window, Qt::LeftButton, {}, At(ok));
    QTest::mouseClick(window, Qt::LeftButton, {}, At(check, QPoint(8, 11)));
    QTest::mouseClick(window, Qt::LeftButton, {}, At(label));
    QTest::mouseDClick(window, Qt::LeftButton, {}, At(text));
    QTest::keyClick(window, '9');
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);  // the Next button's access key
    // Queued for later passes of the loop, still inside the call.
    PostClick(ok);
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    QPointF inside = At(text, QPoint(5, 5));
    QCoreApplication::postEvent(window, new QWheelEvent(inside, window->mapToGlobal(inside), QPoint(), QPoint(0, 120),
                                                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
  }, 20));
  EXPECT_EQ(log, Log{}) << "no click, focus or change during the call";
  EXPECT_TRUE(keys.empty());
  Passes();
  EXPECT_EQ(log, Log{}) << "nor after it: input made during a call is dropped";
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(form.text->text(), "");
  EXPECT_EQ(Widget<QLineEdit>(form.text)->text(), "");
  EXPECT_EQ(form.check->value(), forms::CheckBox::kUnchecked);
  EXPECT_EQ(Widget<QCheckBox>(form.check)->checkState(), Qt::Unchecked);
  // Input after the call works again.
  QTest::mouseClick(window, Qt::LeftButton, {}, At(ok));
  EXPECT_EQ(std::count(log.begin(), log.end(), "NextButton.Click"), 1);
}

// An assistive tool's press shows the button down at once and clicks it a moment later (Qt's
// animated click): pressed in the last moments of a call, it is clicked after the call has ended,
// and that click is the call's input too. A press after the call still clicks.
TEST_F(FormsQtBlocking, APressMadeLateInACallIsNotClickedAfterIt) {
  for (auto [click, control] : {std::pair<const char*, forms::Control*>{"NextButton.Click", form.ok},
                                 {"BootpCheck.Click", form.check}}) {
    SCOPED_TRACE(click);
    auto* button = qobject_cast<QAbstractButton*>(view.WidgetOf(*control));
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    log.clear();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    ASSERT_TRUE(DuringACall([&] { accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }, 0));
    EXPECT_EQ(clicked.count(), 0) << "the press came during the call; its click is still to come";
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; })) << "Qt clicks it";
    Passes();
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(form.check->value(), forms::CheckBox::kUnchecked);
    EXPECT_EQ(Widget<QCheckBox>(form.check)->checkState(), Qt::Unchecked);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 2; }));
    Passes();
    EXPECT_EQ(std::count(log.begin(), log.end(), click), 1) << "a press after the call clicks";
    if (control == form.check) form.check->SetValue(forms::CheckBox::kUnchecked);
  }
}

// Input the window system delivered before the call ended, but which the loop had not yet handled
// then, belongs to the call too: it is not handed over once the call is over.
TEST_F(FormsQtBlocking, InputQueuedWhenACallEndsIsDroppedToo) {
  QWidget* ok = view.WidgetOf(*form.ok);
  QWindow* window = view.WindowOf(form)->windowHandle();
  std::atomic<bool> posted{false}, returning{false};
  // Run from the loop's timers, not its queue of events: what it queues waits for the loop's next
  // pass, by which time the call has ended.
  QTimer late;
  late.setSingleShot(true);
  late.setInterval(1);
  QObject::connect(&late, &QTimer::timeout, [&] {
    PostClick(ok);
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::AltModifier, "n"));
    posted = true;
    WaitUntil([&] { return returning.load(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  });
  app.Blocking([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    OnWindowThread([&] { late.start(); });
    WaitUntil([&] { return posted.load(); });
    returning = true;
  });
  Passes();
  EXPECT_EQ(log, Log{}) << "neither the click nor the access key acts after the call";
  QTest::mouseClick(window, Qt::LeftButton, {}, At(ok));
  EXPECT_EQ(std::count(log.begin(), log.end(), "NextButton.Click"), 1) << "a click after the call works";
}

TEST_F(FormsQtBlocking, BusyPointerShowsForTheWholeCall) {
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  std::vector<int> shapes;  // seen during the call, early and late
  app.Blocking([&] {
    for (int i = 0; i < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      std::atomic<bool> seen{false};
      OnWindowThread([&] {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.push_back(cursor ? cursor->shape() : -1);
        seen = true;
      });
      WaitUntil([&] { return seen.load(); });
    }
  });
  EXPECT_EQ(shapes, (std::vector<int>{Qt::WaitCursor, Qt::WaitCursor}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "restored after the call";
  EXPECT_THROW(app.Blocking([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    throw std::runtime_error("card gone");
  }), std::runtime_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "restored after a call that threw";
}

thread_local int last_error = 0;  // as a library keeps its last error reason per thread

TEST_F(FormsQtBlocking, CallsRunOnOneWorkerThreadAndHandBackResultsAndExceptions) {
  const std::thread::id window_thread = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  // Quick calls and calls that wait alike.
  for (int ms : {0, 20, 0, 30}) {
    int got = app.Blocking([&, ms] {
      threads.push_back(std::this_thread::get_id());
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      last_error = ms + 1;
      return ms * 2;
    });
    EXPECT_EQ(got, ms * 2);
    EXPECT_EQ(app.Blocking([] { return last_error; }), ms + 1) << "the next call sees the same thread's state";
  }
  ASSERT_EQ(threads.size(), 4u);
  for (auto id : threads) {
    EXPECT_NE(id, window_thread) << "not on the window's thread";
    EXPECT_EQ(id, threads[0]) << "one and the same thread for every call";
  }
  // A result that can only be moved.
  auto owned = app.Blocking([] { return std::make_unique<std::string>("ACK"); });
  EXPECT_EQ(*owned, "ACK");
  // A nested call runs inline, on the same thread.
  std::thread::id outer, inner;
  std::string nested = app.Blocking([&] {
    outer = std::this_thread::get_id();
    return app.Blocking([&] {
      inner = std::this_thread::get_id();
      return std::string("inner");
    }) + "+outer";
  });
  EXPECT_EQ(nested, "inner+outer");
  EXPECT_EQ(inner, outer);
  EXPECT_EQ(outer, threads[0]);
  // An exception thrown by the call, quick or after a wait, reaches the caller.
  for (int ms : {0, 30}) {
    try {
      app.Blocking([ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        throw std::runtime_error("no answer from 10.0.0.2");
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "no answer from 10.0.0.2");
    }
  }
  EXPECT_EQ(app.Blocking([] { return 5; }), 5) << "the worker lives on after an exception";
}

}  // namespace
