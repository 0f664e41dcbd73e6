#include "forms/progress_form.h"

#include "app/gorlan.h"
#include "forms/config_form.h"

namespace tessary::wizard {

ProgressForm::ProgressForm(forms::App& app, Gorlan& gorlan) : TableForm(app, "ProgressForm"), gorlan_(gorlan) {}

void ProgressForm::Build() {
  // Laid out and given its handlers by the work that builds this window.
  ResetTables();
  SetOwner(&gorlan_.config());
}

}  // namespace tessary::wizard
