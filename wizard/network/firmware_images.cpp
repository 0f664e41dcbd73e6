/*
 * Chooses and checks the firmware page's platform and application images. Browse_Click opens a
 * file dialog and probes that the chosen file opens. It then hands the file to CheckFirmwareFile,
 * which runs the library check inside Waiting and files a valid image into its own text box and
 * labels. The returned code (0 passed, 1 refused, 2 valid for the other box) sets the two state
 * flags, where nonzero means "not passed". Any box whose flag is nonzero is reset to its folder
 * pattern, and Next is enabled only when both flags are zero. FirmwareImagesStillValid repeats the
 * check on both boxes without the buffers.
 */
#include "network/firmware_images.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "tessary/firmware.h"

namespace tessary::wizard {

namespace {

using forms::CommandButton;
using forms::Label;
using forms::TextBox;

struct Refusal {
  int result;
  const char* text;
};
// FirmwareRefusal searches this table in order, and the first matching result gives the text.
const Refusal kRefusals[] = {
    {kFirmwareUnknownHeader, "Unknown Header."},
    {kFirmwareBadCookie, "Incorrect Cookie."},
    {kFirmwareBadModuleType, "Incorrect Module Type."},
    {kFirmwareConfigFile, "Can not send a configuration file for a firmware upgrade."},
    {kFirmwareBadCrc, "The CRC16 check failed.  The file may be currupted."},
    {kFirmwareOpenFailed, "This file could no be opened."},
    {kFirmwareReadFailed, "Error:  Can not read this file."},
};

// One image kind: its box, its labels, the result that passes it and the notice when the other
// button chose it.
struct Box {
  const char* wanted;
  const char* path_box;
  const char* labels;
  int valid;
  const char* notice;
};
// Browse element 0 picks kBoxes[0] (platform) and element 1 picks the application box, so this
// order must match the Browse array.
const Box kBoxes[] = {
    {"plat", "txtPlatPath", "Platform", kFirmwarePlatform,
     "Notice:  This is a platform binary file.  This file will be placed in the correct text box."},
    {"appl", "txtApplPath", "Application", kFirmwareApplication,
     "Notice:  This is an application binary file.  This file will be placed in the correct text box."},
};
const char* const kLabelNames[] = {"Name:", "Description:", "Version:"};

// Each caption is label name, gap and value. With an empty gap and empty values the labels read
// just "Name:", "Description:" and "Version:", which clears them.
void SetLabels(ConfigForm& f, const Box& box, const char* const (&values)[3], const char* gap) {
  for (int i = 0; i < 3; ++i)
    f.Get<Label>(box.labels, i).SetCaption(std::string(kLabelNames[i]) + gap + values[i]);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // The trailing slash is kept so that folder + "*.b*" forms a pattern. A path without '/' gives
  // "", leaving just "*.b*".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

std::string FirmwareRefusal(int result) {
  if (result == kFirmwarePlatform || result == kFirmwareApplication) return "";
  for (const Refusal& r : kRefusals)
    if (r.result == result) return r.text;
  return "Error:  Unknown File.";
}

int CheckFirmwareFile(ConfigForm& f, const std::string& path, const std::string& wanted) {
  char name[kFirmwareNameSize] = {}, description[kFirmwareDescriptionSize] = {}, version[kFirmwareVersionSize] = {};
  // The whole image is read for its check: a large file, or one on a slow disk, can take a while.
  const int c = Waiting([&] { return CheckValidFile(path.c_str(), name, description, version); });
  // The buffers end in a NUL whatever the library left in them.
  name[sizeof name - 1] = description[sizeof description - 1] = version[sizeof version - 1] = '\0';
  // The wanted box shows the path with cleared labels whenever its own kind did not pass, whether
  // the file was refused or belongs to the other box.
  for (const Box& box : kBoxes) {
    if (wanted == box.wanted && c != box.valid) {
      f.Get<TextBox>(box.path_box).SetText(path);
      const char* const empty[3] = {"", "", ""};
      SetLabels(f, box, empty, "");
    }
  }
  // Example: wanted "plat" with c == kFirmwareApplication. The first loop cleared the Platform
  // labels, and this loop shows the application notice, fills txtApplPath and its labels, and
  // returns 2.
  for (const Box& box : kBoxes) {
    if (c != box.valid) continue;
    int result = 0;
    if (wanted != box.wanted) {
      f.app().MsgBox(box.notice);
      result = 2;
    }
    f.Get<TextBox>(box.path_box).SetText(path);
    const char* const values[3] = {name, description, version};
    SetLabels(f, box, values, "  ");
    return result;
  }
  // No box's valid result matched, so the file is refused with its message.
  f.app().MsgBox(FirmwareRefusal(c));
  return 1;
}

void Browse_Click(ConfigForm& f, int Index) {
  if (Index != 0 && Index != 1) return;
  auto& dialog = f.Get<forms::CommonDialog>("OpenConfig");
  dialog.dialog_title = "Open Firmware Binary Files";
  dialog.filter = "(*.b*)|*.b*|(*.*)|*.*";
  dialog.flags = forms::kFlagHideReadOnly;
  dialog.cancel_error = true;
  dialog.file_name = f.Get<TextBox>(kBoxes[Index].path_box).text();
  // A nonzero ShowOpen result, such as a cancelled dialog, leaves the page and the state
  // untouched.
  if (dialog.ShowOpen() != 0) return;
  const std::string path = dialog.file_name;
  {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      // When errno is 0 the message falls back to ENOENT's text. The state flags are left
      // unchanged.
      f.app().MsgBox(std::strerror(errno ? errno : ENOENT), forms::Buttons::kOk, forms::Icon::kExclamation);
      return;
    }
  }
  const std::string folder = FolderOf(path);
  WizardState& s = f.state;
  const int r = CheckFirmwareFile(f, path, kBoxes[Index].wanted);
  if (Index == 0) {
    // Code 2 means the image passed in the other box: that box's flag drops to 0, and this box's
    // flag becomes 1 because its own image is now missing.
    if (r == 2) {
      s.FirmwareFileState = 0;
      s.FirmwareFileKind = 1;
    } else {
      s.FirmwareFileKind = r;
    }
  } else {
    if (r == 2) {
      s.FirmwareFileKind = 0;
      s.FirmwareFileState = 1;
    } else {
      s.FirmwareFileState = r;
    }
  }
  // A box that has not passed is reset to the folder pattern; after a refusal, for example, it
  // shows folder + "*.b*".
  if (s.FirmwareFileKind != 0) f.Get<TextBox>("txtPlatPath").SetText(folder + "*.b*");
  if (s.FirmwareFileState != 0) f.Get<TextBox>("txtApplPath").SetText(folder + "*.b*");
  f.Get<CommandButton>("NextButton").SetEnabled(s.FirmwareFileKind == 0 && s.FirmwareFileState == 0);
}

void ShowCheckingFile(ConfigForm& f, bool checking) {
  for (int i = 0; i < 3; ++i) f.Get<CommandButton>("FtpResponse", i).SetVisible(!checking);
  auto& label = f.Get<Label>("RebootLabel");
  auto& bar = f.Get<forms::ProgressBar>("RebootBar");
  // The caption and the bar are reset only when checking starts; ending the check just hides them
  // again and shows the three FtpResponse buttons.
  if (checking) {
    label.SetCaption("Checking file...");
    bar.SetValue(0);
  }
  label.SetVisible(checking);
  bar.SetVisible(checking);
}

bool FirmwareImagesStillValid(ConfigForm& f) {
  for (const Box& box : kBoxes) {
    const std::string path = f.Get<TextBox>(box.path_box).text();
    // Null buffers are passed because only the result code is needed here.
    const int c = Waiting([&path] { return CheckValidFile(path.c_str(), nullptr, nullptr, nullptr); });
    if (c == box.valid) continue;
    // A valid image of the other kind in this box is as wrong as a broken one.
    f.app().MsgBox(c == kFirmwarePlatform || c == kFirmwareApplication ? "Incorrect Module Type."
                                                                        : FirmwareRefusal(c));
    return false;
  }
  return true;
}

void AttachFirmwareHandlers(ConfigForm& f) {
  f.Array<CommandButton>("Browse").On(forms::Event::kClick, [&f](int index) { Browse_Click(f, index); });
  f.Get<forms::CheckBox>("chkTransmitPlat").On(forms::Event::kClick, [&f] {
    auto& appl = f.Get<forms::CheckBox>("chkTransmitAppl");
    // Checking the platform box forces the application box checked and locks it. Unchecking only
    // unlocks it and keeps its value.
    if (f.Get<forms::CheckBox>("chkTransmitPlat").value() == forms::CheckBox::kChecked) {
      appl.SetEnabled(false);
      appl.SetValue(forms::CheckBox::kChecked);
    } else {
      appl.SetEnabled(true);
    }
  });
}

}  // namespace tessary::wizard
