/*
 * Builds the warning shown when the help document's viewer cannot be opened, from a three-row
 * control table. Both buttons only unload the form, so either answer simply closes the notice.
 */
#include "forms/missing_form.h"

namespace tessary::wizard {

using forms::Kind;

namespace {
const ControlSpec kMissingRows[] = {
    {.kind = Kind::kLabel, .name = "Label1", .rect = {16, 20, 288, 40},
     .caption = "Unable to launch the document viewer"},
    {.kind = Kind::kCommandButton, .name = "OKButton", .rect = {112, 72, 88, 28}, .caption = "OK", .flags = kDefault},
    {.kind = Kind::kCommandButton, .name = "CancelButton", .rect = {216, 72, 88, 28}, .caption = "Cancel",
     .flags = kCancel},
};
}  // namespace

frmMissing::frmMissing(forms::App& app, forms::Form* owner) : TableForm(app, "frmMissing"), owner_(owner) {}

void frmMissing::Build() {
  ResetTables();
  SetCaption("Warning");
  SetSize(320, 116);
  SetFixedBorder(true);
  // Without an owner passed to the constructor, the form is given none.
  if (owner_) SetOwner(owner_);
  AddRows(kMissingRows);
  for (const char* button : {"OKButton", "CancelButton"})
    Get<forms::CommandButton>(button).On(forms::Event::kClick, [this] { Unload(); });
}

}  // namespace tessary::wizard
