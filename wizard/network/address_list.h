// The address-list page (19): the card addresses of a remote transfer and the port and login they
// share, typed or loaded from and saved to a .csv file.
#pragma once

namespace tessary::wizard {

class ConfigForm;

void AddIp_Click(ConfigForm& f);
void RemoveIp_Click(ConfigForm& f);
void LoadIp_Click(ConfigForm& f);
void SaveIp_Click(ConfigForm& f);
void AttachAddressListHandlers(ConfigForm& f);

}  // namespace tessary::wizard
