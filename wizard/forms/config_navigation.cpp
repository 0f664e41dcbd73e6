// Procedures of this group that are not written yet: each throws until its real definition
// replaces it here.
#include <stdexcept>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

void NextButton_Click(ConfigForm&) { throw std::logic_error("NextButton_Click is not built yet"); }
void BackButton_Click(ConfigForm&) { throw std::logic_error("BackButton_Click is not built yet"); }
void AttachNavigation(ConfigForm&) {}

}  // namespace tessary::wizard
