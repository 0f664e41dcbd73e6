#include "forms/bootp_config_form.h"

#include "app/gorlan.h"
#include "forms/config_form.h"

namespace tessary::wizard {

BootpConfig::BootpConfig(forms::App& app, Gorlan& gorlan) : TableForm(app, "BootpConfig"), gorlan_(gorlan) {}

void BootpConfig::Build() {
  // Laid out and given its handlers by the work that builds this window.
  ResetTables();
  SetOwner(&gorlan_.config());
}

}  // namespace tessary::wizard
