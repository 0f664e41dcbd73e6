// The warning window listing the network settings about to change on remote cards.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;

class Attention : public TableForm {
 public:
  Attention(forms::App& app, Gorlan& gorlan);

  // Lists the selected per-card network settings and keeps the main window disabled.
  void display();
  void Back_Click();
  void Ok_Click();

 protected:
  void Build() override;

 private:
  // Back's steps on the main window: the settings-selection page again.
  void ReturnToSelection();
  Gorlan& gorlan_;
};

}  // namespace tessary::wizard
