// The login dialog: edits the login pair of the serial packet-mode login. It is the program's
// start form, and the serial session shows it again when a card refuses the pair.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;

class LoginForm : public TableForm {
 public:
  LoginForm(forms::App& app, Gorlan& gorlan);

  bool OkPressed = false;

  // Shows the dialog modally for a new login and answers whether the person pressed OK. A dialog
  // still open from the start is closed first, so that there is never more than one.
  bool AskModal();

 protected:
  void Build() override;

 private:
  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();
  Gorlan& gorlan_;
};

}  // namespace tessary::wizard
