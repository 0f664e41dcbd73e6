// Saving the configuration: the .ini text from the summary table and the binary .cfg from the
// settings records, both under the name the person chooses.
#include "files/config_paths.h"
#include "files/ini_writer.h"
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

void Warn(ConfigForm& f, const std::string& text) {
  f.app().MsgBox(text, forms::Buttons::kOk, forms::Icon::kExclamation);
}

// The .cfg beside `Filename`; Filename becomes its bare name. False with the reason.
bool WriteBinaryFile(std::string& Filename, std::string& error) {
  SplitPath split = SplitAtLastSlash(Filename);
  Filename = BinaryNameFor(split.name);
  return WriteBinaryFileAtomically(split.folder, Filename, error);
}

std::string CannotWrite(const std::string& path, const std::string& error) {
  return "The file " + path + " could not be written: " + error + ".";
}

// Every record's field-enable string as the selection lists give it.
void RebuildEnables(ConfigForm& f) {
  SetSubpacketEnables(f.records, f.Get<forms::ListBox>("lstNetwork"), f.Get<forms::ListBox>("lstSystem"),
                      f.Get<forms::ListBox>("lstSnmp"), f.Get<forms::ListBox>("lstDashwell"));
}

}  // namespace

bool saveIniFile(ConfigForm& f, const std::string& Filename) {
  std::string error;
  if (WriteFileAtomically(Filename, IniText(f.summary), error)) return true;
  Warn(f, CannotWrite(Filename, error));
  return false;
}

void saveBinaryFile(ConfigForm& f, std::string& Filename) {
  SplitPath split = SplitAtLastSlash(Filename);
  std::string error;
  if (!WriteBinaryFile(Filename, error)) Warn(f, CannotWrite(split.folder + Filename, error));
}

void SaveButton_Click(ConfigForm& f) {
  // Only this save's dialog decides whether it was cancelled.
  f.state.SaveDialogError = 0;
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
  const std::string path = dialog.file_name;
  f.state.SettingsSaved = false;
  // The .cfg is named after the .ini, so a .cfg name would put text where the binary goes.
  if (IsBinaryConfigName(path)) {
    Warn(f, "The name " + path + " is the name of a binary configuration file. Please save under a name "
            "ending in .ini; the binary file is written beside it.");
    return;
  }
  // A value the parser would refuse would give a file that cannot be opened again.
  if (auto problem = FindUnwritableValue(f.summary)) {
    Warn(f, UnwritableMessage(*problem));
    return;
  }
  bool saved = saveIniFile(f, path);
  // The records as the summary's lists select them, whatever a transmission or an earlier save
  // left in their field-enable strings: two saves of the same pages write the same .cfg.
  RebuildEnables(f);
  if (SetAllSettings(f) == 1) {
    Warn(f, "The settings could not be prepared for the binary configuration file, so it was not written.");
    return;
  }
  std::string binary = path;
  std::string error;
  if (!WriteBinaryFile(binary, error)) {
    Warn(f, CannotWrite(SplitAtLastSlash(path).folder + binary, error));
    saved = false;
  }
  f.state.SettingsSaved = saved;
}

bool SaveAfterOffer(ConfigForm& f) {
  ShowSummary(f);
  SaveButton_Click(f);
  if (f.state.SaveDialogError == forms::kCancelErrorNumber) {
    f.state.SaveDialogError = 0;
    return false;
  }
  // Refused, or a file not written: the settings are still unsaved.
  return f.state.SettingsSaved;
}

}  // namespace tessary::wizard
