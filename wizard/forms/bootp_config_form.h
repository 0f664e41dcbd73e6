// The dialog that answers one unconfigured card found by BOOTP.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;

class BootpConfig : public TableForm {
 public:
  BootpConfig(forms::App& app, Gorlan& gorlan);

 protected:
  void Build() override;

 private:
  Gorlan& gorlan_;
};

}  // namespace tessary::wizard
