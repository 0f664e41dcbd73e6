// All settings at once: every page into Merrion's structure memory, and the old values of the
// account boxes that their focus handlers restore or compare.
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

void SetTempSettings(ConfigForm& f) {
  ValidationState& v = f.validation;
  v.OldAdminUsername = f.Get<forms::TextBox>("AdminUsername").text();
  v.OldAdminPassword = f.Get<forms::TextBox>("AdminPassword").text();
  v.OldAdminPhrase = f.Get<forms::TextBox>("txtMD5Auth", 0).text();
  v.OldUserPassword = f.Get<forms::TextBox>("UserPassword").text();
  v.OldUserUsername = f.Get<forms::TextBox>("UserUsername").text();
  v.OldUserPhrase = f.Get<forms::TextBox>("txtMD5Auth", 1).text();
}

int SetAllSettings(ConfigForm& f) {
  SetTempSettings(f);
  // Each kind only while the ones before it were accepted.
  if (SetManufactureSettings(f.records) == 1) return 1;
  if (SetNetworkSettings(f) == 1) return 1;
  if (SetSnmpSettings(f) == 1) return 1;
  if (SetDashwellSettings(f) == 1) return 1;
  if (SetSystemSettings(f) == 1) return 1;
  return 0;
}

}  // namespace tessary::wizard
