// Reading a settings field's text whatever its kind of box, and the limits on what a person may
// type into a text box that feeds a record or a file.
#pragma once

#include <string>

#include "pages/control_spec.h"

namespace tessary::wizard {

class ConfigForm;

// The text of a text box or combo box of the main form.
std::string FieldText(const ConfigForm& f, const std::string& name, int index = kSingle);

// Drops a typed or pasted character that may not stand in a record's text (a control character or
// line break); Backspace and Enter pass. A KeyPress handler that replaces the one the field
// handlers attach should call this first.
void FilterFieldKey(int& ascii);

}  // namespace tessary::wizard
