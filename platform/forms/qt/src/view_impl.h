// Inside of the Qt view, shared by its widget side (view.cpp), its windows (window.cpp) and its host
// side (host.cpp).
#pragma once

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "tessary/forms_qt.h"

namespace tessary::forms {

// Texts of the model are Latin-1: captions, items, texts of boxes, messages.
inline QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
// Paths of the model are the file system's bytes (the locale's encoding, UTF-8 for Qt 6): pictures,
// animations, sounds and the files of the dialogs cross into Qt here, and only here.
inline QString FromPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

// The font every form is laid out for: the desktop's family at a fixed size in pixels, so a larger
// desktop font cannot make captions outgrow their places. Under display scaling the pixels are
// logical ones and the text grows with the layout.
inline constexpr int kFormFontPixels = 12;
QFont FormFont(bool fixed_pitch);

// A box's line ends are bare ("\n" without "\r\n", as code may set them); else typed ("\r\n").
inline bool BareLineEnds(const std::string& text) {
  return text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos;
}
// The text a text box's or editable combo box's widget shows (its line ends "\n").
QString EditorText(QWidget* w);

// Model key code of a Qt key: letters, digits and other printable keys their character code,
// F1 to F12 from 112, the editing keys their usual numbers; 0 for the rest.
int ModelKeyCode(int qt_key);
int ModelShift(Qt::KeyboardModifiers modifiers);
// Prepares Qt Multimedia (its back end) before the first player is made; nothing without it.
void PrepareMedia();

// Labels show "&" access keys as plain text: "&&" is one "&", a single "&" disappears.
inline QString WithoutAccessMark(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == '&') continue;
    out.push_back(caption[i]);
  }
  return Latin1(out);
}

// A check or option box's caption broken into lines that fit beside its mark, when the box is tall
// enough for more than one line (Qt's buttons do not wrap by themselves).
QString WrappedCaption(const QWidget& button, const QString& caption, const Rect& box);

// Gives an option button of the view the radio-button role for screen readers.
void MarkOption(QRadioButton* button);

// The one thread on which every blocking call of the view runs (blocking.cpp): a library keeps its
// per-thread state (a last error) together and is used by one thread at a time. Started at the first
// call, joined when the view goes.
class BlockingWorker {
 public:
  BlockingWorker() = default;
  ~BlockingWorker();
  BlockingWorker(const BlockingWorker&) = delete;
  BlockingWorker& operator=(const BlockingWorker&) = delete;

  bool OnThread() const { return id_.load() == std::this_thread::get_id(); }
  // Hands `call` to the thread; it must stay alive until Finished() holds.
  void Start(const std::function<void()>& call);
  // Waits at most `us` microseconds for the call to end; true once it has.
  bool Await(int64_t us);
  bool Finished();
  // From now on the end of the call also wakes the window thread's event loop (it pumps).
  void WakeAtEnd(QAbstractEventDispatcher* dispatcher);
  // After Finished(): the call's exception, if it threw.
  std::exception_ptr TakeError();

 private:
  void Loop();

  std::mutex lock_;
  std::condition_variable work_;  // a call or the stop has come
  std::condition_variable end_;   // the call has ended
  const std::function<void()>* call_ = nullptr;
  // Written under the lock, also read without it while spinning.
  std::atomic<bool> called_{false};    // a call has come
  std::atomic<bool> finished_{false};  // the call has ended
  bool stop_ = false;
  std::exception_ptr error_;
  QAbstractEventDispatcher* dispatcher_ = nullptr;
  std::thread thread_;
  std::atomic<std::thread::id> id_{};  // the thread's, set by itself
};

struct QtView::Impl : public QObject {
  explicit Impl(App& a) : app(a) {}
  ~Impl() override;

  App& app;
  std::unordered_map<const Form*, QPointer<QWidget>> windows;
  std::unordered_map<const Control*, QPointer<QWidget>> widgets;
  std::unordered_map<const QObject*, Control*> owners;  // watched widget -> its control
  std::vector<QPointer<QWidget>> dying;                  // windows of unloaded forms, deleted later
  QElapsedTimer clock;
  std::unique_ptr<QPrinter> printer;
  bool syncing = false;  // the view is changing a window itself
  int boxes = 0;         // message boxes and dialogs open (they hold the activation)
  // A blocking call runs (blocking.cpp): Qt's loop goes on, but nothing of it reaches the model.
  bool blocking = false;
  BlockingWorker worker;
  // What the desktop changed during a blocking call (a window's size or state, the focus), told to
  // the model at the loop's next pass.
  std::vector<std::pair<Form*, QPointer<QWidget>>> held_windows;
  bool held_focus = false;
  bool undo_focus = false;  // input moved Qt's focus during a blocking call: the model's goes back
  bool report_posted = false;
  // Qt is editing a box for a key that has passed the model's key checks (changes.cpp).
  int qt_editing = 0;
  struct QtEditing {
    Impl& d;
    explicit QtEditing(Impl& impl) : d(impl) { ++d.qt_editing; }
    ~QtEditing() { --d.qt_editing; }
  };
  QPointer<QWidget> text_signal;  // the box whose text change is being handed to the model

  bool eventFilter(QObject* watched, QEvent* event) override;
  // A key for a form: KeyDown, then the model's handling or Qt's editing (false: Qt handles it).
  bool Key(Control* control, Form& form, QKeyEvent* key);
  bool TextKey(Control& c, QKeyEvent* key);
  // Arrows, Space, Alt+Down of lists, combo boxes, tab strips and option groups; false: not one.
  bool ItemKey(Control& c, QKeyEvent* key);
  void Paste(Control& c);
  void Insert(Control& c, const QString& text);
  bool RoomFor(Control& c, qsizetype added);
  // After Qt changed a box's text (typing, Delete, cut, paste, undo): the model's Change.
  void Pushed(Control& c);
  // What Qt changed in a widget by itself reaches the model as the person's input, or is put back
  // (changes.cpp).
  void TextChanged(Control& c);
  void ButtonChanged(Control& c);
  void Chosen(Control& c, int item);
  void ListChanged(Control& c);
  void TabChanged(Control& c, int index);
  void MarkPress(QAbstractButton* button);
  bool TakeStalePress(QAbstractButton* button);
  // Media: the animation's frames in its widget, the sound of an audio control.
  void Animate(Animation& animation, QWidget* widget);
  void Sound(Audio& audio);
  // Deletes the windows of unloaded forms once no handler runs (a widget's signal may be on the stack).
  void FreeDying();
  void Watch(QObject* object, Control* control);
  QWidget* Make(Control& c, QWidget* parent);
  // Runs a person's action on a control, then shows the model's state again.
  void Person(Control* c, const std::function<void()>& action);
  void Sync(Control& c);
  void SyncForm(Form& form, Prop prop);
  void ShowFocus(const Form& form);
  // Qt's keyboard focus is on the control's widget, whatever put it there (a person's click, Tab,
  // an access key, the activation coming back after a window or dialog): the model's focus follows
  // (LostFocus, then GotFocus), unless a box or another modal window is up. Qt's focus then shows
  // the model's again, which may have kept it elsewhere.
  // During a blocking call only the desktop's activation is kept for later (ActiveWindowFocusReason);
  // a move that input made (an assistive tool's press) is undone after the call.
  void FocusFromQt(Control& c, Qt::FocusReason reason = Qt::OtherFocusReason);
  // A message box, dialog or another form's modal window is up: the form takes no input.
  bool ModalElsewhere(const Form& form) const;
  // True when the control can hold the focus and Qt's focus widget is its widget or inside it.
  bool HoldsQtFocus(const Control& c) const;
  // Parent (the owner's window), border and size constraints of a form's window.
  void ApplyWindow(const Form& form);
  // Accessible name (accessible.cpp): the caption; a box's label (the one right before it in tab
  // order); a frame's heading; a picture's tool tip; "Progress" for a progress bar; else none.
  QString AccessibleName(const Control& c);
  void Name(Control& c);
  // After a label's caption changed: the control it names.
  void NameNext(const Control& label);
  // The text, combo or list box a label names (its buddy, Qt's "labelled by"), or null.
  Control* NamedBox(const Control& label);
  void Loaded(Form& form);
  void Unloading(Form& form);
  QWidget* ParentWindow() const;
  // During a blocking call: the window's size or state changed, or Qt's focus moved.
  void HoldWindow(Form& form);
  void HoldFocus() { held_focus = true; }
  // After a blocking call: queues the report of what was held to the loop's next pass.
  void PostHeld();
  void ReportHeld();
};

// The window of one form: its close box, size and state go to the model.
class FormWindow : public QWidget {
 public:
  FormWindow(QtView::Impl& impl, Form& form) : impl_(impl), form_(form) {}
  Form& form() { return form_; }
  bool placed = false;  // centred over its owner's window at its first show
  WindowState State() const {
    return isMinimized() ? WindowState::kMinimized : isMaximized() ? WindowState::kMaximized : WindowState::kNormal;
  }
  // After a blocking call: the state and size the window has now, where the model holds others.
  void Report() {
    if (form_.loaded() && form_.window_state() != State()) person::SetWindowState(form_, State());
    if (form_.loaded() && (form_.width() != width() || form_.height() != height()))
      person::Resize(form_, width(), height());
  }

 protected:
  // The close box during a blocking call does nothing (the call's wait is not to be cut).
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (!impl_.syncing && !impl_.blocking) person::CloseWindow(form_);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (impl_.syncing || !event->spontaneous() || !form_.loaded()) return;
    if (impl_.blocking) impl_.HoldWindow(form_);
    else person::Resize(form_, width(), height());
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || impl_.syncing || !form_.loaded()) return;
    if (impl_.blocking) impl_.HoldWindow(form_);
    else person::SetWindowState(form_, State());
  }

 private:
  QtView::Impl& impl_;
  Form& form_;
};

}  // namespace tessary::forms
