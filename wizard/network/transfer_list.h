// The remote transfer's helpers shared with the Attention window and the tests.
#pragma once

#include <string>

namespace tessary::wizard {

// Sets the marks of the per-card network fields (System IP, mask, gateway, BOOTP, FTP server
// access) of a network field-enable string to "O"; a string that marks an empty record stays.
void ExcludePerCardNetworkSettings(std::string& enable);

}  // namespace tessary::wizard
