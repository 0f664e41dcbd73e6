// The program's screenshot mode (TESSARY_SCREENSHOTS=dir), used by the tests: every form and page
// as a person sees it, saved as PNG files.
#pragma once

#include <string>

#include "tessary/forms_qt.h"

namespace tessary::wizard {

class Gorlan;

// 0 when every picture was saved.
int SaveScreenshots(forms::QtView& view, Gorlan& gorlan, const std::string& dir);

}  // namespace tessary::wizard
