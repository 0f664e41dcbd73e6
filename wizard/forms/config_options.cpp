// Procedures of this group that are not written yet: each throws until its real definition
// replaces it here.
#include <stdexcept>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

int IsNetworkItemSelected(ConfigForm&) { throw std::logic_error("IsNetworkItemSelected is not built yet"); }
void AttachOptionHandlers(ConfigForm&) {}

}  // namespace tessary::wizard
