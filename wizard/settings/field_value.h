// One value of the summary table placed into its page control: the per-field half of reading a
// settings list file into the pages.
#pragma once

#include "forms/procedures.h"

namespace tessary::wizard {

class ConfigForm;

// Fields 1 to 82, one per row of the field table (field k is row k - 1).
inline constexpr int kFirstSettingsField = 1;
inline constexpr int kLastSettingsField = 82;

// Checks summary row `field`'s value silently (a refusal is recorded in the tables, no message is
// shown), places the value into the field's page control whatever the check said, and selects or
// clears the field's item in its settings-selection list by the row's send mark. Returns the
// check's result: 1 refused, 0 accepted; a field number outside 1 to 82 changes nothing and gives 0.
// The kind, label and default go to the check unchanged; the summary table itself is not changed.

}  // namespace tessary::wizard
