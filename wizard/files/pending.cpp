// Procedures of this group that are not written yet: each throws until its real definition
// replaces it here.
#include <stdexcept>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

void openDefaults(ConfigForm&) { throw std::logic_error("openDefaults is not built yet"); }
void OpenConfigFile(ConfigForm&) { throw std::logic_error("OpenConfigFile is not built yet"); }
void readIniFile(ConfigForm&, const std::string&) { throw std::logic_error("readIniFile is not built yet"); }
void ShowSummary(ConfigForm&) { throw std::logic_error("ShowSummary is not built yet"); }
void ShowFileTransferInfo(ConfigForm&) { throw std::logic_error("ShowFileTransferInfo is not built yet"); }
void saveBinaryFile(ConfigForm&, std::string&) { throw std::logic_error("saveBinaryFile is not built yet"); }
void AttachFileHandlers(ConfigForm&) {}

}  // namespace tessary::wizard
