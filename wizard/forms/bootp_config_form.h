// The dialog that answers one unconfigured card found by BOOTP: the card's hardware address, the
// three addresses it is to receive, the in-use check, the answer and the browser.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;

class BootpConfig : public TableForm {
 public:
  BootpConfig(forms::App& app, Gorlan& gorlan);

 protected:
  void Build() override;

 private:
  void Form_Load();
  void BootpTCPIP_Change(int Index);
  void cmdFinish_Click();
  void cmdIgnore_Click();
  void cmdHelp_Click();
  bool Form_QueryUnload();
  // The offered entry (from the main form's card list), or -1.
  int OfferedEntry() const;
  // Unloads the dialog and lets the main window and the search go on.
  void Close();
  void SetButtonsEnabled(bool on);

  Gorlan& gorlan_;
  bool busy_ = false;
};

}  // namespace tessary::wizard
