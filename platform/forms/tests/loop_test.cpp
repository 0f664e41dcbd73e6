// The event loop: timers, the busy wait, modal forms, unloading and the end of the program.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "fixture.h"

using forms::CommandButton;
using forms::Event;
using forms::Rect;
using forms::ShowMode;
using forms::TextBox;
using forms::Timer;
namespace person = forms::person;

namespace {

class FormsLoop : public FormsTest {
 public:
  Timer* timer = nullptr;
  CommandButton* button = nullptr;
  TextBox* box = nullptr;
  std::function<void()> on_tick;
  TestForm main{app, "Main", [this](TestForm& f) {
                  timer = f.Add<Timer>("tick", nullptr, Rect{});
                  timer->SetInterval(1000);
                  button = f.Add<CommandButton>("button", nullptr, Rect{}, "Go");
                  box = f.Add<TextBox>("box", nullptr, Rect{});
                  timer->On(Event::kTimer, [this] {
                    log.push_back("tick@" + std::to_string(ui.NowMs()));
                    if (on_tick) on_tick();
                  });
                }};
  CommandButton* dialog_ok = nullptr;
  TestForm dialog{app, "Dialog", [this](TestForm& f) {
                    dialog_ok = f.Add<CommandButton>("ok", nullptr, Rect{}, "OK");
                    auto* blink = f.Add<Timer>("blink", nullptr, Rect{});
                    blink->SetInterval(1000);
                    blink->On(Event::kTimer, [this] { log.push_back("blink@" + std::to_string(ui.NowMs())); });
                    dialog_ok->On(Event::kClick, [this] {
                      log.push_back("dialog.ok@" + std::to_string(ui.NowMs()));
                      dialog.Hide();
                    });
                  }};
};

TEST_F(FormsLoop, TimerTicksOnlyWhileTheLoopRuns) {
  main.Show();
  ui.Busy(5);  // a blocking call: the loop does not run
  EXPECT_EQ(TakeLog(), Log{});
  app.Wait(0);  // returns at once, runs nothing
  EXPECT_EQ(TakeLog(), Log{});
  app.Wait(0.001);
  EXPECT_EQ(TakeLog(), Log{"tick@5000"}) << "missed ticks are not caught up";
  app.Wait(2.5);
  EXPECT_EQ(TakeLog(), (Log{"tick@6000", "tick@7000"}));
  EXPECT_EQ(ui.NowMs(), 7501);
  ui.Idle(0.5);
  EXPECT_EQ(TakeLog(), Log{"tick@8000"}) << "the idle loop runs timers too";
}

TEST_F(FormsLoop, TimerEnablingAndIntervalRestartTheCount) {
  main.Show();
  ui.Idle(0.6);
  timer->SetEnabled(false);
  ui.Idle(2);
  EXPECT_EQ(TakeLog(), Log{});
  timer->SetEnabled(true);  // at 2600
  ui.Idle(1.2);
  EXPECT_EQ(TakeLog(), Log{"tick@3600"});
  timer->SetInterval(0);  // an interval of 0 stops it
  ui.Idle(5);
  EXPECT_EQ(TakeLog(), Log{});
  timer->SetInterval(250);
  ui.Idle(0.5);
  EXPECT_EQ(TakeLog(), (Log{"tick@9050", "tick@9300"}));
}

TEST_F(FormsLoop, TimerDoesNotReenterItsOwnHandler) {
  main.Show();
  int depth = 0, deepest = 0;
  on_tick = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    app.Wait(3.5);  // longer than the interval
    --depth;
  };
  ui.Idle(5);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(TakeLog(), (Log{"tick@1000", "tick@4500"}));
}

TEST_F(FormsLoop, WaitRunsClicksAndEndsOnTheMonotonicClock) {
  // The wait starts one second before midnight and spans it.
  forms::App late_app("Tessary");
  forms::Headless late(late_app, [](const std::string& m) { ADD_FAILURE() << m; }, 86399000);
  TestForm form(late_app, "Late", [](TestForm& f) { f.Add<CommandButton>("b", nullptr, Rect{}); });
  form.Show();
  auto* b = form.Find("b");
  int clicks = 0;
  b->On(Event::kClick, [&] {
    ++clicks;
    EXPECT_EQ(late.NowMs(), 86399000 + 200);
  });
  late.At(0.2, [&] { person::Click(*b); });
  late_app.Wait(2);
  EXPECT_EQ(clicks, 1) << "the click was handled during the wait";
  EXPECT_EQ(late.NowMs(), 86401000);
  late_app.Wait(-1);
  EXPECT_EQ(late.NowMs(), 86401000);
}

TEST_F(FormsLoop, ModalFormRunsANestedLoopInsideABusyWait) {
  main.Show();
  on_tick = [this] {
    on_tick = nullptr;
    dialog.Show(ShowMode::kModal);
    log.push_back("modal returned@" + std::to_string(ui.NowMs()));
  };
  ui.WhenShown("Dialog", [this](forms::Form&) {
    EXPECT_FALSE(main.AcceptsInput()) << "the modal form blocks the one below";
    EXPECT_FALSE(person::Click(*button));
    ui.At(2.5, [this] { person::Click(*dialog_ok); });
  });
  button->On(Event::kClick, [this] {
    app.Wait(5);
    log.push_back("wait ended@" + std::to_string(ui.NowMs()));
  });
  person::Click(*button);
  // The dialog's timer ticks inside the modal loop, which runs inside main's timer handler inside
  // the wait; main's timer waits for its handler to return, then ticks once for the time missed.
  // A hidden form stays loaded, and its timer goes on.
  EXPECT_EQ(TakeLog(), (Log{"tick@1000", "blink@2000", "blink@3000", "dialog.ok@3500", "modal returned@3500",
                            "tick@3500", "blink@4000", "tick@4500", "blink@5000", "wait ended@5000"}));
  EXPECT_TRUE(main.AcceptsInput());
  EXPECT_EQ(app.ModalTop(), nullptr);
}

TEST_F(FormsLoop, ModalLoopThatNothingCanEndIsReported) {
  capture = true;
  dialog.Show(ShowMode::kModal);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_NE(captured[0].find("\"Dialog\""), std::string::npos) << captured[0];
  EXPECT_FALSE(dialog.visible());
  main.Show();  // a running timer alone does not end it either
  captured.clear();
  dialog.Show(ShowMode::kModal);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_GE(ui.NowMs(), forms::Headless::kStuckMs);
  captured.clear();
  app.Run();  // the idle loop with only a timer running never ends by itself
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_NE(captured[0].find("nothing scheduled"), std::string::npos) << captured[0];
  EXPECT_FALSE(app.AnyFormLoaded());
}

// Time a test lets pass on purpose (idle for hours while a timer polls, or a long blocking call)
// is not time a loop was stuck: a short wait after it is no failure.
TEST_F(FormsLoop, LongIdleOrBusyTimeIsNotAStuckLoop) {
  main.Show();
  capture = true;
  ui.Idle(2 * 3600);
  TakeLog();
  timer->SetEnabled(false);
  app.Wait(1);
  ui.Busy(2 * 3600);
  app.Wait(1);
  EXPECT_EQ(captured, std::vector<std::string>{});
  EXPECT_TRUE(main.loaded());
}

TEST_F(FormsLoop, UnloadFromItsOwnHandlerIsDeferredSafely) {
  main.Show();
  std::string seen;
  button->On(Event::kClick, [&] {
    main.Unload();
    // The controls outlive the handler that unloaded their form.
    box->SetText("still here");
    seen = box->text();
    EXPECT_FALSE(main.loaded());
    EXPECT_FALSE(person::Click(*button)) << "an unloaded form takes no input";
  });
  person::Click(*button);
  EXPECT_EQ(seen, "still here");
  EXPECT_FALSE(app.AnyFormLoaded());
  ui.Idle(3);
  EXPECT_EQ(TakeLog(), Log{}) << "no timer of an unloaded form ticks";
  main.Show();
  EXPECT_EQ(box->text(), "") << "a reloaded form starts from its design values";
  EXPECT_EQ(main.focused(), button);
}

TEST_F(FormsLoop, LoadRunsOnceAndUnloadRaisesItsEvent) {
  int loads = 0, unloads = 0;
  TestForm about(app, "About", [&](TestForm& f) {
    auto* label = f.Add<forms::Label>("lblDisclaimer", nullptr, Rect{}, "Application Dlls:");
    f.OnLoad([&loads, label] {
      ++loads;
      label->SetCaption(label->caption() + "\r\nv1.5.1");
    });
    f.OnUnload([&] {
      ++unloads;
      f.Unload();  // unloading again from its own Unload handler is harmless
    });
  });
  about.Show();
  about.Load();
  about.Show();
  EXPECT_EQ(loads, 1);
  about.Unload();
  about.Unload();
  EXPECT_EQ(unloads, 1);
  about.Show();
  EXPECT_EQ(about.Find("lblDisclaimer")->caption(), "Application Dlls:\r\nv1.5.1");
}

TEST_F(FormsLoop, UnloadingAModalFormEndsItsLoop) {
  ui.WhenShown("Dialog", [this](forms::Form& f) { ui.At(1, [&f] { f.Unload(); }); });
  dialog.Show(ShowMode::kModal);
  EXPECT_FALSE(dialog.loaded());
  EXPECT_EQ(ui.NowMs(), 1000);
  EXPECT_EQ(app.ModalTop(), nullptr);
}

TEST_F(FormsLoop, ReloadInsideItsOwnModalLoopEndsThatLoop) {
  int rounds = 0;
  ui.WhenShown("Dialog", [this, &rounds](forms::Form&) {
    ui.At(1, [this, &rounds] {
      ++rounds;
      dialog.Unload();
      dialog.Show();  // a fresh generation, shown without a loop of its own
    });
  });
  dialog.Show(ShowMode::kModal);
  EXPECT_EQ(rounds, 1);
  EXPECT_TRUE(dialog.loaded() && dialog.visible());
  EXPECT_FALSE(dialog.modal());
  EXPECT_EQ(app.ModalTop(), nullptr);
  main.Show();
  EXPECT_TRUE(main.AcceptsInput());
}

TEST_F(FormsLoop, ProgramEndsWhenNoFormIsLoaded) {
  main.Show();
  dialog.Show();
  ui.At(3, [this] { person::CloseWindow(dialog); });
  ui.At(4.5, [this] {
    // Closing the last form from inside a wait ends the wait and the program.
    button->On(Event::kClick, [this] {
      main.Unload();
    });
    box->On(Event::kChange, [this] {
      app.Wait(100);
      log.push_back("inner wait ended@" + std::to_string(ui.NowMs()));
    });
    ui.At(0.5, [this] { person::Click(*button); });
    box->SetText("x");
  });
  app.Run();
  EXPECT_FALSE(app.AnyFormLoaded());
  EXPECT_EQ(TakeLog(), (Log{"tick@1000", "blink@1000", "tick@2000", "blink@2000", "tick@3000", "tick@4000",
                            "inner wait ended@5000"}));
}

// A start form whose Load loads the main form, whose own Load shows itself and then, on a failed
// start, unloads both: nothing is shown, the start form's Load goes on with its old controls, and
// the program ends at once.
TEST_F(FormsLoop, LoadHandlerThatUnloadsEveryFormEndsTheProgram) {
  TextBox* user = nullptr;
  std::string seen;
  TestForm start(app, "LoginForm", [&](TestForm& f) {
    user = f.Add<TextBox>("LoginFormUsername", nullptr, Rect{});
    f.OnLoad([&] {
      main.OnLoad([&] {
        main.Show();
        log.push_back(std::string("main shown ") + (main.visible() ? "yes" : "no"));
        main.Unload();
        start.Unload();
      });
      main.Load();
      user->SetText("rvt");
      seen = user->text();
    });
  });
  start.Show();
  EXPECT_EQ(seen, "rvt");
  EXPECT_FALSE(start.loaded() || start.visible());
  EXPECT_FALSE(main.loaded() || main.visible());
  EXPECT_EQ(app.LoadedForms().size(), 0u);
  app.Run();
  EXPECT_EQ(TakeLog(), Log{"main shown yes"}) << "no timer ticked: the program ended at once";
  EXPECT_EQ(ui.NowMs(), 0);
}

TEST_F(FormsLoop, WindowStateAndSizeRaiseResize) {
  int resizes = 0;
  main.OnResize([&] { ++resizes; });
  main.Show();
  EXPECT_TRUE(person::SetWindowState(main, forms::WindowState::kMinimized));
  person::SetWindowState(main, forms::WindowState::kMinimized);
  EXPECT_TRUE(person::Resize(main, 800, 600));
  person::Resize(main, 800, 600);
  EXPECT_EQ(resizes, 2);
  EXPECT_EQ(main.window_state(), forms::WindowState::kMinimized);
  main.SetMousePointer(forms::kPointerHourglass);
  main.Unload();
  main.Show();
  EXPECT_EQ(main.mouse_pointer(), forms::kPointerDefault);
  EXPECT_EQ(main.window_state(), forms::WindowState::kNormal);
}


// Blocking work of its own (here: a read from a pipe the test writes to when it chooses) runs
// beside the loop; its completion comes on the loop's thread, never inside the call that started
// it, and the loop goes on meanwhile.
class FormsBackground : public FormsLoop {
 public:
  int fds[2] = {-1, -1};
  // Work threads still running, shared with them: each work holds a Running until its thread has
  // dropped it, after the thread has left its result.
  struct Workers {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
  };
  struct Running {
    explicit Running(std::shared_ptr<Workers> w) : workers(std::move(w)) {
      std::lock_guard<std::mutex> hold(workers->lock);
      ++workers->running;
    }
    ~Running() {
      std::lock_guard<std::mutex> hold(workers->lock);
      --workers->running;
      workers->ended.notify_all();
    }
    std::shared_ptr<Workers> workers;
  };
  std::shared_ptr<Workers> workers = std::make_shared<Workers>();

  void SetUp() override { ASSERT_EQ(pipe(fds), 0); }
  void TearDown() override {
    // The write end first: a work still reading sees the end of the pipe and ends; the read end
    // only once no thread reads it any more.
    close(fds[1]);
    ASSERT_TRUE(AwaitWorkers()) << "a work thread did not end";
    close(fds[0]);
  }
  // Work that ends when the test writes a byte: the byte is its result.
  std::function<int()> Blocked() {
    return [fd = fds[0], running = std::make_shared<Running>(workers)] {
      unsigned char c = 0;
      return read(fd, &c, 1) == 1 ? c : -1;
    };
  }
  void Release(unsigned char c) { ASSERT_EQ(write(fds[1], &c, 1), 1); }
  // True once every work thread started has ended (on the real clock, within the driver's wait).
  bool AwaitWorkers() {
    std::unique_lock<std::mutex> hold(workers->lock);
    return workers->ended.wait_for(hold, std::chrono::milliseconds(forms::Headless::kAwaitMs),
                                   [this] { return workers->running == 0; });
  }
};

TEST_F(FormsBackground, CompletionRunsOnTheLoopOnceTheWorkEnds) {
  main.Show();
  button->On(Event::kClick, [this] {
    app.RunInBackground(Blocked(), [this](int result) { log.push_back("done " + std::to_string(result)); });
    log.push_back("click returned");
  });
  person::Click(*button);
  ui.Idle(2.5);  // the loop goes on: the timer ticks, input is taken
  EXPECT_TRUE(person::Type(*box, "10.0.0.1"));
  EXPECT_EQ(TakeLog(), (Log{"click returned", "tick@1000", "tick@2000"}));
  EXPECT_EQ(app.BackgroundPending(), 1);
  Release(7);
  ui.AwaitBackground();
  EXPECT_EQ(TakeLog(), Log{"done 7"});
  EXPECT_EQ(app.BackgroundPending(), 0);
  EXPECT_EQ(box->text(), "10.0.0.1");
}

// A modal form with nothing else scheduled waits for the work that ends it; a message box open
// when the work ends holds its completion until the box has been answered.
TEST_F(FormsBackground, ModalLoopWaitsForTheWorkAndBoxesHoldItsCompletion) {
  app.RunInBackground(Blocked(), [this](int result) {
    log.push_back("done " + std::to_string(result));
    dialog.Hide();
  });
  Release(3);
  app.AwaitFinished(forms::Headless::kAwaitMs);  // it has ended, and waits for a pass of the loop
  ui.ExpectBox("Card found.");
  app.MsgBox("Card found.");
  EXPECT_EQ(TakeLog(), Log{});
  dialog.Show(ShowMode::kModal);
  EXPECT_EQ(TakeLog(), Log{"done 3"});
  EXPECT_FALSE(dialog.visible());

  dialog.Find("blink")->SetEnabled(false);  // nothing but the work can end the loop now
  app.RunInBackground(Blocked(), [this](int result) {
    log.push_back("done " + std::to_string(result));
    dialog.Hide();
  });
  ui.At(0, [this] { Release(4); });  // released from inside the modal loop, which then waits
  dialog.Show(ShowMode::kModal);
  EXPECT_EQ(TakeLog(), Log{"done 4"});
}

// Completions still pending when the App goes are dropped: that of work which had ended but not
// reached a pass of the loop, and that of work which ends afterwards. Once every thread has ended,
// neither has run (on its thread or at the App's end), and a later App's loop does not run them.
TEST_F(FormsBackground, WorkEndingAfterTheAppIsGoneIsDropped) {
  std::atomic<int> ran{0};
  {
    forms::App gone("Gone");
    forms::Headless gone_ui(gone, [](const std::string& m) { ADD_FAILURE() << m; });
    gone.RunInBackground(Blocked(), [&ran](int) { ++ran; });
    Release(9);
    ASSERT_TRUE(gone.AwaitFinished(forms::Headless::kAwaitMs));
    gone.RunInBackground(Blocked(), [&ran](int) { ++ran; });
  }
  EXPECT_EQ(ran, 0);
  Release(1);
  ASSERT_TRUE(AwaitWorkers()) << "a work thread did not end";
  EXPECT_EQ(ran, 0);
  app.RunInBackground(Blocked(), [this](int result) { log.push_back("done " + std::to_string(result)); });
  Release(2);
  ui.AwaitBackground();
  EXPECT_EQ(TakeLog(), Log{"done 2"});
  EXPECT_EQ(ran, 0);
}

}  // namespace
