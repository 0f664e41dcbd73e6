// The transmission window: finds the card, logs in, sends each settings record, reads it back and
// compares it when asked, makes the card reboot, and reports the outcome with one button.
#pragma once

#include <cstdint>
#include <string>

#include "forms/table_form.h"

namespace tessary::wizard {

class Gorlan;
class ConfigForm;

class ProgressForm : public TableForm {
 public:
  ProgressForm(forms::App& app, Gorlan& gorlan);

  // 1 once a read-back found a difference between what was sent and what the card holds (also when
  // the person went on); Finish shows the comparison report by it.
  int TransmitErrors = 0;
  // True once a Set, Send or Get step failed and the person went on: the transmission then never
  // closes with "Transmission successful.".
  bool StepFailed = false;

  // The express path: the TCP/IP settings only. 1 when the person stopped at a prompt, else 0.
  int ExpressTransmit();
  // The custom path: network, system, SNMP and environmental settings. 1 when the person stopped at
  // a prompt, else 0.
  int SendSettings();

  // True while a transmission runs (the window cannot be closed then).
  bool running() const { return running_; }

  // One settings kind's step: its procedures, Get export, progress values and texts.
  struct RecordStep;

 protected:
  void Build() override;

 private:
  ConfigForm& config() const;
  void Form_Load();
  void OKButton_Click();

  void Begin();
  // Opens the port the search finds and logs in; false after showing why not.
  bool OpenAndLogIn(int progress);
  void SetState(const std::string& text);
  void SetProgress(int value);
  // A failure that ends the transmission: the text stays, OK is shown with the Tag "fail".
  void Fail(const std::string& text);
  // Ends packet mode and closes the port, then offers OK; the Tag stays "fail".
  void EndTransmission();
  // Asks a Yes/No question: true to go on.
  bool Continue(const std::string& question);
  // 1 when the person stopped at a prompt (the transmission has ended then), else 0.
  int Transmit(const RecordStep& step);
  // Reset, reboot wait and the port closed; false when the card refused the reset (reported).
  bool Reboot(int from, double step_seconds);
  // The closing text of a transmission that reached its end; OK shown with the Tag "pass".
  void Succeed(bool show_browser_frame);
  bool Clean() const { return TransmitErrors == 0 && !StepFailed; }

  Gorlan& gorlan_;
  bool running_ = false;
  // Counts OK's browser requests and transmissions: an opener's answer acts only on its own request.
  uint64_t browser_request_ = 0;
};

}  // namespace tessary::wizard
