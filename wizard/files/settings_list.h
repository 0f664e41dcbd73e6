// The settings list: the summary table as a .csv file of four lines, one line per column (section,
// caption, value, send mark), 83 quoted items each. Written from the table and read back into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "validation/summary_table.h"

namespace tessary::wizard {

class ConfigForm;

// First item of every settings list the wizard accepts.
inline constexpr const char* kSettingsListHeader = "Management Card v1.0.0";
// Rows the list carries: the heading row and one per field.
inline constexpr int kSettingsListRows = 83;

enum class SettingsListResult { kRead, kBadVersion, kInvalidData };

// The file's bytes: every cell quoted (an embedded quote doubled), a comma between items, lines 1
// to 3 ended by CR LF, line 4 with the send marks in lower case and no line end.
std::string SettingsListText(const SummaryTable& table);

// Reads a settings list into rows 0 to 82 of the table. The table changes only when the whole list
// was read: a wrong header, a wrong marker, a list cut short or an item that is not well formed
// leave it as it was. Send marks come back in the case the table holds ("YES", "NO ", "Send").
SettingsListResult ReadSettingsList(std::string_view text, SummaryTable& table);

// The refusal message of a result ("" for kRead).
const char* SettingsListMessage(SettingsListResult result);

// Save dialog, then the table written as a settings list under the chosen name. Nothing happens on
// a cancel; a file that cannot be written is reported.
void saveConfigFile(ConfigForm& f);

// Reads the settings list at `path` into the form's summary table: 0 when it was read, 1 when it
// was refused (the message shown and put on the error page, LoadResult 0, the table unchanged).
int16_t ReadSettingsListFile(ConfigForm& f, const std::string& path);

}  // namespace tessary::wizard
