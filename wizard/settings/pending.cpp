// Procedures of this group that are not written yet: each throws until its real definition
// replaces it here.
#include <stdexcept>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

// Each stub keeps the signature its callers use and throws std::logic_error naming itself. A call
// therefore reaches no card and returns no status, and the caller sees an exception instead of 0
// or 1.
int SetNetworkSettings(ConfigForm&) { throw std::logic_error("SetNetworkSettings is not built yet"); }
int SetSystemSettings(ConfigForm&) { throw std::logic_error("SetSystemSettings is not built yet"); }
int SetSnmpSettings(ConfigForm&) { throw std::logic_error("SetSnmpSettings is not built yet"); }
int SetDashwellSettings(ConfigForm&) { throw std::logic_error("SetDashwellSettings is not built yet"); }
// The fetch-from-card flag is accepted but unnamed, because the stub never reads it.
int GetNetworkSettings(ConfigForm&, bool) { throw std::logic_error("GetNetworkSettings is not built yet"); }
int GetSystemSettings(ConfigForm&, bool) { throw std::logic_error("GetSystemSettings is not built yet"); }
int GetSnmpSettings(ConfigForm&, bool) { throw std::logic_error("GetSnmpSettings is not built yet"); }
int GetDashwellSettings(ConfigForm&, bool) { throw std::logic_error("GetDashwellSettings is not built yet"); }
// The Send, Confirm and Get stubs throw before any record is touched, so the records stay as the
// last Set left them.
int SendNetworkSettings(ConfigForm&) { throw std::logic_error("SendNetworkSettings is not built yet"); }
int SendSystemSettings(ConfigForm&) { throw std::logic_error("SendSystemSettings is not built yet"); }
int SendSnmpSettings(ConfigForm&) { throw std::logic_error("SendSnmpSettings is not built yet"); }
int SendDashwellSettings(ConfigForm&) { throw std::logic_error("SendDashwellSettings is not built yet"); }
int ConfirmNetworkSettings(ConfigForm&) { throw std::logic_error("ConfirmNetworkSettings is not built yet"); }
int ConfirmSystemSettings(ConfigForm&) { throw std::logic_error("ConfirmSystemSettings is not built yet"); }
int ConfirmSnmpSettings(ConfigForm&) { throw std::logic_error("ConfirmSnmpSettings is not built yet"); }
int ConfirmDashwellSettings(ConfigForm&) { throw std::logic_error("ConfirmDashwellSettings is not built yet"); }
// This one returns void, unlike its neighbours, so callers have no status to test even once it is
// built.
void SetTempSettings(ConfigForm&) { throw std::logic_error("SetTempSettings is not built yet"); }
int SetAllSettings(ConfigForm&) { throw std::logic_error("SetAllSettings is not built yet"); }
// Like every entry here, it throws on each call rather than returning a status.
int SetExpressSettings(ConfigForm&) { throw std::logic_error("SetExpressSettings is not built yet"); }

}  // namespace tessary::wizard
