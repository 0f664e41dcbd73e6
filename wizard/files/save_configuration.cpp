// Saving the configuration under a name the person chooses.
#include "forms/config_form.h"

namespace tessary::wizard {

namespace {
// Writes the configuration files for the chosen path; false when they could not be written.
bool WriteConfigurationFiles(ConfigForm&, const std::string&) {
  // The .ini writer and the records of the pages are not part of the wizard yet, so nothing can be
  // written: the save fails rather than passing an empty file off as saved.
  return false;
}
}  // namespace

void ConfigForm::SaveButton_Click() {
  auto& dialog = Get<forms::CommonDialog>("SaveConfig");
  dialog.flags = forms::kFlagOverwritePrompt | forms::kFlagHideReadOnly;
  dialog.cancel_error = true;
  dialog.dialog_title = "Save a Configuration File";
  dialog.filter = "INI and Binary Files (*.ini & *.cfg)|*.ini";
  dialog.file_name.clear();
  if (dialog.ShowSave() == forms::kCancelErrorNumber) {
    state.SaveDialogError = forms::kCancelErrorNumber;
    return;
  }
  if (!WriteConfigurationFiles(*this, dialog.file_name)) {
    app().MsgBox("The settings could not be saved to " + dialog.file_name + ".", forms::Buttons::kOk,
                 forms::Icon::kExclamation);
    return;
  }
  state.SettingsSaved = true;
}

bool ConfigForm::OfferSaveBeforeClose() {
  switch (app().MsgBox("Save the current settings?", forms::Buttons::kYesNoCancel)) {
    case forms::Answer::kNo:
      return true;
    case forms::Answer::kYes:
      SaveButton_Click();
      if (state.SaveDialogError == forms::kCancelErrorNumber) {
        state.SaveDialogError = 0;
        return false;
      }
      return state.SettingsSaved;  // a failed save keeps the program open
    default:
      return false;
  }
}

}  // namespace tessary::wizard
