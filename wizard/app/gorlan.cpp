/*
 * Owns the wizard's forms, each built once against one forms App, and registers that App as the
 * one that waiting library calls run through. Start shows the login form, and Run adds the event
 * loop; both read the main form's start flag to give the exit status.
 */
#include "app/gorlan.h"

#include "app/binding.h"

#include "forms/about_form.h"
#include "forms/attention_form.h"
#include "forms/bootp_config_form.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/missing_form.h"
#include "forms/progress_form.h"

namespace tessary::wizard {

Gorlan::Gorlan(forms::App& app)
    : app_(app),
      config_(std::make_unique<ConfigForm>(app, *this)),
      login_(std::make_unique<LoginForm>(app, *this)),
      about_(std::make_unique<frmAbout>(app, *this)),
      missing_(std::make_unique<frmMissing>(app, config_.get())),
      progress_(std::make_unique<ProgressForm>(app, *this)),
      attention_(std::make_unique<Attention>(app, *this)),
      bootp_config_(std::make_unique<BootpConfig>(app, *this)) {
  SetBlockingApp(&app);
}

Gorlan::~Gorlan() {
  // Clears the registration only while it still points at this App, so a registration made later
  // for another App is left in place.
  if (BlockingApp() == &app_) SetBlockingApp(nullptr);
}

bool Gorlan::Start() {
  login_->Show();
  return !config_->start_failed();
}

int Gorlan::Run() {
  if (!Start()) return 1;
  app_.Run();
  return config_->start_failed() ? 1 : 0;
}

}  // namespace tessary::wizard
