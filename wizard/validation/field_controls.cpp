/*
 * Reads a field's text whatever its box, and zeroes typed keys that IsFieldKey rejects.
 */
#include "validation/field_controls.h"

#include "forms/config_form.h"
#include "validation/value_checks.h"

namespace tessary::wizard {

std::string FieldText(const ConfigForm& f, const std::string& name, int index) {
  forms::Control* control = f.Find(name, index);
  // Only a combo box is read as one; every other control is read as a text box.
  if (control && control->kind() == forms::Kind::kComboBox) return static_cast<forms::ComboBox*>(control)->text();
  return f.Get<forms::TextBox>(name, index).text();
}

void FilterFieldKey(int& ascii) {
  if (!IsFieldKey(ascii)) ascii = 0;
}

}  // namespace tessary::wizard
