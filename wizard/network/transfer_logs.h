// The log buttons of the transfer, error and BOOTP pages.
#pragma once

#include <string>

namespace tessary::wizard {

class ConfigForm;

// Saves (elements 0, 3, 4), prints (1, 5) or clears (2, 6) the log of the button's page.
void FtpResponse_Click(ConfigForm& f, int Index);
void AttachLogButtons(ConfigForm& f);

}  // namespace tessary::wizard
