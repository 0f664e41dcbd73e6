// The settings list on the main form: the save dialog and the file, the refusal on the error page.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "files/config_paths.h"
#include "files/settings_list.h"
#include "forms/config_form.h"

namespace tessary::wizard {

namespace {

// A settings list holds 332 short cells; anything far larger is not one.
constexpr std::streamsize kMaxListBytes = 1 << 20;

// Shows a refusal: the message box, the error page's text and the failed load.
int16_t Refuse(ConfigForm& f, const std::string& message) {
  f.app().MsgBox(message, forms::Buttons::kOk, forms::Icon::kNone);
  f.Get<forms::TextBox>("txtError").SetText(message);
  f.state.LoadResult = 0;
  return 1;
}

}  // namespace

void saveConfigFile(ConfigForm& f) {
  auto& dialog = f.Get<forms::CommonDialog>("SaveConfig");
  dialog.flags = forms::kFlagOverwritePrompt | forms::kFlagHideReadOnly;
  dialog.cancel_error = true;
  dialog.dialog_title = "Save Default Configuration File";
  dialog.filter = "CSV Files (*.csv)|*.csv";
  dialog.file_name.clear();
  if (dialog.ShowSave() == forms::kCancelErrorNumber) return;
  if (std::string error; !WriteFileAtomically(dialog.file_name, SettingsListText(f.summary), error)) {
    f.app().MsgBox(error, forms::Buttons::kOk, forms::Icon::kExclamation);
  }
}

int16_t ReadSettingsListFile(ConfigForm& f, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Refuse(f, std::strerror(errno));
  std::string text(static_cast<size_t>(kMaxListBytes) + 1, '\0');
  in.read(text.data(), kMaxListBytes + 1);
  if (in.bad()) return Refuse(f, std::strerror(EIO));
  if (in.gcount() > kMaxListBytes) return Refuse(f, SettingsListMessage(SettingsListResult::kInvalidData));
  text.resize(static_cast<size_t>(in.gcount()));
  SettingsListResult result = ReadSettingsList(text, f.summary);
  if (result != SettingsListResult::kRead) return Refuse(f, SettingsListMessage(result));
  return 0;
}

}  // namespace tessary::wizard
