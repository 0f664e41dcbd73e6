// Tells the person that the help document could not be opened.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class frmMissing : public TableForm {
 public:
  explicit frmMissing(forms::App& app, forms::Form* owner = nullptr);

 protected:
  void Build() override;

 private:
  forms::Form* owner_;
};

}  // namespace tessary::wizard
