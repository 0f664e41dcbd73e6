// A started wizard for the field-check tests: stand-in libraries (no check needs a library), the
// login dialog dismissed, and helpers to fill page fields and show a page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "forms/login_form.h"
#include "forms/procedures.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {

namespace person = forms::person;
using forms::Answer;

class CheckTest : public WizardTest {
 protected:
  void SetUp() override {
    Open(FakeFolder("starting"));
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
    ASSERT_TRUE(ui_->boxes().empty());
  }

  // Express mode is "Express (Recommended)" selected on the installation-options page.
  void SetExpress(bool on) { C<forms::OptionButton>("UserType", on ? 0 : 1).SetValue(true); }

  void GoToPage(int page) {
    config().state.CurrentPage = page;
    config().ShowPage(page);
  }

  // Sets the text of a text box or combo box from code.
  void Put(const std::string& name, int index, const std::string& text) {
    forms::Control* control = config().Find(name, index);
    ASSERT_NE(control, nullptr) << name << "(" << index << ")";
    if (control->kind() == forms::Kind::kComboBox) static_cast<forms::ComboBox*>(control)->SetText(text);
    else static_cast<forms::TextBox*>(control)->SetText(text);
  }
  void Put(const std::string& name, const std::string& text) { Put(name, kSingle, text); }

  std::string Text(const std::string& name, int index = kSingle) {
    forms::Control* control = config().Find(name, index);
    if (control->kind() == forms::Kind::kComboBox) return static_cast<forms::ComboBox*>(control)->text();
    return static_cast<forms::TextBox*>(control)->text();
  }

  // Check_Error as the page checks and focus handlers call it.
  int Check(int kind, std::string value, const std::string& label = "Field", const std::string& def = "dflt") {
    return Check_Error(config(), kind, value, true, false, label, def, 0);
  }

  // Every settings field with a value its check takes, outside express mode.
  void FillValidSettings() {
    const std::pair<const char*, const char*> singles[] = {
        {"IPText", "10.0.0.2"},          {"MaskText", "255.255.255.0"}, {"GatewayText", "10.0.0.1"},
        {"tr1cnText", "tandem"},         {"tr2cnText", "tandem"},        {"tr3cnText", "tandem"},
        {"tr4cnText", "tandem"},         {"tr1nmsText", "0.0.0.0"},      {"tr2nmsText", "0.0.0.0"},
        {"tr3nmsText", "0.0.0.0"},       {"tr4nmsText", "0.0.0.0"},      {"sysNameText", "Unknown"},
        {"sysConText", "Unknown"},       {"sysLocText", "Unknown"},      {"FullDate", "01/01/1999"},
        {"SysTime", "12:00:00"},         {"LogoutTime", "3"},            {"AdminUsername", "rvt"},
        {"AdminPassword", "rvt"},        {"UserUsername", "device"},     {"UserPassword", "rvt"},
        {"Probe1HiTmpVal", "60"},        {"Probe1LoTmpVal", "0"},        {"Probe1HiHumVal", "90"},
        {"Probe1LoHumVal", "10"},        {"Probe2HiTmpVal", "60"},       {"Probe2LoTmpVal", "0"},
        {"Probe2HiHumVal", "90"},        {"Probe2LoHumVal", "10"},       {"Filename", "Unknown"},
        {"TelnetPortText", "23"},        {"HttpPort", "80"},             {"TftpAddress", "0.0.0.0"},
        {"FtpAddress", "0.0.0.0"},       {"FtpUsername", "rvt"},         {"FtpPassword", "rvt"},
        {"FtpServerPort", "21"},
    };
    for (const auto& [name, text] : singles) Put(name, text);
    const char* communities[] = {"tandem", "lantern", "tandem2", "lantern2"};
    for (int i = 1; i <= 4; ++i) {
      Put("accnText", i, communities[i - 1]);
      Put("acnmsText", i, "0.0.0.0");
      Put("ContactName", i, "Device " + std::to_string(i));
    }
    Put("txtMD5Auth", 0, "ochre gate signal");
    Put("txtMD5Auth", 1, "ochre gate signal");
    Put("sendUsername", 1, "rvt");
    Put("sendPassword", 1, "rvt");
    Put("sendPort", 1, "21");
  }

  // "Invalid <label>:  <value>" and the default line, as the text and check-box refusals word it.
  static std::string Invalid(const std::string& label, const std::string& value, const std::string& def) {
    return "Invalid " + label + ":  " + value + "\r\nThe default is " + def + " or click Help for details.";
  }
  static std::string InvalidPort(const std::string& label, const std::string& value, const std::string& def) {
    return "Invalid " + label + " port number:  " + value + "\r\nUse the default, " + def +
           " or a number that is greater than 4999 and less than 65536.  Click Help for details.";
  }
  static std::string Express(const std::string& label) {
    return "Use a valid " + label + " other than the default of '0.0.0.0'!";
  }
};

}  // namespace tessary::wizard::testing
