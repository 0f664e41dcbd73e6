// The application object: the loop, timers, message boxes, dialogs and the printer.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tessary/forms.h"

namespace tessary::forms {

namespace {

// Turns a missing host into a logic_error, so each host-dependent call (boxes, beeps, pumping,
// printing, dialogs) fails with an exception instead of using a null pointer.
Host& Need(Host* host) {
  if (!host) throw std::logic_error("forms: no host set");
  return *host;
}

}  // namespace

// Each entry is picked by the enum's integer value, so the table must follow the order of Kind's
// enumerators.
const char* KindName(Kind kind) {
  static const char* const kNames[] = {"Frame",    "Label",      "TextBox",     "CheckBox",
                                       "OptionButton", "ComboBox", "ListBox",   "CommandButton",
                                       "PictureBox",   "Image",    "ProgressBar", "TabStrip",
                                       "Timer",        "Animation", "Audio",     "CommonDialog"};
  return kNames[static_cast<int>(kind)];
}

// Maps the four answers to their button labels; any other value gives "?".
const char* AnswerName(Answer answer) {
  switch (answer) {
    case Answer::kOk: return "OK";
    case Answer::kCancel: return "Cancel";
    case Answer::kYes: return "Yes";
    case Answer::kNo: return "No";
  }
  return "?";
}

// Where background threads leave their results: the host to wake is only used under the lock,
// and is cleared when the App goes, so a late result touches nothing of it.
struct App::Inbox {
  std::mutex lock;
  std::condition_variable arrived;
  Host* host = nullptr;
  // Pairs of job id and result, appended by worker threads and drained by RunFinished in one swap.
  std::vector<std::pair<uint64_t, int>> finished;
};

// The inbox is shared so that detached workers, which hold their own shared_ptr to it, keep it
// alive after the App is gone.
App::App(std::string title) : title_(std::move(title)), inbox_(std::make_shared<Inbox>()) {}

App::~App() {
  std::lock_guard<std::mutex> hold(inbox_->lock);
  inbox_->host = nullptr;
}

// Both copies are set: host_ for the loop thread, and inbox_->host under the lock for worker
// threads.
void App::SetHost(Host* host) {
  host_ = host;
  std::lock_guard<std::mutex> hold(inbox_->lock);
  inbox_->host = host;
}

// Records done in pending_ on the calling thread under a fresh id, then runs work on a detached
// thread. The result waits in the inbox until RunFinished runs done on the loop thread; for
// example, the third call gets job 3 and its result later arrives as the pair (3, result).
void App::RunInBackground(std::function<int()> work, std::function<void(int)> done) {
  uint64_t job = ++next_job_;
  pending_.emplace_back(job, std::move(done));
  std::thread([inbox = inbox_, job, work = std::move(work)] {
    int result = work();
    std::lock_guard<std::mutex> hold(inbox->lock);
    inbox->finished.emplace_back(job, result);
    inbox->arrived.notify_all();
    // Wake lets a Pump that is waiting return early, so the loop picks up the result.
    if (inbox->host) inbox->host->Wake();
  }).detach();
}

// Without a host the call runs inline; otherwise the host decides how to run it.
void App::BlockingCall(const std::function<void()>& call) {
  if (host_ == nullptr) {
    call();
    return;
  }
  host_->RunBlocking(call);
}

// Swaps the queue out under the lock so callbacks run without holding it and may start further
// jobs. Returns true if anything was drained, even a result whose job had no pending entry.
bool App::RunFinished() {
  std::vector<std::pair<uint64_t, int>> finished;
  {
    std::lock_guard<std::mutex> hold(inbox_->lock);
    finished.swap(inbox_->finished);
  }
  for (const auto& [finished_job, result] : finished) {
    // A copy to capture: older compilers refuse to capture a structured binding.
    const uint64_t job = finished_job;
    auto it = std::find_if(pending_.begin(), pending_.end(), [job](const auto& p) { return p.first == job; });
    // A result whose id is no longer pending is dropped.
    if (it == pending_.end()) continue;
    // The entry is erased before done runs, so a callback that starts new jobs or re-enters
    // RunFinished sees a consistent pending_ list.
    auto done = std::move(it->second);
    pending_.erase(it);
    // The callback runs inside a Scope, as event handlers do.
    Scope scope(*this);
    if (done) done(result);
  }
  return !finished.empty();
}

// Waits up to ms for a result to be queued and returns false on timeout; it does not run
// callbacks.
bool App::AwaitFinished(int ms) {
  std::unique_lock<std::mutex> hold(inbox_->lock);
  return inbox_->arrived.wait_for(hold, std::chrono::milliseconds(ms), [this] { return !inbox_->finished.empty(); });
}

// Duplicates are not checked; RemoveObserver removes every copy of the pointer.
void App::AddObserver(Observer* observer) { observers_.push_back(observer); }

void App::RemoveObserver(Observer* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Uses the host's clock when there is one, so the loop and timers agree; otherwise steady_clock
// milliseconds.
int64_t App::NowMs() const {
  if (host_) return host_->NowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A null title falls back to the App's own title.
Answer App::MsgBox(const std::string& text, Buttons buttons, Icon icon, const char* title) {
  Box box{text, title ? title : title_, buttons, icon};
  Scope scope(*this);
  return Need(host_).ShowBox(box);
}

void App::Beep() { Need(host_).Beep(); }

void App::NotifyForm(Form& form, Prop prop) {
  // Iterates a copy so an observer may add or remove observers during its callback.
  auto observers = observers_;
  for (Observer* o : observers) o->FormChanged(form, prop);
}

void App::NotifyControl(Control& control, Prop prop) {
  if (!control.form().loaded()) return;  // views learn of a form's controls when it loads
  auto observers = observers_;
  for (Observer* o : observers) o->ControlChanged(control, prop);
}

std::vector<Form*> App::LoadedForms() const { return loaded_; }

// Earliest due time among running timers on loaded forms, skipping those whose handler is running;
// INT64_MAX when there is none, so the loop waits on its deadline alone.
int64_t App::NextTimerDue() const {
  int64_t next = INT64_MAX;
  for (Form* form : loaded_)
    for (Control* c : form->controls())
      if (c->kind() == Kind::kTimer) {
        auto* t = static_cast<Timer*>(c);
        if (t->IsRunning() && !t->ticking_) next = std::min(next, t->due_ms());
      }
  return next;
}

void App::FireDueTimers() {
  Scope scope(*this);  // keeps unloaded generations alive while the list below is walked
  int64_t now = NowMs();
  // Due timers are collected first, because handlers may add, remove or unload controls while they
  // run.
  std::vector<std::pair<Timer*, Form*>> due;
  for (Form* form : loaded_)
    for (Control* c : form->controls())
      if (c->kind() == Kind::kTimer) {
        auto* t = static_cast<Timer*>(c);
        if (t->IsRunning() && !t->ticking_ && t->due_ms() <= now) due.emplace_back(t, form);
      }
  for (auto [t, form] : due) {
    // An earlier handler may have stopped this timer or unloaded its form.
    if (!form->loaded() || form->Find(t->name(), t->index()) != t) continue;
    if (!t->IsRunning() || t->ticking_ || t->due_ms() > now) continue;
    // Rescheduled from the current time before the handler runs: fired when NowMs() reads 1005
    // with interval 100, it is next due at 1105 however long the handler takes, so no catch-up
    // ticks build up.
    t->due_ms_ = NowMs() + t->interval();
    // ticking_ keeps a handler that pumps events, through DoEvents or Wait, from firing the same
    // timer again inside itself.
    t->ticking_ = true;
    t->Raise(Event::kTimer);
    t->ticking_ = false;
  }
}

// Each pass fires timers and finished jobs before testing done, then pumps until the sooner of the
// deadline and the next timer.
void App::RunUntil(const std::function<bool()>& done, int64_t deadline_ms) {
  Host& host = Need(host_);
  for (;;) {
    FireDueTimers();
    RunFinished();
    if (done()) return;
    if (NowMs() >= deadline_ms) return;
    host.Pump(std::min(deadline_ms, NextTimerDue()));
  }
}

void App::Wait(double seconds) {
  // The negated test also rejects NaN.
  if (!(seconds > 0)) return;
  // Rounds up to whole milliseconds: 0.0014 seconds waits 2 ms. The wait also ends early once no
  // form is loaded.
  int64_t deadline = NowMs() + static_cast<int64_t>(std::ceil(seconds * 1000.0));
  RunUntil([this] { return !AnyFormLoaded(); }, deadline);
}

void App::DoEvents() {
  // Pumps with the current time as deadline, then runs timers and results that became due.
  Need(host_).Pump(NowMs());
  FireDueTimers();
  RunFinished();
}

void App::Run() {
  RunUntil([this] { return !AnyFormLoaded(); }, INT64_MAX);
}

// Each Print adds one line to the buffered document.
void Printer::Print(const std::string& text) {
  doc_ += text;
  doc_ += '\n';
}

// The buffer is emptied before printing, so a failed print still discards it.
bool Printer::EndDoc() {
  std::string doc;
  doc.swap(doc_);
  return Need(app_.host()).PrintDocument(doc);
}

// Splits on '|' and pairs consecutive parts as (description, pattern): "Text|*.txt|All|*" gives
// two pairs, an empty filter gives none, and an unpaired last part is dropped.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= filter.size() && !filter.empty()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) {
      parts.push_back(filter.substr(start));
      break;
    }
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

// Copies the properties into a request, lets the host's dialog edit it, and copies the file and
// filter index back only when it is accepted. On cancel the properties stay unchanged and the
// result is kCancelErrorNumber if cancel_error is set, otherwise 0.
int CommonDialog::ShowFile(DialogKind kind) {
  Host::FileRequest request;
  request.kind = kind;
  request.title = dialog_title;
  request.file = file_name;
  request.default_ext = default_ext;
  request.filters = ParseFilter(filter);
  request.filter_index = filter_index;
  request.flags = flags;
  App::Scope scope(form().app());
  if (!Need(form().app().host()).ShowFileDialog(request)) return cancel_error ? kCancelErrorNumber : 0;
  file_name = request.file;
  filter_index = request.filter_index;
  // Appends default_ext when the last path component has no dot: "/tmp/notes" with "txt" becomes
  // "/tmp/notes.txt", while "/tmp/a.b" and a path ending in '/' are left alone.
  if (!default_ext.empty()) {
    size_t slash = file_name.rfind('/');
    std::string base = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
    if (!base.empty() && base.find('.') == std::string::npos) file_name += "." + default_ext;
  }
  return 0;
}

int CommonDialog::ShowPrinter() {
  App::Scope scope(form().app());
  if (!Need(form().app().host()).ShowPrinterDialog()) return cancel_error ? kCancelErrorNumber : 0;
  return 0;
}

}  // namespace tessary::forms
