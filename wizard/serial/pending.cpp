// Procedures of this group that are not written yet: each throws until its real definition
// replaces it here.
#include <stdexcept>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

// Each of these throws std::logic_error carrying the procedure's name and never returns a 0 or 1,
// so a caller's result check is never reached; GetFirmwareVersion, for one, leaves through the
// exception before its Show and CloseComPort steps.
int OpenSavedComPort(ConfigForm&) { throw std::logic_error("OpenSavedComPort is not built yet"); }
int CloseComPort(ConfigForm&) { throw std::logic_error("CloseComPort is not built yet"); }
// The three string references are left as they were, since nothing is written to them before the
// throw.
int GetCardVersionStrings(ConfigForm&, std::string&, std::string&, std::string&) { throw std::logic_error("GetCardVersionStrings is not built yet"); }
int FindComPort(ConfigForm&) { throw std::logic_error("FindComPort is not built yet"); }
int LoginPacketMode(ConfigForm&) { throw std::logic_error("LoginPacketMode is not built yet"); }
int EndPacketMode(ConfigForm&) { throw std::logic_error("EndPacketMode is not built yet"); }
int ResetCard(ConfigForm&) { throw std::logic_error("ResetCard is not built yet"); }
int ReadManufactureRecord(ConfigForm&) { throw std::logic_error("ReadManufactureRecord is not built yet"); }
int GetSettings(ConfigForm&) { throw std::logic_error("GetSettings is not built yet"); }

}  // namespace tessary::wizard
