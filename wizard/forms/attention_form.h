// The warning window listing the network settings about to change on remote cards.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;

class Attention : public TableForm {
 public:
  Attention(forms::App& app, Gorlan& gorlan);

 protected:
  void Build() override;

 private:
  Gorlan& gorlan_;
};

}  // namespace tessary::wizard
