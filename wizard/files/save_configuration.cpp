// Saving the configuration under a name the person chooses.
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {
// Writes the configuration files for the chosen path; false when they could not be written.
bool WriteConfigurationFiles(ConfigForm&, const std::string&) {
  // The .ini writer and the records of the pages are not part of the wizard yet, so nothing can be
  // written: the save fails rather than passing an empty file off as saved.
  return false;
}
}  // namespace

void SaveButton_Click(ConfigForm& f) {
  auto& dialog = f.Get<forms::CommonDialog>("SaveConfig");
  dialog.flags = forms::kFlagOverwritePrompt | forms::kFlagHideReadOnly;
  dialog.cancel_error = true;
  dialog.dialog_title = "Save a Configuration File";
  dialog.filter = "INI and Binary Files (*.ini & *.cfg)|*.ini";
  dialog.file_name.clear();
  if (dialog.ShowSave() == forms::kCancelErrorNumber) {
    f.state.SaveDialogError = forms::kCancelErrorNumber;
    return;
  }
  if (!WriteConfigurationFiles(f, dialog.file_name)) {
    f.app().MsgBox("The settings could not be saved to " + dialog.file_name + ".", forms::Buttons::kOk,
                 forms::Icon::kExclamation);
    return;
  }
  f.state.SettingsSaved = true;
}

}  // namespace tessary::wizard
