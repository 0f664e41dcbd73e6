// The .ini writer: the configuration on the summary table as the text of a configuration file,
// the check that every value written will be read back, and the defaults file's own table.
#pragma once

#include <optional>
#include <string>

#include "validation/summary_table.h"

namespace tessary::wizard {

class ConfigForm;

// The configuration file's text for the rows whose send mark is exactly "YES": sections in the
// file's fixed order, each written when any of its rows is marked, lines ended by CR LF.
std::string IniText(const SummaryTable& table);

// A marked value that the parser would refuse, so that writing it would give a file that does
// not open again.
struct UnwritableValue {
  int row = 0;         // summary row (1 to 82)
  std::string label;   // the field's label
  std::string reason;  // what is wrong and what to use instead
};
std::optional<UnwritableValue> FindUnwritableValue(const SummaryTable& table);
// "The value of <label> cannot be written to a configuration file: <reason>."
std::string UnwritableMessage(const UnwritableValue& problem);

// The summary table of the defaults file: every field's default from the field table, marked,
// except Date and Time (a new configuration never sets a card's clock); the authentication row
// holds what the system page shows at start.
SummaryTable DefaultsTable();

// Writes IniText(f.summary) to `Filename` as given (no extension is added), beside and renamed
// into place, keeping the mode of a file it replaces. A failure is reported in a message box with
// the system's error text; false then, and an earlier file stays whole.
bool saveIniFile(ConfigForm& f, const std::string& Filename);

}  // namespace tessary::wizard
