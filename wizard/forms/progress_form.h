// The transmission window: sends, reads back, confirms and reboots.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;

class ProgressForm : public TableForm {
 public:
  ProgressForm(forms::App& app, Gorlan& gorlan);

 protected:
  void Build() override;

 private:
  Gorlan& gorlan_;
};

}  // namespace tessary::wizard
