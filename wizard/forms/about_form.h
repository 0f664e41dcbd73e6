// The About box: the program's title and version, the versions of its three libraries, and a way
// to the machine's system-information program.
#pragma once

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;

class frmAbout : public TableForm {
 public:
  frmAbout(forms::App& app, Gorlan& gorlan);

  void StartSysInfo();

 protected:
  void Build() override;

 private:
  void Form_Load();
  Gorlan& gorlan_;
};

}  // namespace tessary::wizard
