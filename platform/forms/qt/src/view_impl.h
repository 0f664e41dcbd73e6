// Inside of the Qt view, shared by its widget side (view.cpp) and its host side (host.cpp).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QPrinter>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tessary/forms_qt.h"

namespace tessary::forms {

class FormWindow;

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

  bool eventFilter(QObject* watched, QEvent* event) override;
  void Watch(QObject* object, Control* control);
  QWidget* Make(Control& c, QWidget* parent);
  // Runs a person's action on a control, then shows the model's state again.
  void Person(Control* c, const std::function<void()>& action);
  void Sync(Control& c);
  void SyncForm(Form& form, Prop prop);
  void ShowFocus(Form& form);
  void Loaded(Form& form);
  void Unloading(Form& form);
  QWidget* ParentWindow() const;
};

}  // namespace tessary::forms
