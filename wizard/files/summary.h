// The summary page: the summary table rebuilt from the pages and the four selection lists, and the
// .ini text that the table gives, shown on page 5. Also the file-transfer labels of page 12.
#pragma once

#include <cstdint>
#include <string>

namespace tessary::wizard {

class ConfigForm;

// Name of the temporary .ini in the start directory; it exists only during a rebuild.
inline constexpr const char* kSummaryTempFile = "qeltmp.ini";

// Fills one row of the summary table (0 to 82; any other row does nothing). Row 0 and the rows that
// open a section also write into the page text.
void BuildSummaryRow(ConfigForm& f, const int16_t& row);
// Appends a section heading to the page text.
void AddSummaryHeading(ConfigForm& f, const std::string& heading);

}  // namespace tessary::wizard
