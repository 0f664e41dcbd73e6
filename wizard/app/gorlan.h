// The wizard program: its forms, created once and loaded on first use, as a forms runtime would.
#pragma once

#include <memory>

#include "tessary/forms.h"

namespace tessary::wizard {

class ConfigForm;
class LoginForm;
class frmAbout;
class frmMissing;
class ProgressForm;
class Attention;
class BootpConfig;

class Gorlan {
 public:
  explicit Gorlan(forms::App& app);
  ~Gorlan();
  Gorlan(const Gorlan&) = delete;
  Gorlan& operator=(const Gorlan&) = delete;

  forms::App& app() const { return app_; }
  ConfigForm& config() const { return *config_; }
  LoginForm& login() const { return *login_; }
  frmAbout& about() const { return *about_; }
  frmMissing& missing() const { return *missing_; }
  ProgressForm& progress() const { return *progress_; }
  Attention& attention() const { return *attention_; }
  BootpConfig& bootp_config() const { return *bootp_config_; }

  // Shows the start form (the login dialog), which loads the main form first. False when the
  // start failed and the program is to end with a failure status.
  bool Start();
  // Start, then the event loop until no form is left. The process exit status.
  int Run();

 private:
  forms::App& app_;
  std::unique_ptr<ConfigForm> config_;
  std::unique_ptr<LoginForm> login_;
  std::unique_ptr<frmAbout> about_;
  std::unique_ptr<frmMissing> missing_;
  std::unique_ptr<ProgressForm> progress_;
  std::unique_ptr<Attention> attention_;
  std::unique_ptr<BootpConfig> bootp_config_;
};

}  // namespace tessary::wizard
