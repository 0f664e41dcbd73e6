// GetFirmwareVersion: reopens the remembered port, logs in and reads the card's version texts,
// reporting each step on page 4 as the card reader does.
#include "serial/firmware_version.h"

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

constexpr double kStepPause = 0.1;

// Elements of page 4's F4Label array used here.
enum Label : int {
  kConnectRow = 0, kConnectOk = 7, kConnectFailed = 13,
  kLoginRow = 1, kLoginOk = 8, kLoginFailed = 14,
  kFactoryRow = 6, kFactoryOk = 21, kFactoryFailed = 22,
};

void Show(ConfigForm& f, int element) { f.Get<forms::Label>("F4Label", element).SetVisible(true); }

}  // namespace

int GetFirmwareVersion(ConfigForm& f) {
  int result = 0;
  Show(f, kConnectRow);
  f.Wait(kStepPause);
  if (OpenSavedComPort(f) != 0) {
    Show(f, kConnectFailed);
    result = 1;
  } else {
    Show(f, kConnectOk);
    Show(f, kLoginRow);
    f.Wait(kStepPause);
    if (LoginPacketMode(f) != 0) {
      // The person gave up in the login dialog: there is no packet mode to end.
      Show(f, kLoginFailed);
      result = 1;
    } else {
      Show(f, kLoginOk);
      Show(f, kFactoryRow);
      f.Wait(kStepPause);
      result = ReadManufactureRecord(f) != 0 ? 1 : 0;
      Show(f, result != 0 ? kFactoryFailed : kFactoryOk);
      EndPacketMode(f);
    }
  }
  CloseComPort(f);
  return result;
}

}  // namespace tessary::wizard
