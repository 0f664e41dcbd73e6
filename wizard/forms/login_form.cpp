/*
 * Builds the login dialog from a control table and moves the login pair between its two text boxes
 * and the main form's state. Loading the dialog loads the main form first and fills the boxes from
 * its state. OK writes both boxes back and Cancel leaves the state untouched. Both record the
 * answer in OkPressed, unload, then wait half a second through the main form's Wait, which keeps
 * Close disabled meanwhile. AskModal shows the dialog modally and returns OkPressed.
 */
#include "forms/login_form.h"

#include "app/gorlan.h"
#include "forms/config_form.h"

namespace tessary::wizard {

using forms::Kind;

namespace {
const ControlSpec kLoginRows[] = {
    {.kind = Kind::kLabel, .name = "lblUsername", .rect = {16, 22, 184, 20}, .caption = "Administrator &User Name:"},
    {.kind = Kind::kTextBox, .name = "LoginFormUsername", .rect = {200, 20, 152, 24}, .max_length = 254},
    {.kind = Kind::kLabel, .name = "lblPassword", .rect = {16, 54, 184, 20}, .caption = "Administrator &Password:"},
    {.kind = Kind::kTextBox, .name = "LoginFormPassword", .rect = {200, 52, 152, 24}, .flags = kPassword,
     .max_length = 254},
    {.kind = Kind::kCommandButton, .name = "cmdOK", .rect = {160, 96, 88, 28}, .caption = "OK", .flags = kDefault},
    {.kind = Kind::kCommandButton, .name = "cmdCancel", .rect = {264, 96, 88, 28}, .caption = "Cancel",
     .flags = kCancel},
};
}  // namespace

LoginForm::LoginForm(forms::App& app, Gorlan& gorlan) : TableForm(app, "LoginForm"), gorlan_(gorlan) {}

void LoginForm::Build() {
  ResetTables();
  SetCaption("Login");
  SetSize(368, 140);
  SetFixedBorder(true);
  SetOwner(&gorlan_.config());
  AddRows(kLoginRows);
  Get<forms::CommandButton>("cmdOK").On(forms::Event::kClick, [this] { cmdOK_Click(); });
  Get<forms::CommandButton>("cmdCancel").On(forms::Event::kClick, [this] { cmdCancel_Click(); });
  OnLoad([this] { Form_Load(); });
}

void LoginForm::Form_Load() {
  // Reading the login pair loads the main form first, so the main window stands before the dialog.
  ConfigForm& config = gorlan_.config();
  config.Load();
  // If the main form failed to start or is not loaded, the dialog closes at once and leaves its
  // boxes unfilled.
  if (config.start_failed() || !config.loaded()) {
    Unload();
    return;
  }
  Get<forms::TextBox>("LoginFormUsername").SetText(config.state.LoginUserName);
  Get<forms::TextBox>("LoginFormPassword").SetText(config.state.LoginPassword);
}

void LoginForm::cmdOK_Click() {
  // Set before Unload, so the flag holds the answer by the time the modal Show in AskModal
  // returns.
  OkPressed = true;
  ConfigForm& config = gorlan_.config();
  config.state.LoginUserName = Get<forms::TextBox>("LoginFormUsername").text();
  config.state.LoginPassword = Get<forms::TextBox>("LoginFormPassword").text();
  Unload();
  config.Wait(0.5);
}

void LoginForm::cmdCancel_Click() {
  OkPressed = false;
  Unload();
  gorlan_.config().Wait(0.5);
}

bool LoginForm::AskModal() {
  if (loaded()) Unload();
  Show(forms::ShowMode::kModal);
  return OkPressed;
}

}  // namespace tessary::wizard
