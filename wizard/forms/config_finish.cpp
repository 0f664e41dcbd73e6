// Finish: placeholders until the Finish button is built.
#include <stdexcept>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

void FinishButton_Click(ConfigForm&) { throw std::logic_error("FinishButton_Click is not built yet"); }
void AttachFinish(ConfigForm&) {}
int WebStartup(ConfigForm&, const std::string&) { throw std::logic_error("WebStartup is not built yet"); }

}  // namespace tessary::wizard
