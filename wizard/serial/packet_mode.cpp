// Packet mode: the login with its retry through the login dialog, and its end.
#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

// Shows the program's login dialog modally; true when the person pressed OK (the login pair then
// holds the dialog's two boxes).
bool AskForLoginPair(ConfigForm& f) { return f.gorlan().login().AskModal(); }

}  // namespace

int LoginPacketMode(ConfigForm& f) {
  // No limit: the loop ends when the card takes a pair or the person cancels the dialog.
  for (;;) {
    const int result =
        MERRION(ZNIKLoginPacketMode)(f.state.LoginUserName.c_str(), f.state.LoginPassword.c_str());
    if (result != 1) return 0;
    if (!AskForLoginPair(f)) return 1;
  }
}

int EndPacketMode(ConfigForm& f) {
  // The callers close the port themselves; a card that did not answer gets it closed at once.
  if (MERRION(ZNIKEndPacketMode)() == 1) MERRION(ZNIKClose)(f.serial.PortName.c_str());
  return 0;
}

}  // namespace tessary::wizard
