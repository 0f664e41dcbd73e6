// Blocking calls of the Qt view: a call that can wait for a card or a server runs on the view's one
// worker thread while the window's thread keeps Qt's loop going, so the windows are drawn, moved and
// resized, the desktop's alive check and screen readers get their answers, and the busy pointer
// shows. Nothing of that loop reaches the model: person input is dropped (not kept for later), the
// close box does nothing, and a size, state or focus the desktop changed meanwhile is told to the
// model at the loop's next pass. Model timers and background completions are the App's, and the App
// is not returned to until the call has ended.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <utility>

#include "view_impl.h"

namespace tessary::forms {

namespace {

// A call that ends within this time is waited for without running Qt's loop or showing the busy
// pointer (record reads: thousands per page).
constexpr int64_t kQuickUs = 5000;
// Both sides first spin this long (given a second processor) for the other's next step before they
// sleep: a call that returns at once then costs no sleep and wake-up of a thread.
constexpr int64_t kSpinUs = 50;

// True once `ready` holds within `us` microseconds, spinning.
template <class F>
bool Spin(F ready, int64_t us) {
  static const bool kSpins = std::thread::hardware_concurrency() > 1;
  if (!kSpins) return ready();
  auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

// Eats person input for the time of a blocking call, application-wide: it is dropped, not deferred,
// so that nothing acts afterwards on a page or button it was not meant for.
class InputDropper : public QObject {
 public:
  // A button held down when the call began may be let go during it: its release still reaches the
  // widget (it pairs the press Qt has seen), and whatever the widget then signals stops at the view.
  explicit InputDropper(Qt::MouseButtons held) : held_(held) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonRelease:
        return !(static_cast<QMouseEvent*>(event)->button() & held_);
      case QEvent::MouseMove:
        return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;  // drags; hovering shows
      case QEvent::Close:
        event->ignore();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
      case QEvent::NativeGesture:
      case QEvent::Gesture:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::InputMethod:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  Qt::MouseButtons held_;
};

}  // namespace

BlockingWorker::~BlockingWorker() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  work_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void BlockingWorker::Start(const std::function<void()>& call) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    call_ = &call;
    called_ = true;
    finished_ = false;
    error_ = nullptr;
    dispatcher_ = nullptr;
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  else work_.notify_one();
}

void BlockingWorker::Loop() {
  id_ = std::this_thread::get_id();
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    if (call_ == nullptr && !stop_) {
      hold.unlock();
      Spin([this] { return called_.load(std::memory_order_acquire); }, kSpinUs);
      hold.lock();
    }
    work_.wait(hold, [this] { return call_ != nullptr || stop_; });
    if (call_ == nullptr) return;
    const std::function<void()>* call = call_;
    call_ = nullptr;
    called_ = false;
    hold.unlock();
    std::exception_ptr error;
    try {
      (*call)();
    } catch (...) {
      error = std::current_exception();
    }
    hold.lock();
    error_ = error;
    finished_ = true;
    end_.notify_one();
    if (dispatcher_) dispatcher_->wakeUp();  // thread-safe: ends the window thread's wait for events
  }
}

bool BlockingWorker::Await(int64_t us) {
  if (Spin([this] { return finished_.load(std::memory_order_acquire); }, std::min(us, kSpinUs))) return true;
  std::unique_lock<std::mutex> hold(lock_);
  return end_.wait_for(hold, std::chrono::microseconds(us), [this] { return finished_.load(); });
}

bool BlockingWorker::Finished() {
  std::lock_guard<std::mutex> hold(lock_);
  return finished_;
}

void BlockingWorker::WakeAtEnd(QAbstractEventDispatcher* dispatcher) {
  std::lock_guard<std::mutex> hold(lock_);
  dispatcher_ = dispatcher;
}

std::exception_ptr BlockingWorker::TakeError() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(error_, nullptr);
}

void QtView::RunBlocking(const std::function<void()>& call) {
  Impl& d = *impl_;
  QCoreApplication* core = QCoreApplication::instance();
  // On the worker itself, inside another blocking call, or away from the window's thread: here.
  if (d.blocking || !core || QThread::currentThread() != core->thread() || d.worker.OnThread()) {
    call();
    return;
  }
  d.blocking = true;
  struct Done {
    Impl& d;
    ~Done() {
      d.blocking = false;
      d.PostHeld();
    }
  } done{d};
  d.worker.Start(call);
  if (!d.worker.Await(kQuickUs)) {
    // A call that waits: Qt's loop runs, without input, under the busy pointer, until it ends.
    InputDropper dropper(QGuiApplication::mouseButtons());
    core->installEventFilter(&dropper);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    d.worker.WakeAtEnd(QAbstractEventDispatcher::instance());
    std::exception_ptr loop_error;
    try {
      QGuiApplication::sync();  // the pointer reaches the screen now, not at the loop's next pass
      while (!d.worker.Finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      // Input the window system delivered before the call ended is the call's too: dropped here,
      // while the filter is still in place, not handed over at the loop's next pass.
      QGuiApplication::sync();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    } catch (...) {
      loop_error = std::current_exception();  // of the view's own handling: the call still ends first
      while (!d.worker.Await(INT32_MAX)) {
      }
    }
    QApplication::restoreOverrideCursor();
    core->removeEventFilter(&dropper);
    if (loop_error) std::rethrow_exception(loop_error);
  }
  if (std::exception_ptr error = d.worker.TakeError()) std::rethrow_exception(error);
}

void QtView::Impl::HoldWindow(Form& form) {
  auto it = windows.find(&form);
  if (it == windows.end() || !it->second) return;
  for (const auto& [f, w] : held_windows)
    if (f == &form && w == it->second) return;
  held_windows.emplace_back(&form, it->second);
}

void QtView::Impl::PostHeld() {
  if (report_posted || (held_windows.empty() && !held_focus && !undo_focus)) return;
  report_posted = true;
  QMetaObject::invokeMethod(this, [this] { ReportHeld(); }, Qt::QueuedConnection);
}

void QtView::Impl::ReportHeld() {
  report_posted = false;
  if (blocking) return;  // another call waits: its end posts the report again
  auto held = std::move(held_windows);
  held_windows.clear();
  bool focus = std::exchange(held_focus, false);
  if (std::exchange(undo_focus, false) && !focus)
    for (auto& [form, win] : windows)
      if (win && form->loaded()) ShowFocus(*form);
  for (auto& [form, win] : held) {
    // Still the window that changed: the form may have been unloaded, or loaded again, since.
    auto it = windows.find(form);
    if (it == windows.end() || !win || it->second != win) continue;
    static_cast<FormWindow*>(win.data())->Report();
  }
  if (!focus) return;
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    auto owner = owners.find(w);
    if (owner == owners.end()) continue;
    Control* c = owner->second;
    if (HoldsQtFocus(*c) && c->form().loaded() && c->form().focused() != c) FocusFromQt(*c);
    return;
  }
}

}  // namespace tessary::forms
