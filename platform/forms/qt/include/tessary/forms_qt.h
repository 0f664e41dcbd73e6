// Qt 6 Widgets view of the forms model. Every loaded form is a window (an owned form's is a child
// window of its owner's, centred over it when first shown) and every visible control kind a widget
// placed by its geometry (pixels) inside its container's widget, with an accessible name. A person's
// clicks, keys, typing and focus changes enter the model through forms::person. Whatever widget Qt
// focuses (a click, Tab, or the activation coming back after a window, box or dialog) is the model's
// focus too, so typing reaches the box that shows the caret; a widget that already is raises nothing.
// Property changes of the model update the widgets. Message boxes, file dialogs, the print dialog and printing are
// Qt's own. The model's loop (timers, busy waits, modal forms) runs on Qt's event loop.
//
// Keys: every key reaches the form's KeyDown first. Text boxes then edit as desktop boxes do (caret,
// Shift and mouse selection, Delete, cut, copy, paste, undo): typed and pasted characters pass the
// box's KeyPress, and each change of the text is the box's Change. Access keys ("&", underlined,
// labels too), Tab order, Enter, Escape and F1 follow the model; arrows and Space work in lists,
// combo boxes (Alt+Down opens), option groups and tab strips. Locked boxes are selected and copied.
// Texts: the model's texts are Latin-1 (characters beyond it are not typed or pasted); its paths are
// the file system's bytes, decoded with Qt's local encoding (UTF-8) only where a path meets Qt:
// pictures, animations, sounds, file dialogs, screenshots. A path the wizard shows in a text is a
// text (Latin-1) from then on. Forms use the desktop's font family at a fixed pixel size; under
// display scaling (QT_SCALE_FACTOR, the screen's pixel ratio) geometry and text grow together.
// Windows of unloaded forms are deleted at the unload (or once the running handler has returned).
// Animations and sounds play through Qt Multimedia when the build has it; a file that cannot be
// played shows its name, and a missing sound device only leaves the sound unheard.
//
// Blocking calls (App::Blocking): the call runs on the view's one worker thread (started at the first
// call, joined when the view goes; every blocking call of the program runs there, one at a time)
// while the window's thread runs Qt's loop: windows are drawn, moved and resized, the desktop's alive
// check and screen readers are answered, and the busy pointer shows over the windows. That loop hands
// the model nothing: input made meanwhile (mouse, keys, wheel, touch, drops, the close box) is dropped,
// not kept for later; no handler, timer tick or background completion runs. A size, state or focus
// the desktop gave a window meanwhile reaches the model at the loop's next pass. A call that ends
// within a few milliseconds is only waited for (no loop, no pointer). The call's exception is thrown
// again on the window's thread; a blocking call made on the worker, or during another, runs at once.
//
// A QApplication must exist before the view is made; the view becomes the app's host and observer.
#pragma once

#include <memory>
#include <string>

#include "tessary/forms.h"

class QWidget;
class QPrinter;

namespace tessary::forms {

class QtView final : public Host, public Observer {
 public:
  explicit QtView(App& app);
  ~QtView() override;
  QtView(const QtView&) = delete;
  QtView& operator=(const QtView&) = delete;

  // Host.
  int64_t NowMs() override;
  void Pump(int64_t wake_ms) override;
  Answer ShowBox(const Box& box) override;
  bool ShowFileDialog(FileRequest& request) override;
  bool ShowPrinterDialog() override;
  bool PrintDocument(const std::string& text) override;
  void Beep() override;
  void Wake() override;
  void RunBlocking(const std::function<void()>& call) override;

  // Observer.
  void FormLoaded(Form& form) override;
  void FormUnloading(Form& form) override;
  void FormChanged(Form& form, Prop prop) override;
  void ControlChanged(Control& control, Prop prop) override;

  // The window of a loaded form, the widget of a control (null for kinds without one).
  QWidget* WindowOf(const Form& form) const;
  QWidget* WidgetOf(const Control& control) const;
  // Renders the form's window into a PNG file; false when it could not be written.
  bool SaveScreenshot(const Form& form, const std::string& path) const;
  // The printer that the print dialog sets up and documents go to.
  QPrinter& printer();

  struct Impl;  // inside of the view

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessary::forms
