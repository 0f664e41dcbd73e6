/*
 * Warns before settings go to more than one card. display disables the main form and lists which
 * of five network-list items are selected. Back, or the close box, re-enables the main form and
 * returns it to page 15, where settings are chosen. OK unloads this window, re-enables the main
 * form, moves to page 19 and may load the saved FTP address list. Both paths copy the new page
 * frame's help context into the OpenConfig dialog. The main form is disabled both on load and in
 * display, so it stays disabled until one of these paths runs.
 */
#include "forms/attention_form.h"

#include <string>

#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

using forms::Kind;

namespace {
// NetworkList has no caption in the table; display fills it.
const ControlSpec kAttentionRows[] = {
    {.kind = Kind::kLabel, .name = "Label2", .rect = {16, 16, 368, 84},
     .caption = "If these settings are transmitted to more than one Management Card, then the following "
                "settings will be excluded from the transfer since changes to these settings can adversely "
                "affect future access to the Management Cards."},
    {.kind = Kind::kLabel, .name = "NetworkList", .rect = {40, 100, 328, 78}, .flags = kBold},
    {.kind = Kind::kLabel, .name = "Label3", .rect = {16, 180, 368, 36},
     .caption = "Click OK to continue or click Back to modify settings."},
    {.kind = Kind::kCommandButton, .name = "Back", .rect = {184, 224, 88, 28}, .caption = "&Back",
     .flags = kCancel},
    {.kind = Kind::kCommandButton, .name = "Ok", .rect = {288, 224, 88, 28}, .caption = "&OK", .flags = kDefault},
};

// The items of the settings-selection network list that a list of cards must not share, with the
// text each adds; System IP ends its line.
struct Item {
  int index;
  const char* text;
};
// Each index is an item number in lstNetwork. Only System IP ends with CRLF, so the others run on
// one line. Items 0, 1 and 8 give "System I.P. \r\nSubnet Mask FTP Server Access".
const Item kItems[] = {{0, "System I.P. \r\n"}, {1, "Subnet Mask "}, {2, "Default Gateway "},
                       {3, "BOOTP Enable "},    {8, "FTP Server Access"}};

// Copies the page frame's help context into the OpenConfig common dialog.
void SetHelpFrom(ConfigForm& f, int page) {
  f.Get<forms::CommonDialog>("OpenConfig").SetHelpContext(f.PageFrame(page).help_context());
}
}  // namespace

Attention::Attention(forms::App& app, Gorlan& gorlan) : TableForm(app, "Attention"), gorlan_(gorlan) {}

void Attention::Build() {
  ResetTables();
  SetCaption("Attention");
  SetSize(400, 268);
  SetFixedBorder(true);
  SetOwner(&gorlan_.config());
  AddRows(kAttentionRows);
  Get<forms::CommandButton>("Back").On(forms::Event::kClick, [this] { Back_Click(); });
  Get<forms::CommandButton>("Ok").On(forms::Event::kClick, [this] { Ok_Click(); });
  OnLoad([this] { gorlan_.config().SetEnabled(false); });
  // The close box is Back: the main window must not stay disabled.
  OnQueryUnload([this] {
    ReturnToSelection();
    return true;
  });
}

void Attention::display() {
  ConfigForm& f = gorlan_.config();
  f.SetEnabled(false);
  auto& network = f.Get<forms::ListBox>("lstNetwork");
  std::string text;
  bool any = false;
  for (const Item& item : kItems) {
    // Unselected items add nothing; the order of kItems fixes the order of the text.
    if (!network.Selected(item.index)) continue;
    text += item.text;
    any = true;
  }
  // With nothing selected the label keeps its earlier caption: empty from the table, or the text
  // of an earlier display.
  if (any) Get<forms::Label>("NetworkList").SetCaption(text);
}

// Order on the main form: page 15 is shown and made current, the picture and page 16 are hidden,
// Next is enabled and Finish disabled.
void Attention::ReturnToSelection() {
  ConfigForm& f = gorlan_.config();
  f.SetEnabled(true);
  f.PageFrame(15).SetVisible(true);
  f.state.CurrentPage = 15;
  f.Get<forms::PictureBox>("PictureBox").SetVisible(false);
  f.PageFrame(16).SetVisible(false);
  f.Get<forms::CommandButton>("NextButton").SetEnabled(true);
  f.Get<forms::CommandButton>("FinishButton").SetEnabled(false);
  SetHelpFrom(f, 15);
}

void Attention::Back_Click() {
  ReturnToSelection();
  Unload();
}

void Attention::Ok_Click() {
  ConfigForm& f = gorlan_.config();
  // The window is unloaded before the main form is re-enabled and page 19 is shown.
  Unload();
  f.SetEnabled(true);
  f.PageFrame(19).SetVisible(true);
  f.Get<forms::PictureBox>("PictureBox").SetVisible(true);
  f.PageFrame(16).SetVisible(false);
  // When AutoLoadIpList is set, the list is read from Support/ftpinfo.csv under the start
  // directory.
  if (f.state.AutoLoadIpList) OpenFtpInfo(f, f.state.StartDirectory + "/Support/ftpinfo.csv");
  SetHelpFrom(f, 19);
}

}  // namespace tessary::wizard
