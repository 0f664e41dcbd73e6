/*
 * Builds the About box from a fixed control table and wires its three active controls: OK unloads
 * the box, System Info starts the machine's system-information program, and the picture opens the
 * main configuration form's help. Each load sets the caption from the application title and copies
 * text from labels on the main configuration form. That form supplies the version and three
 * library version lines, so its labels must exist before this box is loaded.
 */
#include "forms/about_form.h"

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "tessary/shell.h"

namespace tessary::wizard {

using forms::Kind;

namespace {
// OK carries both the default and the cancel flag. Disclaimer's caption here is only the first
// line that Form_Load appends to.
const ControlSpec kAboutRows[] = {
    {.kind = Kind::kPictureBox, .name = "picIcon", .rect = {16, 16, 48, 48}, .tool_tip = "Tessary help"},
    {.kind = Kind::kLabel, .name = "lblTitle", .rect = {80, 16, 360, 24}, .caption = "Tessary", .flags = kBold},
    {.kind = Kind::kLabel, .name = "lblVersion", .rect = {80, 42, 360, 20}, .caption = "Version"},
    {.kind = Kind::kLabel, .name = "lblDescription", .rect = {80, 70, 360, 64},
     .caption = "Welcome to the Tessary! The purpose of the Wizard is to allow basic TCP/IP configuration of "
                "your Management Cards either locally, via the serial port of your PC, or remotely, over your "
                "TCP/IP network."},
    {.kind = Kind::kLabel, .name = "Label1", .rect = {80, 140, 360, 20},
     .caption = "Designed for: Qel Network Management Cards"},
    {.kind = Kind::kLabel, .name = "lblDisclaimer", .rect = {80, 168, 360, 72}, .caption = "Application Dlls:"},
    {.kind = Kind::kCommandButton, .name = "cmdOK", .rect = {336, 252, 104, 28}, .caption = "OK",
     .flags = kDefault | kCancel},
    {.kind = Kind::kCommandButton, .name = "cmdSysInfo", .rect = {336, 288, 104, 28}, .caption = "&System Info..."},
};
}  // namespace

// Keeps the Gorlan reference so later handlers can reach the main configuration form through it.
frmAbout::frmAbout(forms::App& app, Gorlan& gorlan) : TableForm(app, "frmAbout"), gorlan_(gorlan) {}

// The tables are reset before any row is added. Handlers are attached only after AddRows, because
// Get finds controls that AddRows has just created.
void frmAbout::Build() {
  ResetTables();
  SetSize(456, 332);
  SetFixedBorder(true);
  SetOwner(&gorlan_.config());
  AddRows(kAboutRows);
  // The icon is loaded from the media folder under the program folder.
  Get<forms::PictureBox>("picIcon").SetPicture(ProgramFolder() + "/media/icon.png");
  Get<forms::CommandButton>("cmdOK").On(forms::Event::kClick, [this] { Unload(); });
  Get<forms::CommandButton>("cmdSysInfo").On(forms::Event::kClick, [this] { StartSysInfo(); });
  // The picture leads to the help document, which names no web site.
  Get<forms::PictureBox>("picIcon").On(forms::Event::kClick, [this] { gorlan_.config().HelpButton_Click(); });
  OnLoad([this] { Form_Load(); });
}

// Runs on every load, so the version and library lines always reflect the main form's labels at
// that moment.
void frmAbout::Form_Load() {
  ConfigForm& config = gorlan_.config();
  SetCaption("About " + app().title());
  Get<forms::Label>("lblVersion").SetCaption("Version " + config.Get<forms::Label>("GuiVersion").caption());
  Get<forms::Label>("lblTitle").SetCaption("Tessary");
  auto& lines = Get<forms::Label>("lblDisclaimer");
  // The three version lines come from element 0 of lblDllVer, element 1 of lblIniDllVer and the
  // single lblBootpDllVer. Each is added after the existing caption with CRLF line breaks.
  lines.SetCaption(lines.caption() + "\r\n" + config.Get<forms::Label>("lblDllVer", 0).caption() + "\r\n" +
                   config.Get<forms::Label>("lblIniDllVer", 1).caption() + "\r\n" +
                   config.Get<forms::Label>("lblBootpDllVer").caption());
}

// An empty program path and a failed detached start both end in the same message box.
void frmAbout::StartSysInfo() {
  std::string program = shell::FindSystemInfoProgram();
  if (program.empty() || !shell::StartDetached(program)) {
    app().MsgBox("System Information Is Unavailable At This Time");
  }
}

}  // namespace tessary::wizard
