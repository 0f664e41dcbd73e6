#include "forms/attention_form.h"

#include "app/gorlan.h"
#include "forms/config_form.h"

namespace tessary::wizard {

Attention::Attention(forms::App& app, Gorlan& gorlan) : TableForm(app, "Attention"), gorlan_(gorlan) {}

void Attention::Build() {
  // Laid out and given its handlers by the work that builds this window.
  ResetTables();
  SetOwner(&gorlan_.config());
}

}  // namespace tessary::wizard
