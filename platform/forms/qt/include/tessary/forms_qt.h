// Qt 6 Widgets view of the forms model. Every loaded form is a window (an owned form's is a child
// window of its owner's, centred over it when first shown) and every visible control kind a widget
// placed by its geometry (pixels) inside its container's widget, with an accessible name. A person's
// clicks, keys, typing and focus changes enter the model through forms::person; focus that comes
// back with the activation (after a message box or another window) is no move and raises nothing.
// Property changes of the model update the widgets. Message boxes, file dialogs, the print dialog and printing are
// Qt's own. The model's loop (timers, busy waits, modal forms) runs on Qt's event loop.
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
