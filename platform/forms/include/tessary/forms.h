// Forms layer: a headless model of forms, controls and their events on which the wizard is written.
// A view (the Qt one, or the headless driver of the tests) shows the model and feeds a person's
// actions into it through the calls in `person` below; the model never knows which view it has.
//
// Event rules, decided once here:
//
// Values set from code
//  - Values set inside Form::Build() are the form's design values and raise no Click or Change (a
//    form built from tables runs no handler at load); the rules below hold once Build has returned,
//    in the Load handler as everywhere else.
//  - CheckBox::SetValue raises Click when the value changes.
//  - OptionButton::SetValue(true) clears the other options of its container (no events for them) and
//    raises Click on this one when it was not already set; SetValue(false) raises nothing.
//  - TextBox::SetText raises Change when the text changes. MaxLength limits typing only.
//  - ComboBox::SetText raises nothing (ListIndex follows the first item with that exact text, or -1);
//    ComboBox::SetListIndex raises Click when the index changes.
//  - ListBox::SetSelected raises Click when the item's selection changes, as a person's selection
//    does (the wizard fills its selection lists from records and relies on it).
//  - TabStrip::SetSelected raises Click when the chosen tab changes.
//  - Setting a value never moves the focus.
// Focus
//  - A form has at most one focused control. Only focusable kinds (text, check and option buttons,
//    combo and list boxes, command buttons, tab strips) that are effectively enabled and visible take
//    it. A move raises LostFocus on the old control, then GotFocus on the new one. If the LostFocus
//    handler moves the focus itself, the original target gets neither GotFocus nor LostFocus.
//  - A person's click on a focusable control moves the focus first, then raises Click, and only while
//    the control is still effectively enabled and visible after the focus events.
//  - Hiding or disabling the focused control (or one of its containers) moves the focus to the next
//    focusable control in tab order, or to none.
//  - Showing a form without a focused control focuses its first focusable control in tab order.
//  - Each form keeps its own focused control; moving between windows raises no focus events, and
//    neither does a message box, dialog or other window taking the activation: LostFocus and
//    GotFocus are raised only for moves inside a form.
// Enablement: a control is effectively enabled when it and every container up to the form are
//  enabled. A person's action reaches a control only when it is effectively enabled and visible, its
//  form is loaded, visible and enabled, and no other modal form is shown above it.
// Keys (person::PressKey): the form sees KeyDown first (its handler may set the key code to 0 to
//  consume it). Then Tab / Shift+Tab move the focus; Alt+letter goes to the control whose caption
//  holds "&letter" (a label passes it to the next control in tab order); other keys with a character
//  go to the focused control's KeyPress (its handler may change the character or set it to 0); then
//  Enter clicks the focused command button, else the form's Default button; Escape clicks the Cancel
//  button (neither moves the focus); Backspace and printable characters edit a focused text or
//  editable combo box (Change). person::Type sends characters to KeyPress and the box only.
// Loop and time
//  - Timers tick only while the event loop runs: the idle loop (App::Run), modal loops and
//    App::Wait. A tick is raised once when the interval has passed (no catch-up of missed ticks);
//    a timer does not tick again while its own handler runs.
//  - App::Wait(seconds) processes events until the monotonic clock has advanced by that time, so it
//    ends across midnight; it blocks in the host between events instead of spinning. A time of 0 or
//    less returns at once. It also returns once no form is loaded.
//  - Form::Show(kModal) runs a nested loop until the form is hidden or unloaded; while it runs, no
//    other form takes a person's input.
//  - Message boxes and common dialogs are answered outside the model's loop: no timer ticks while
//    one is open.
//  - App::RunInBackground runs blocking work (a process to wait for) on a thread of its own; its
//    completion runs on the loop's thread at a later pass of the loop (idle, modal, Wait,
//    DoEvents), like a timer's tick: never inside the call that started it, nor while a message
//    box is open. A completion still pending when the App goes is dropped.
//  - A completion belongs to the job and the window that started it, not to whatever window is
//    open when it arrives: the starter captures the form's generation() (a new number at every
//    Load) and the completion acts only while StillLoaded(generation) holds. A window closed, or
//    closed and opened again, in the meantime is a different window: the completion leaves it be.
//  - App::Blocking runs a call that can wait (a card, a server) to its end: no timer ticks, no
//    completion or handler runs during it, and a person's input made meanwhile is dropped. A view
//    keeps its windows drawn and answering meanwhile (the Qt view runs the call on a thread of its own).
//  - Unload inside a handler is safe: the form stops taking events at once, its controls stay alive
//    until the next Load (or the form's destruction) after every running handler has returned.
//  - The program ends when no form is loaded: App::Run returns.
//  - The window's close box (person::CloseWindow) first asks the form's QueryUnload handler; false
//    keeps the form loaded. Unload from code does not ask.
// Controls exist only while their form is loaded: Build() creates them at every Load, so a reloaded
// form starts again from its design values. Geometry is in pixels, relative to the container
// (Twips() converts the few sizes given in twips).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tessary::forms {

class App;
class Form;
class Control;

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// Twips to pixels, rounded to the nearest: 1440 twips an inch at 96 pixels an inch is 15 a pixel.
constexpr int Twips(int twips) {
  return static_cast<int>((static_cast<long long>(twips) + (twips < 0 ? -7 : 7)) / 15);
}

enum class Kind {
  kFrame, kLabel, kTextBox, kCheckBox, kOptionButton, kComboBox, kListBox, kCommandButton,
  kPictureBox, kImage, kProgressBar, kTabStrip, kTimer, kAnimation, kAudio, kCommonDialog
};
const char* KindName(Kind kind);
// Kinds that can hold the focus (when effectively enabled and visible).
bool FocusableKind(Kind kind);

// What changed, for views.
enum class Prop {
  kCaption, kText, kValue, kEnabled, kVisible, kGeometry, kToolTip, kItems, kSelection, kDefault,
  kFont, kPicture, kTabs, kPlayState, kFocus, kMousePointer, kWindowState, kShown, kActivated,
  kRefresh,  // paint now (Refresh)
  kOwner,    // Form::SetOwner
  kBorder    // Form::SetFixedBorder
};

enum class Event { kClick, kChange, kGotFocus, kLostFocus, kTimer };

// Key codes and shift bits as handlers see them.
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;
// Letters and digits are their upper-case character codes, other printable keys their character.
inline constexpr int kKeyBack = 8, kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27, kKeySpace = 32,
                     kKeyF1 = 112;

inline constexpr int kPointerDefault = 0, kPointerHourglass = 11;
enum class WindowState { kNormal, kMinimized, kMaximized };
enum class ShowMode { kModeless, kModal };

// Message boxes.
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class Icon { kNone, kExclamation, kInformation, kQuestion, kCritical };
enum class Answer { kOk, kCancel, kYes, kNo };
struct Box {
  std::string text, title;
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;
};
const char* AnswerName(Answer answer);

// Error number a common dialog reports for a cancel when CancelError is set.
inline constexpr int kCancelErrorNumber = 32755;
// Common dialog flags the hosts honour.
inline constexpr unsigned kFlagOverwritePrompt = 0x2, kFlagHideReadOnly = 0x4;
enum class DialogKind { kOpen, kSave, kPrinter };

// The view side of the model: its event loop, clock and the services a person answers.
class Host {
 public:
  virtual ~Host() = default;
  // Monotonic milliseconds.
  virtual int64_t NowMs() = 0;
  // Processes pending outside events (a person's input); may block until `wake_ms` on the host's
  // clock when nothing is pending (INT64_MAX: no timer is due).
  virtual void Pump(int64_t wake_ms) = 0;
  virtual Answer ShowBox(const Box& box) = 0;
  // Open or save dialog: true with `file` set when chosen, false when cancelled. `filters` hold
  // (description, pattern) pairs.
  struct FileRequest {
    DialogKind kind = DialogKind::kOpen;
    std::string title, file, default_ext;
    std::vector<std::pair<std::string, std::string>> filters;
    int filter_index = 1;
    unsigned flags = 0;
  };
  virtual bool ShowFileDialog(FileRequest& request) = 0;
  // Printer choice: false when cancelled or no printer is there.
  virtual bool ShowPrinterDialog() = 0;
  // Prints a finished document; false when printing failed.
  virtual bool PrintDocument(const std::string& text) = 0;
  virtual void Beep() {}
  // Makes a Pump that blocks return soon. Called from other threads (background work finished):
  // it must be thread-safe.
  virtual void Wake() {}
  // Runs `call`, a call that can wait (a card, a server), to its end before returning. A host with
  // windows keeps them drawn and answering meanwhile, but hands the model nothing (see App::Blocking).
  // The default runs it here.
  virtual void RunBlocking(const std::function<void()>& call) { call(); }
};

// Follows the model for a view. Calls come after the change.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void FormLoaded(Form&) {}
  virtual void FormUnloading(Form&) {}  // before Unload returns; controls still valid
  virtual void FormChanged(Form&, Prop) {}
  virtual void ControlChanged(Control&, Prop) {}
};

// Printer: text is collected until EndDoc hands it to the host.
class Printer {
 public:
  explicit Printer(App& app) : app_(app) {}
  // Adds the text and a line end to the document.
  void Print(const std::string& text);
  // Sends the document; false when printing failed. The document is finished either way.
  bool EndDoc();
  // Drops the document.
  void KillDoc() { doc_.clear(); }
  const std::string& document() const { return doc_; }

 private:
  App& app_;
  std::string doc_;
};

class App {
 public:
  explicit App(std::string title);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The host must be set before any form is shown and outlive its use.
  void SetHost(Host* host);
  Host* host() const { return host_; }
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  const std::string& title() const { return title_; }
  int64_t NowMs() const;
  // Modal message box; a null title gives the program's title.
  Answer MsgBox(const std::string& text, Buttons buttons = Buttons::kOk, Icon icon = Icon::kNone,
                const char* title = nullptr);
  void Beep();
  Printer& printer() { return printer_; }

  // The busy wait (see the loop rules above).
  void Wait(double seconds);
  // One pass of the loop: due timers and pending input, without blocking.
  void DoEvents();
  // The idle loop: runs until no form is loaded.
  void Run();
  // Runs the loop until `done` holds (checked after each pass); returns at `deadline_ms` at the
  // latest (INT64_MAX: none).
  void RunUntil(const std::function<bool()>& done, int64_t deadline_ms);

  std::vector<Form*> LoadedForms() const;
  bool AnyFormLoaded() const { return !loaded_.empty(); }
  // The modal form on top, or null.
  Form* ModalTop() const { return modal_.empty() ? nullptr : modal_.back(); }
  // Earliest due time of an enabled timer of a loaded form; INT64_MAX when none.
  int64_t NextTimerDue() const;
  // True while a handler runs (for views that must defer destruction themselves).
  bool InHandler() const { return depth_ > 0; }

  // Runs `call`, a call that can wait for a card or a server, to its end: no handler, timer tick,
  // background completion or input of the model runs meanwhile (input made during it is dropped).
  // An exception of the call reaches the caller. Blocking returns the call's result. `call` must not
  // touch forms or the view: a view may run it on a thread of its own (the Qt view does).
  void BlockingCall(const std::function<void()>& call);
  template <class F>
  auto Blocking(F&& call) -> decltype(call()) {
    if constexpr (std::is_void_v<decltype(call())>) {
      BlockingCall([&call] { call(); });
    } else {
      std::optional<decltype(call())> result;
      BlockingCall([&call, &result] { result.emplace(call()); });
      return std::move(*result);
    }
  }

  // Runs `work` on a thread of its own, then `done` with its result on the loop's thread (see the
  // loop rules above). `work` must not touch forms; `done` may.
  void RunInBackground(std::function<int()> work, std::function<void(int)> done);
  // Background work started whose completion has not run yet.
  int BackgroundPending() const { return static_cast<int>(pending_.size()); }
  // Runs the completions of finished background work; true when one ran. Loop passes call it.
  bool RunFinished();
  // Blocks (on the real clock, up to `ms`) until background work has finished and waits for its
  // completion; returns at once when some already has; false when none has. For hosts and tests
  // with nothing else to do.
  bool AwaitFinished(int ms);

  // Used by the model itself.
  void NotifyForm(Form& form, Prop prop);
  void NotifyControl(Control& control, Prop prop);
  struct Scope {  // marks a running handler
    explicit Scope(App& app) : app_(app) { ++app_.depth_; }
    ~Scope() { --app_.depth_; }
    App& app_;
  };

 private:
  friend class Form;
  void FireDueTimers();

  std::string title_;
  Host* host_ = nullptr;
  std::vector<Observer*> observers_;
  std::vector<Form*> forms_;  // every form that exists, loaded or not
  std::vector<Form*> loaded_;
  std::vector<Form*> modal_;
  Printer printer_{*this};
  int depth_ = 0;
  // Results of background work, shared with its threads (which may outlive the App).
  struct Inbox;
  std::shared_ptr<Inbox> inbox_;
  uint64_t next_job_ = 0;
  std::vector<std::pair<uint64_t, std::function<void(int)>>> pending_;
};

// Base of every control. Properties that a kind does not show are kept but ignored by views.
class Control {
 public:
  Control(Form& form, Kind kind, std::string name, int index, Control* container);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }  // element number in its array, -1 for a single control
  Form& form() const { return form_; }
  Control* container() const { return container_; }
  bool IsContainer() const { return kind_ == Kind::kFrame || kind_ == Kind::kPictureBox; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool visible() const { return visible_; }
  void SetVisible(bool on);
  bool EffectiveEnabled() const;
  bool EffectiveVisible() const;
  bool CanFocus() const;
  bool HasFocus() const;
  // Moves the focus here (focus events as for any move); false when the control cannot take it.
  bool SetFocus();

  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& tool_tip() const { return tool_tip_; }
  void SetToolTip(std::string text);
  int tab_index() const { return tab_index_; }
  // Moves the control to that place in the form's tab order (clamped to the last place); the
  // others keep their order, so the indexes stay 0 to n-1.
  void SetTabIndex(int tab_index);
  int help_context() const { return help_context_; }
  void SetHelpContext(int id) { help_context_ = id; }
  const Rect& geometry() const { return rect_; }
  void SetGeometry(Rect rect);
  bool bold() const { return bold_; }
  void SetBold(bool on);
  // Picture file of picture boxes and images ("" none).
  const std::string& picture() const { return picture_; }
  void SetPicture(std::string path);
  // Makes the view paint the control now (a headless host only counts it).
  void Refresh();

  // Handlers: a control's own, else its array's (which receives the element number).
  void On(Event event, std::function<void()> handler);
  void OnKeyPress(std::function<void(int& ascii)> handler) { key_press_ = std::move(handler); }
  // Raises an event now, as the runtime does (wizard code may also call it to run a handler).
  void Raise(Event event);
  void RaiseKeyPress(int& ascii);

 protected:
  void Changed(Prop prop);
  // Raises a value's Click or Change, except for design values set inside Build.
  void RaiseFromCode(Event event);

 private:
  friend class Form;
  friend class ArrayBase;
  Form& form_;
  Kind kind_;
  std::string name_;
  int index_;
  Control* container_;
  class ArrayBase* array_ = nullptr;
  bool enabled_ = true, visible_ = true, bold_ = false;
  std::string caption_, tag_, tool_tip_, picture_;
  int tab_index_ = 0, help_context_ = 0;
  Rect rect_;
  std::function<void()> handlers_[5];
  std::function<void(int&)> key_press_;
};

class Frame : public Control {
 public:
  static constexpr Kind kKind = Kind::kFrame;
  using Control::Control;
};
class Label : public Control {
 public:
  static constexpr Kind kKind = Kind::kLabel;
  using Control::Control;
};
class PictureBox : public Control {
 public:
  static constexpr Kind kKind = Kind::kPictureBox;
  using Control::Control;
};
class Image : public Control {
 public:
  static constexpr Kind kKind = Kind::kImage;
  using Control::Control;
};
class CommandButton : public Control {
 public:
  static constexpr Kind kKind = Kind::kCommandButton;
  using Control::Control;
  // One Default and one Cancel button per form: setting it clears the form's previous one.
  bool is_default() const;
  void SetDefault(bool on);
  bool is_cancel() const;
  void SetCancel(bool on);
};

class TextBox : public Control {
 public:
  static constexpr Kind kKind = Kind::kTextBox;
  using Control::Control;
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  bool multi_line() const { return multi_line_; }
  void SetMultiLine(bool on) { multi_line_ = on; Changed(Prop::kFont); }
  char password_char() const { return password_char_; }
  void SetPasswordChar(char c) { password_char_ = c; Changed(Prop::kFont); }
  bool fixed_pitch() const { return fixed_pitch_; }
  void SetFixedPitch(bool on) { fixed_pitch_ = on; Changed(Prop::kFont); }
  size_t max_length() const { return max_length_; }  // 0: no limit
  void SetMaxLength(size_t n) { max_length_ = n; }
  bool locked() const { return locked_; }  // read-only for a person
  void SetLocked(bool on) { locked_ = on; Changed(Prop::kFont); }

 private:
  std::string text_;
  bool multi_line_ = false, fixed_pitch_ = false, locked_ = false;
  char password_char_ = 0;
  size_t max_length_ = 0;
};

class CheckBox : public Control {
 public:
  static constexpr Kind kKind = Kind::kCheckBox;
  static constexpr int kUnchecked = 0, kChecked = 1, kGrayed = 2;
  using Control::Control;
  int value() const { return value_; }
  void SetValue(int value);  // values other than 0, 1, 2 are ignored

 private:
  int value_ = kUnchecked;
};

class OptionButton : public Control {
 public:
  static constexpr Kind kKind = Kind::kOptionButton;
  using Control::Control;
  bool value() const { return value_; }
  void SetValue(bool on);

 private:
  bool value_ = false;
};

// Items shared by combo and list boxes.
class ItemList : public Control {
 public:
  using Control::Control;
  int ListCount() const { return static_cast<int>(items_.size()); }
  // The item text; "" outside the list.
  std::string List(int i) const;
  // Inserts at `at` (-1 or past the end: appends).
  void AddItem(std::string text, int at = -1);
  // Out-of-range indexes are ignored.
  void RemoveItem(int i);
  void Clear();
  int list_index() const { return list_index_; }

 protected:
  std::vector<std::string> items_;
  std::vector<bool> selected_;
  int list_index_ = -1;
};

class ComboBox : public ItemList {
 public:
  static constexpr Kind kKind = Kind::kComboBox;
  using ItemList::ItemList;
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // -1 clears the choice; out-of-range values are ignored.
  void SetListIndex(int i);
  bool editable() const { return editable_; }  // false: a person can only choose items
  void SetEditable(bool on) { editable_ = on; Changed(Prop::kItems); }
  // A person's edit of the text: raises Change when it differs.
  void EditText(std::string text);
  // Also clears the text.
  void Clear();

 private:
  std::string text_;
  bool editable_ = true;
};

class ListBox : public ItemList {
 public:
  static constexpr Kind kKind = Kind::kListBox;
  using ItemList::ItemList;
  bool multi_select() const { return multi_select_; }
  void SetMultiSelect(bool on) { multi_select_ = on; }
  bool Selected(int i) const;
  // Out-of-range indexes are ignored. In a single-select list, selecting clears the others.
  void SetSelected(int i, bool on);
  void SetListIndex(int i);

 private:
  bool multi_select_ = false;
};

class ProgressBar : public Control {
 public:
  static constexpr Kind kKind = Kind::kProgressBar;
  using Control::Control;
  int value() const { return value_; }
  void SetValue(int value);  // clamped to 0..100

 private:
  int value_ = 0;
};

class TabStrip : public Control {
 public:
  static constexpr Kind kKind = Kind::kTabStrip;
  using Control::Control;
  struct Tab {
    std::string caption, tool_tip;
  };
  void AddTab(std::string caption, std::string tool_tip = "");
  int TabCount() const { return static_cast<int>(tabs_.size()); }
  const Tab& tab(int n) const { return tabs_.at(n - 1); }  // tabs count from 1
  int selected() const { return selected_; }               // 0 when there are no tabs
  // Out-of-range numbers are ignored.
  void SetSelected(int n);

 private:
  std::vector<Tab> tabs_;
  int selected_ = 0;
};

class Timer : public Control {
 public:
  static constexpr Kind kKind = Kind::kTimer;
  Timer(Form& form, Kind kind, std::string name, int index, Control* container);
  int interval() const { return interval_; }
  void SetInterval(int ms);
  bool IsRunning() const { return enabled() && interval_ > 0; }
  int64_t due_ms() const { return due_ms_; }

 private:
  friend class App;
  friend class Control;
  friend class Form;
  void Restart();
  int interval_ = 0;
  int64_t due_ms_ = 0;
  bool ticking_ = false;
};

// Plays an animation file; never blocks, and a missing file only leaves it stopped.
class Animation : public Control {
 public:
  static constexpr Kind kKind = Kind::kAnimation;
  using Control::Control;
  bool Open(std::string path);  // false when the file cannot be read; plays at once with auto play
  bool auto_play() const { return auto_play_; }
  void SetAutoPlay(bool on) { auto_play_ = on; }
  void Play();
  void Stop();
  void Close();
  const std::string& file() const { return file_; }
  bool playing() const { return playing_; }

 private:
  std::string file_;
  bool playing_ = false, auto_play_ = false;
};

// Multimedia control: commands "Open", "Play", "Stop", "Close" on FileName. Unknown commands and
// unplayable files only set `error()`; nothing blocks.
class Audio : public Control {
 public:
  static constexpr Kind kKind = Kind::kAudio;
  using Control::Control;
  std::string device_type, file_name;
  void Command(const std::string& command);
  bool open() const { return open_; }
  bool playing() const { return playing_; }
  int error() const { return error_; }
  const std::vector<std::string>& commands() const { return commands_; }

 private:
  bool open_ = false, playing_ = false;
  int error_ = 0;
  std::vector<std::string> commands_;
};

// Open, save and printer dialogs. Show* return 0, or kCancelErrorNumber for a cancel when
// cancel_error is set (a cancel without it returns 0 and leaves file_name as it was).
class CommonDialog : public Control {
 public:
  static constexpr Kind kKind = Kind::kCommonDialog;
  using Control::Control;
  std::string dialog_title, filter, file_name, default_ext;
  unsigned flags = 0;
  bool cancel_error = false;
  int filter_index = 1;
  int ShowOpen() { return ShowFile(DialogKind::kOpen); }
  int ShowSave() { return ShowFile(DialogKind::kSave); }
  int ShowPrinter();

 private:
  int ShowFile(DialogKind kind);
};

// "description|pattern|description|pattern" into pairs; a trailing half pair is dropped.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);

class ArrayBase {
 public:
  explicit ArrayBase(std::string name) : name_(std::move(name)) {}
  virtual ~ArrayBase() = default;
  const std::string& name() const { return name_; }
  void On(Event event, std::function<void(int index)> handler) {
    handlers_[static_cast<int>(event)] = std::move(handler);
  }
  void OnKeyPress(std::function<void(int index, int& ascii)> handler) { key_press_ = std::move(handler); }

 protected:
  friend class Control;
  std::string name_;
  std::function<void(int)> handlers_[5];
  std::function<void(int, int&)> key_press_;
};

// Elements addressed by number; numbers may start anywhere and have gaps.
template <class T>
class ControlArray : public ArrayBase {
 public:
  using ArrayBase::ArrayBase;
  // The element, or null when there is none with that number.
  T* Find(int index) const {
    for (T* e : elements_)
      if (e->index() == index) return e;
    return nullptr;
  }
  T& operator()(int index) const { return *Find(index); }  // the element must exist
  const std::vector<T*>& elements() const { return elements_; }
  void Push(T* element) { elements_.push_back(element); }

 private:
  std::vector<T*> elements_;
};

class Form {
 public:
  Form(App& app, std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  App& app() const { return app_; }
  const std::string& name() const { return name_; }

  // Builds the controls and raises Load; nothing when loaded already.
  void Load();
  bool loaded() const { return loaded_; }
  // Names this load of the form: a new number at every Load, kept until the next one.
  uint64_t generation() const { return generation_; }
  // True while the load that `generation` names lasts (loaded, and not unloaded since).
  bool StillLoaded(uint64_t generation) const { return loaded_ && generation_ == generation; }
  // Loads if needed and shows; modal runs a nested loop until hidden or unloaded.
  void Show(ShowMode mode = ShowMode::kModeless);
  void Hide();
  // Brings a shown form's window to the front with the input focus (no model events).
  void Activate();
  // Raises Unload, hides the form and leaves the loaded set (see the rules above).
  void Unload();
  bool visible() const { return visible_; }
  bool modal() const { return modal_; }

  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  int mouse_pointer() const { return mouse_pointer_; }
  void SetMousePointer(int pointer);
  WindowState window_state() const { return window_state_; }
  // Raises Resize when the state changes.
  void SetWindowState(WindowState state);
  int width() const { return width_; }
  int height() const { return height_; }
  // Raises Resize when the size changes.
  void SetSize(int width, int height);
  // True when a person's input may reach this form now.
  bool AcceptsInput() const;
  // True while Build() runs: values set then are design values (no events).
  bool building() const { return building_; }
  // Makes the view paint the form now (a headless host only counts it).
  void Refresh();

  // The form whose window this one's belongs to (null: none): a view keeps it a child window of the
  // owner's, centred over it when first shown and above it. Ignored when it would make a cycle; an
  // owner that is destroyed leaves its forms without one. Kept across loads.
  void SetOwner(Form* owner);
  Form* owner() const { return owner_; }
  // A fixed dialog border: a person cannot resize the window and it has no maximise box (code may
  // still set the size). Kept across loads.
  void SetFixedBorder(bool on);
  bool fixed_border() const { return fixed_border_; }

  Control* focused() const { return focus_; }
  // The control with this name and element number (-1: single control), or null.
  Control* Find(const std::string& name, int index = -1) const;
  const std::vector<Control*>& controls() const { return order_; }
  // Focusable controls in tab order.
  std::vector<Control*> TabOrder() const;

  void OnLoad(std::function<void()> h) { on_load_ = std::move(h); }
  void OnUnload(std::function<void()> h) { on_unload_ = std::move(h); }
  void OnResize(std::function<void()> h) { on_resize_ = std::move(h); }
  void OnKeyDown(std::function<void(int& key, int shift)> h) { on_key_down_ = std::move(h); }
  void RaiseKeyDown(int& key, int shift);
  // Asked when a person closes the window (person::CloseWindow): false keeps the form loaded.
  void OnQueryUnload(std::function<bool()> h) { on_query_unload_ = std::move(h); }
  // Runs the QueryUnload handler: true when the form may unload (also when there is none).
  bool QueryUnload();

  // Moves the focus to `target` (null: none) with LostFocus then GotFocus.
  void MoveFocus(Control* target);
  // After a control became unable to hold the focus: moves it on.
  void RefocusIfNeeded();
  CommandButton* default_button() const { return default_; }
  CommandButton* cancel_button() const { return cancel_; }

 protected:
  // Creates the controls (with Add and AddArray) and attaches their handlers; runs at every Load.
  virtual void Build() = 0;

  // Adds a control; `container` null means the form itself. Tab index follows creation order.
  template <class T>
  T* Add(std::string name, Control* container, Rect rect, std::string caption = "") {
    return static_cast<T*>(AddControl(std::make_unique<T>(*this, T::kKind, std::move(name), -1, container),
                                      rect, std::move(caption)));
  }
  template <class T>
  ControlArray<T>* AddArray(std::string name) {
    auto array = std::make_unique<ControlArray<T>>(std::move(name));
    auto* raw = array.get();
    arrays_.push_back(std::move(array));
    return raw;
  }
  template <class T>
  T* AddElement(ControlArray<T>* array, int index, Control* container, Rect rect, std::string caption = "") {
    auto control = std::make_unique<T>(*this, T::kKind, array->name(), index, container);
    control->array_ = array;
    T* raw = static_cast<T*>(AddControl(std::move(control), rect, std::move(caption)));
    array->Push(raw);
    return raw;
  }

 private:
  friend class CommandButton;
  Control* AddControl(std::unique_ptr<Control> control, Rect rect, std::string caption);
  void Resized();
  void EndModal();

  App& app_;
  std::string name_, caption_;
  bool loaded_ = false, visible_ = false, modal_ = false, enabled_ = true, unloading_ = false;
  bool building_ = false, fixed_border_ = false;
  Form* owner_ = nullptr;
  int mouse_pointer_ = kPointerDefault;
  WindowState window_state_ = WindowState::kNormal;
  int width_ = 640, height_ = 480;
  uint64_t generation_ = 0;  // counts loads
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<std::unique_ptr<ArrayBase>> arrays_;
  std::vector<Control*> order_;
  // Controls and arrays of an unloaded generation, freed at a later Load outside handlers.
  std::vector<std::unique_ptr<Control>> old_controls_;
  std::vector<std::unique_ptr<ArrayBase>> old_arrays_;
  Control* focus_ = nullptr;
  bool focus_announced_ = false;
  CommandButton* default_ = nullptr;
  CommandButton* cancel_ = nullptr;
  std::function<void()> on_load_, on_unload_, on_resize_;
  std::function<void(int&, int)> on_key_down_;
  std::function<bool()> on_query_unload_;
};

// A person's actions. The headless driver and the Qt view both enter the model through these; each
// returns false when the action could not reach its target (disabled, hidden, blocked by a modal
// form), which then sees no event.
namespace person {
bool Click(Control& control);
// Focuses the box (as a click into it) and types the characters; `replace` first clears the text.
bool Type(Control& box, const std::string& text, bool replace = true);
// Replaces `removed` characters at `at` of a text box (or editable combo box) with `inserted`, as an
// edit that comes without keys does (an assistive tool's text, an input method's commit, a paste):
// the box takes the focus as a click into it does; each inserted character passes KeyPress as if
// typed (a line end as Enter, kept only in a multi-line box, in the box's own line ends); what fits
// within MaxLength goes in; one Change when the text changed. False when the box takes no input.
bool Edit(Control& box, size_t at, size_t removed, const std::string& inserted);
// `ascii` is the character the key gives (-1: worked out from the key and Shift, which covers
// letters, digits, space, Enter, Escape and Backspace).
bool PressKey(Form& form, int key, int shift = 0, int ascii = -1);
// Moves the focus to the control as a click into it does, without the click.
bool Focus(Control& control);
bool Tab(Form& form, bool backwards = false);
bool Choose(ComboBox& combo, int item);
bool Select(ListBox& list, int item, bool on = true);
bool SelectTab(TabStrip& tabs, int n);
bool SetWindowState(Form& form, WindowState state);
bool Resize(Form& form, int width, int height);
// The window's close box: unloads the form unless its QueryUnload handler keeps it. True when the
// close reached the form, whether or not it unloaded.
bool CloseWindow(Form& form);
}  // namespace person

}  // namespace tessary::forms
