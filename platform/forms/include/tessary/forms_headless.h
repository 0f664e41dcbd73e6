// Headless host for tests: a virtual clock, scripted answers to message boxes and dialogs, a log
// of every box shown, captured print jobs, and person actions scheduled to happen inside loops.
//
//   forms::App app("Tessary");
//   forms::Headless ui(app, [](const std::string& m) { ADD_FAILURE() << m; });
//   ui.ExpectBox("Close Tessary?", forms::Answer::kCancel);
//   forms::person::Click(*form.CloseButton);
//
// A box or dialog that no scripted answer expects, or one whose text differs from the expected,
// is reported through the failure callback with its text; so is every answer never used (at
// destruction) and a loop that nothing scheduled can ever end.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tessary/forms.h"

namespace tessary::forms {

class Headless final : public Host, public Observer {
 public:
  using FailFn = std::function<void(const std::string&)>;
  // Becomes the app's host and observer; the clock starts at `start_ms`.
  Headless(App& app, FailFn fail, int64_t start_ms = 0);
  ~Headless() override;

  // Host.
  int64_t NowMs() override { return now_; }
  void Pump(int64_t wake_ms) override;
  Answer ShowBox(const Box& box) override;
  bool ShowFileDialog(FileRequest& request) override;
  bool ShowPrinterDialog() override;
  bool PrintDocument(const std::string& text) override;
  void Beep() override { ++beeps_; }

  // Observer: runs the actions waiting for a form to be shown, counts repaints asked for.
  void FormChanged(Form& form, Prop prop) override;
  void ControlChanged(Control& control, Prop prop) override;

  // Lets virtual time pass with the program idle: timers tick, scheduled actions run.
  void Idle(double seconds);
  // Lets virtual time pass inside a blocking call (a serial exchange): no loop runs meanwhile.
  void Busy(double seconds);
  // Waits on the real clock, without virtual time passing, until every background work has
  // finished, running each completion as a pass of the loop would. A work still running after
  // kAwaitMs is reported. Loops with nothing else to do wait so too.
  void AwaitBackground();
  static constexpr int kAwaitMs = 60 * 1000;

  // Scripted answers, used in the order given.
  void ExpectBox(std::string text, Answer answer = Answer::kOk);
  // An open or save dialog that picks `file`; "" cancels it.
  void ExpectFile(DialogKind kind, std::string file);
  void ExpectPrinter(bool choose);
  // Makes every later print job fail.
  void FailPrinting(bool on) { fail_printing_ = on; }
  size_t PendingAnswers() const { return answers_.size(); }

  // Person actions inside the running loop: after `seconds` of virtual time, or as soon as the
  // named form is next shown (then once).
  void At(double seconds, std::function<void()> action);
  void WhenShown(const std::string& form_name, std::function<void(Form&)> action);

  // Logs.
  const std::vector<Box>& boxes() const { return boxes_; }
  std::vector<std::string> BoxTexts() const;
  const std::vector<FileRequest>& file_dialogs() const { return file_dialogs_; }
  const std::vector<std::string>& documents() const { return documents_; }
  int beeps() const { return beeps_; }
  // Refresh calls of forms and controls (nothing is painted headless).
  int refreshes() const { return refreshes_; }

  // A loop (other than Idle) that runs this much virtual time, counted from the last scheduled
  // action or the end of the last Idle or Busy, with no action scheduled is stuck:
  // it is reported, and its modal form hidden (or, outside modal loops, every form unloaded).
  static constexpr int64_t kStuckMs = 3600 * 1000;

 private:
  struct Scripted {
    enum Type { kBox, kFile, kPrinter } type;
    std::string text;  // box text or file name
    Answer answer = Answer::kOk;
    DialogKind kind = DialogKind::kOpen;
    bool choose = true;
  };
  struct Timed {
    int64_t at;
    uint64_t seq;
    std::function<void()> action;
  };
  std::string Describe(const Scripted& s) const;
  bool RunDue();
  // Blocks until some background work finished; false when none did in kAwaitMs.
  bool AwaitOne();
  void Stuck(const std::string& why);

  App& app_;
  FailFn fail_;
  int64_t now_;
  uint64_t seq_ = 0;
  int64_t last_action_ms_;
  std::deque<Scripted> answers_;
  std::vector<Timed> timed_;
  std::vector<std::pair<std::string, std::function<void(Form&)>>> on_show_;
  std::vector<Box> boxes_;
  std::vector<FileRequest> file_dialogs_;
  std::vector<std::string> documents_;
  bool fail_printing_ = false;
  bool idling_ = false;
  int beeps_ = 0;
  int refreshes_ = 0;
};

}  // namespace tessary::forms
