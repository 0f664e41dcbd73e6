// The main form: one frame per page (0 to 26), the wizard's buttons, timers and public state.
// Its handlers are split by page group over several files; this header is what they share.
#pragma once

#include <string>

#include "forms/table_form.h"
#include "files/files_state.h"
#include "records/records.h"
#include "serial/serial_state.h"
#include "validation/validation_state.h"
#include "validation/field_table.h"
#include "validation/summary_table.h"

namespace tessary::wizard {

class Gorlan;

// The main form's public state, read and written by every group of handlers.
struct WizardState {
  std::string LoginUserName = "rvt";  // login pair of every packet-mode login
  std::string LoginPassword = "rvt";
  std::string StartDirectory;         // current directory at start, base of support and temporary files
  int CurrentPage = 0;
  bool RemoteExpressMode = false;
  int AutoLoadIpList = 0;
  bool SettingsSaved = true;
  bool NetworkAvailable = false;
  int FirmwareFileState = 1;
  int FirmwareFileKind = 1;
  std::string VersionLabel;
  int LoadResult = 1;
  int SaveDialogError = 0;
  int SearchTextStep = 0;
  // True once Next has left the welcome page: choices made on later pages are then the person's.
  bool LeftWelcome = false;
};

class ConfigForm : public TableForm {
 public:
  static constexpr const char* kGuiVersion = "v3.0.1";

  ConfigForm(forms::App& app, Gorlan& gorlan);

  WizardState state;
  Gorlan& gorlan() const { return gorlan_; }
  Records records;        // the settings records exchanged with Merrion
  ErrorInfoTable ErrInfo; // the field table, filled at start-up
  SummaryTable summary;   // the flat list of the pages' settings
  ValidationState validation;
  SerialState serial;
  FilesState files;

  // Start-up.
  void LocalNetworkStatus(bool En_Dis);
  int CheckDllVersions();
  // True when the start-up ended the program (a library failed to start or had a wrong version).
  bool start_failed() const { return start_failed_; }

  // Shell handlers.
  void CloseButton_Click();
  void HelpButton_Click();
  void Wait(double waitTime);
  void ShowAbout();
  // Ends the program: closes the BOOTP server's socket when it came up and unloads every form.
  void EndProgram();
  // True while a handler runs a busy wait: closing is refused then.
  bool busy() const { return busy_ > 0; }

  // The frame of a page.
  forms::Frame& PageFrame(int page) const;
  // Shows one page's frame and hides the others; the side picture follows the page's width.
  void ShowPage(int page);

 protected:
  void Build() override;

 private:
  void Form_Load();
  void Form_Resize();
  void Form_KeyDown(int& key, int shift);
  bool Form_QueryUnload();
  void tbsOptions_Click();
  void TarnwellStartup_Timer();
  int CloseBootpListener();
  // Offers to save unsaved settings before closing: true when the program may close.
  bool OfferSaveBeforeClose();
  void UnloadAll();

  Gorlan& gorlan_;
  bool start_failed_ = false;
  int busy_ = 0;
  bool close_disabled_by_wait_ = false;
  forms::WindowState last_window_state_ = forms::WindowState::kNormal;
};

}  // namespace tessary::wizard
