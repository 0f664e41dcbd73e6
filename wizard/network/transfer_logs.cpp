/*
 * Routes each click of the FtpResponse button array to one action on one log text box. The table
 * pairs each button index with save, print or clear and the name of the box it acts on.
 * AttachLogButtons binds the array's click to FtpResponse_Click, which scans the table; saving
 * goes through the SaveConfig dialog and an atomic write.
 */
#include "network/transfer_logs.h"

#include <string>

#include "files/config_paths.h"
#include "files/printing.h"
#include "forms/config_form.h"

namespace tessary::wizard {

namespace {

enum class Action { kSave, kPrint, kClear };
struct LogButton {
  int index;
  Action action;
  const char* log;
};
// One row per index 0 to 6; a click on an index not listed here does nothing.
const LogButton kLogButtons[] = {
    {0, Action::kSave, "txtResponse"}, {1, Action::kPrint, "txtResponse"}, {2, Action::kClear, "txtResponse"},
    {3, Action::kSave, "txtError"},    {4, Action::kSave, "BootpLog"},     {5, Action::kPrint, "BootpLog"},
    {6, Action::kClear, "BootpLog"},
};
// Explorer style, overwrite prompt, read-only box hidden.
constexpr unsigned kSaveFlags = 0x80000 | forms::kFlagOverwritePrompt | forms::kFlagHideReadOnly;

void SaveLog(ConfigForm& f, const std::string& text) {
  auto& dialog = f.Get<forms::CommonDialog>("SaveConfig");
  dialog.flags = kSaveFlags;
  dialog.cancel_error = true;
  dialog.dialog_title = "Save Response List";
  dialog.filter = "Text Files (*.txt)|*.txt";
  // Cleared so the dialog never offers the name of an earlier save.
  dialog.file_name.clear();
  // Any non-zero result ends the save with nothing written.
  if (dialog.ShowSave() != 0) return;
  std::string error;
  // Written beside the target and renamed into place, so a failure leaves the old file whole.
  if (!WriteFileAtomically(dialog.file_name, text + "\r\n", error))
    f.app().MsgBox(error, forms::Buttons::kOk, forms::Icon::kExclamation);
}

}  // namespace

void FtpResponse_Click(ConfigForm& f, int Index) {
  for (const LogButton& b : kLogButtons) {
    if (b.index != Index) continue;
    auto& log = f.Get<forms::TextBox>(b.log);
    switch (b.action) {
      case Action::kSave: SaveLog(f, log.text()); break;
      case Action::kPrint: PrintText(f, log.text()); break;
      case Action::kClear: log.SetText(""); break;
    }
  }
}

void AttachLogButtons(ConfigForm& f) {
  // The lambda holds a reference to the form, so the form must outlive this binding.
  f.Array<forms::CommandButton>("FtpResponse").On(forms::Event::kClick, [&f](int index) {
    FtpResponse_Click(f, index);
  });
}

}  // namespace tessary::wizard
