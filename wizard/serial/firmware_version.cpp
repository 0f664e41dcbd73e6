// GetFirmwareVersion: reopens the remembered port, logs in and reads the card's version texts,
// reporting each step on page 4 as the card reader does.
#include "serial/firmware_version.h"

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "serial/step_labels.h"

namespace tessary::wizard {

int GetFirmwareVersion(ConfigForm& f) {
  using namespace step_labels;
  int result = 0;
  ShowRow(f, kConnectRow);
  if (OpenSavedComPort(f) != 0) {
    Show(f, kConnectFailed);
    result = 1;
  } else {
    Show(f, kConnectOk);
    ShowRow(f, kLoginRow);
    if (LoginPacketMode(f) != 0) {
      // The person gave up in the login dialog: there is no packet mode to end.
      Show(f, kLoginFailed);
      result = 1;
    } else {
      Show(f, kLoginOk);
      ShowRow(f, kFactoryRow);
      result = ReadManufactureRecord(f) != 0 ? 1 : 0;
      Show(f, result != 0 ? kFactoryFailed : kFactoryOk);
      EndPacketMode(f);
    }
  }
  CloseComPort(f);
  return result;
}

}  // namespace tessary::wizard
