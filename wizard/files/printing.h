// Printing a page's text (the summary, the error report, the logs) through the print dialog.
#pragma once

#include <string>

namespace tessary::wizard {

class ConfigForm;

// The text with its CR LF line ends as single line feeds, as the printer breaks lines.
std::string WithLineFeeds(const std::string& text);
// Prints the text after the print dialog. A cancel begins nothing; a failed print leaves no
// document half built for the next one.
void PrintText(ConfigForm& f, const std::string& text);

}  // namespace tessary::wizard
