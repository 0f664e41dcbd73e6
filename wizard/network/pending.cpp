// Procedures of the network groups that are not written yet: each throws until its real definition
// replaces it here.
#include <stdexcept>

#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

// Starts the BOOTP server; the requester table comes with the BOOTP pages.
void InitBootpTable(ConfigForm&) { TARNWELL(StartUp)(); }

void SetOfferFlags(ConfigForm&, bool) { throw std::logic_error("SetOfferFlags is not built yet"); }
void Description_Change(ConfigForm&, int) { throw std::logic_error("Description_Change is not built yet"); }
void EnableBootpList(ConfigForm&, bool) { throw std::logic_error("EnableBootpList is not built yet"); }
void EnableBootpDescription(ConfigForm&, bool) { throw std::logic_error("EnableBootpDescription is not built yet"); }
int SendBootpReplyToCard(ConfigForm&, int, std::string&) { throw std::logic_error("SendBootpReplyToCard is not built yet"); }
void FinishBootpPage(ConfigForm&) { throw std::logic_error("FinishBootpPage is not built yet"); }
void AttachBootpHandlers(ConfigForm&) {}

int FtpPutFile(ConfigForm&, const std::string&, const std::string&) { throw std::logic_error("FtpPutFile is not built yet"); }
void TransferToCardList(ConfigForm&) { throw std::logic_error("TransferToCardList is not built yet"); }
int OpenFtpInfo(ConfigForm&, const std::string&) { throw std::logic_error("OpenFtpInfo is not built yet"); }
void SetMultipleIpNetworkEnables(ConfigForm&) { throw std::logic_error("SetMultipleIpNetworkEnables is not built yet"); }
void FinishTransferPage(ConfigForm&) { throw std::logic_error("FinishTransferPage is not built yet"); }
void AttachRemoteHandlers(ConfigForm&) {}

}  // namespace tessary::wizard
