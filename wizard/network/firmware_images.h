// The firmware page (20): the platform and application images chosen and checked, and the
// transfer page's "Checking file..." display during a reboot wait.
#pragma once

#include <string>

namespace tessary::wizard {

class ConfigForm;

// The message of a check result that refuses a file ("" for the two valid results).
std::string FirmwareRefusal(int result);

// Checks `path` as the wanted kind ("plat" or "appl"): 0 an image of that kind, 2 a valid image of
// the other kind (filed in its own box), 1 refused (its message shown).
int CheckFirmwareFile(ConfigForm& f, const std::string& path, const std::string& wanted);

void Browse_Click(ConfigForm& f, int Index);
void ShowCheckingFile(ConfigForm& f, bool checking);

// Checks both boxes again before a firmware run: true when the platform box holds a platform image
// and the application box an application image; otherwise shows why and gives false.
bool FirmwareImagesStillValid(ConfigForm& f);

void AttachFirmwareHandlers(ConfigForm& f);

}  // namespace tessary::wizard
