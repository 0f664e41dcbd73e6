// Headless host: virtual time, scripted answers and scheduled person actions.
#include "tessary/forms_headless.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace tessary::forms {

namespace {

// Names a dialog kind for failure messages and for Describe; any value outside the three cases
// reads as plain "dialog".
const char* KindText(DialogKind kind) {
  switch (kind) {
    case DialogKind::kOpen: return "open dialog";
    case DialogKind::kSave: return "save dialog";
    case DialogKind::kPrinter: return "printer dialog";
  }
  return "dialog";
}

// Tells whether a box's button set contains the scripted answer. A Yes/No/Cancel box accepts every
// answer except Ok, so a kYes answer on an Ok/Cancel box is refused while kCancel on Yes/No/Cancel
// is accepted.
bool Offers(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::kOk: return answer == Answer::kOk;
    case Buttons::kOkCancel: return answer == Answer::kOk || answer == Answer::kCancel;
    case Buttons::kYesNo: return answer == Answer::kYes || answer == Answer::kNo;
    case Buttons::kYesNoCancel: return answer != Answer::kOk;
  }
  return false;
}

// What closing the box without a choice gives.
Answer Dismissed(Buttons buttons) {
  // An Ok box gives Ok and a Yes/No box gives No; Ok/Cancel, Yes/No/Cancel and any other set give
  // Cancel.
  switch (buttons) {
    case Buttons::kOk: return Answer::kOk;
    case Buttons::kYesNo: return Answer::kNo;
    default: return Answer::kCancel;
  }
}

// Rounds up to whole milliseconds: 0.0011 s gives 1.1 and then 2 ms. A negative time stays
// negative here, so callers clamp it at zero.
int64_t Ms(double seconds) { return static_cast<int64_t>(std::ceil(seconds * 1000.0)); }

}  // namespace

// Both clocks start at start_ms, so the stuck check in Pump measures from creation until the first
// action runs.
Headless::Headless(App& app, FailFn fail, int64_t start_ms)
    : app_(app), fail_(std::move(fail)), now_(start_ms), last_action_ms_(start_ms) {
  app_.SetHost(this);
  app_.AddObserver(this);
}

Headless::~Headless() {
  // Every scripted answer still queued when the host goes away is reported once through fail_.
  for (const Scripted& s : answers_) fail_("scripted answer never used: " + Describe(s));
  app_.RemoveObserver(this);
  // Clears the host only if it is still this one, so a host installed later is left in place.
  if (app_.host() == this) app_.SetHost(nullptr);
}

std::string Headless::Describe(const Scripted& s) const {
  switch (s.type) {
    case Scripted::kBox: return "message box \"" + s.text + "\" answered " + AnswerName(s.answer);
    case Scripted::kFile:
      // An empty file name scripts a cancelled dialog; ShowFileDialog reads it the same way.
      return std::string(KindText(s.kind)) + (s.text.empty() ? " cancelled" : " choosing \"" + s.text + "\"");
    case Scripted::kPrinter: return std::string("printer dialog ") + (s.choose ? "chosen" : "cancelled");
  }
  return "?";
}

void Headless::ExpectBox(std::string text, Answer answer) {
  // Scripted answers are consumed strictly from the front, so the expectations must be queued in
  // the order the program will show its dialogs.
  answers_.push_back({Scripted::kBox, std::move(text), answer});
}

void Headless::ExpectFile(DialogKind kind, std::string file) {
  // The brace form fills only type and text; the dialog kind is set afterwards so ShowFileDialog
  // can match it against the request.
  Scripted s{Scripted::kFile, std::move(file)};
  s.kind = kind;
  answers_.push_back(std::move(s));
}

void Headless::ExpectPrinter(bool choose) {
  Scripted s{Scripted::kPrinter, ""};
  s.kind = DialogKind::kPrinter;
  s.choose = choose;
  answers_.push_back(std::move(s));
}

void Headless::At(double seconds, std::function<void()> action) {
  // The delay counts from the current virtual time and a negative one means now. seq_ breaks ties,
  // so two actions due in the same millisecond run in the order they were scheduled.
  timed_.push_back({now_ + std::max<int64_t>(Ms(seconds), 0), seq_++, std::move(action)});
}

void Headless::WhenShown(const std::string& form_name, std::function<void(Form&)> action) {
  // Each registration fires once, on the first show of a form with that name; a second
  // registration for the same name serves the next show.
  on_show_.emplace_back(form_name, std::move(action));
}

void Headless::ControlChanged(Control&, Prop prop) {
  if (prop == Prop::kRefresh) ++refreshes_;
}

void Headless::FormChanged(Form& form, Prop prop) {
  if (prop == Prop::kRefresh) ++refreshes_;
  // Only a kShown change on a form that is now visible triggers the actions waiting for it.
  if (prop != Prop::kShown || !form.visible()) return;
  for (auto it = on_show_.begin(); it != on_show_.end(); ++it)
    if (it->first == form.name()) {
      auto action = std::move(it->second);
      // Erasing leaves the iterator invalid, which is why the loop returns right after queueing.
      on_show_.erase(it);
      // Runs from the loop, so a modal form's action runs inside its own loop.
      Form* target = &form;
      // Queued at the current time, so the next RunDue runs it ahead of any later timed action.
      timed_.push_back({now_, seq_++, [target, action] { action(*target); }});
      return;
    }
}

// Rescans for the earliest (time, sequence) entry on each pass because a running action may add
// new entries, including ones due now; returns whether at least one ran.
bool Headless::RunDue() {
  bool ran = false;
  for (;;) {
    auto due = std::min_element(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) {
      return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    if (due == timed_.end() || due->at > now_) return ran;
    // The action is moved out and erased before it runs; pushes made by the action would otherwise
    // invalidate the iterator.
    auto action = std::move(due->action);
    timed_.erase(due);
    // Marks the last activity, which the stuck check in Pump measures from.
    last_action_ms_ = now_;
    App::Scope scope(app_);
    action();
    ran = true;
  }
}

// After reporting, hides the topmost modal form, or unloads every loaded form when none is modal,
// so the event loop waiting on them returns.
void Headless::Stuck(const std::string& why) {
  fail_(why);
  // Ends the loop that cannot end by itself.
  if (Form* top = app_.ModalTop()) top->Hide();
  else
    for (Form* f : app_.LoadedForms()) f->Unload();
}

// Runs anything already due and stops there. Otherwise it moves virtual time to the earlier of the
// caller's wake time and the next timed action. When that jump is impossible or too long, it waits
// for background work first and then declares the loop stuck.
void Headless::Pump(int64_t wake_ms) {
  if (RunDue()) return;
  // INT64_MAX stands for "nothing scheduled" in both next and target.
  int64_t next = INT64_MAX;
  for (const Timed& t : timed_) next = std::min(next, t.at);
  int64_t target = std::min(wake_ms, next);
  Form* top = app_.ModalTop();
  // Nothing else can happen before background work finishes: its completion is the next event.
  bool nothing_due = target == INT64_MAX || (!idling_ && next == INT64_MAX && target - last_action_ms_ > kStuckMs);
  if (nothing_due && app_.BackgroundPending() > 0) {
    // A completed job counts as activity, which restarts the stuck window.
    if (AwaitOne()) last_action_ms_ = now_;
    else Stuck(top ? "modal form \"" + top->name() + "\" waits for background work that does not end"
                   : std::string("the loop waits for background work that does not end"));
    return;
  }
  // Neither a wake time nor a timed action exists, so the loop could never return by itself.
  if (target == INT64_MAX) {
    Stuck(top ? "modal form \"" + top->name() + "\" waits with nothing scheduled to close it"
              : std::string("the idle loop waits with no form able to end it"));
    return;
  }
  // Idle deliberately lets long spans pass, so this check is skipped while idling_ is set.
  if (!idling_ && next == INT64_MAX && target - last_action_ms_ > kStuckMs) {
    Stuck(top ? "modal form \"" + top->name() + "\" still open after an hour of virtual time"
              : std::string("the event loop ran an hour of virtual time with nothing scheduled"));
    return;
  }
  // The max keeps virtual time from ever running backwards when the wake time is already past.
  now_ = std::max(now_, target);
  RunDue();
}

// The predicate never ends the loop, so it runs until the deadline. idling_ is saved and restored
// so that nested Idle calls keep the outer setting.
void Headless::Idle(double seconds) {
  int64_t deadline = now_ + std::max<int64_t>(Ms(seconds), 0);
  bool outer = idling_;
  idling_ = true;
  app_.RunUntil([] { return false; }, deadline);
  idling_ = outer;
  // The idled span counts as activity, so the stuck window starts from the end of the idle.
  last_action_ms_ = std::max(last_action_ms_, now_);  // time the test chose to let pass
}

bool Headless::AwaitOne() { return app_.AwaitFinished(kAwaitMs); }

// Each completion is handed to RunFinished before the count is checked again. On the first wait
// that times out, one failure is reported and the function returns with work still pending.
void Headless::AwaitBackground() {
  while (app_.BackgroundPending() > 0) {
    if (!AwaitOne()) {
      // Integer division, so the message shows whole seconds.
      fail_("background work still running after " + std::to_string(kAwaitMs / 1000) + " s");
      return;
    }
    app_.RunFinished();
  }
}

void Headless::Busy(double seconds) {
  // Moves the clock without running any timed action; those that fell due run at the next pump.
  now_ += std::max<int64_t>(Ms(seconds), 0);
  last_action_ms_ = std::max(last_action_ms_, now_);
}

Answer Headless::ShowBox(const Box& box) {
  // Every box is recorded, expected or not, so BoxTexts lists all of them.
  boxes_.push_back(box);
  if (answers_.empty() || answers_.front().type != Scripted::kBox) {
    fail_("unexpected message box: \"" + box.text + "\"" +
          (answers_.empty() ? "" : " (expected " + Describe(answers_.front()) + ")"));
    // An unexpected box gets the answer that closing it would give, and the program carries on.
    return Dismissed(box.buttons);
  }
  Scripted s = answers_.front();
  answers_.pop_front();
  // A text mismatch is reported but the scripted answer is still used, provided the box offers it.
  if (s.text != box.text) fail_("message box \"" + box.text + "\" where \"" + s.text + "\" was expected");
  if (!Offers(box.buttons, s.answer)) {
    fail_(std::string("answer ") + AnswerName(s.answer) + " is not a button of \"" + box.text + "\"");
    // Example: kYes scripted for an Ok/Cancel box is reported and the program receives Cancel.
    return Dismissed(box.buttons);
  }
  return s.answer;
}

bool Headless::ShowFileDialog(FileRequest& request) {
  file_dialogs_.push_back(request);
  // The front entry must be a file answer for the same dialog kind; a save answer does not satisfy
  // an open dialog.
  if (answers_.empty() || answers_.front().type != Scripted::kFile || answers_.front().kind != request.kind) {
    fail_(std::string("unexpected ") + KindText(request.kind) + ": \"" + request.title + "\"" +
          (answers_.empty() ? "" : " (expected " + Describe(answers_.front()) + ")"));
    return false;
  }
  Scripted s = answers_.front();
  answers_.pop_front();
  // A cancelled dialog leaves request.file as it was.
  if (s.text.empty()) return false;
  request.file = s.text;
  return true;
}

bool Headless::ShowPrinterDialog() {
  // Unlike boxes and file dialogs, printer dialogs are not recorded.
  if (answers_.empty() || answers_.front().type != Scripted::kPrinter) {
    fail_("unexpected printer dialog" +
          (answers_.empty() ? std::string() : " (expected " + Describe(answers_.front()) + ")"));
    return false;
  }
  bool choose = answers_.front().choose;
  answers_.pop_front();
  return choose;
}

bool Headless::PrintDocument(const std::string& text) {
  // With fail_printing_ set, printing fails and nothing is added to documents_.
  if (fail_printing_) return false;
  documents_.push_back(text);
  return true;
}

std::vector<std::string> Headless::BoxTexts() const {
  std::vector<std::string> texts;
  // Texts are in the order the boxes were shown, including unexpected ones.
  for (const Box& b : boxes_) texts.push_back(b.text);
  return texts;
}

}  // namespace tessary::forms
