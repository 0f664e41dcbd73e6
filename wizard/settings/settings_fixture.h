// A started wizard with the real libraries, the simulated card reached as COM1, and page values
// set and read through one small table row type.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/simcard/card_process.h"
#include "../tests/wizard_fixture.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "records/records.h"

namespace tessary::wizard::testing {

// Protocol time runs this many times faster in the library and in the card.
inline constexpr unsigned kTimeScale = 10;

inline constexpr const char* kFtpServerWarning =
    "Warning:  Disabling the FTP Server Access will prevent you from \r\n"
    "\tusing this configuration Wizard for future remote downloads.";

enum class Control { kText, kCombo, kCheck, kOption };

// One page control and the value it is to hold: a text, a check box value, or "1" for the option
// that is to be selected.
struct PageValue {
  Control kind;
  const char* name;
  int index;
  std::string value;
};

class SettingsTest : public WizardTest {
 protected:
  void SetUp() override {
    setenv("TESSARY_SERIAL_TIME_SCALE", std::to_string(kTimeScale).c_str(), 1);
    Open();
    ASSERT_TRUE(gorlan_->Start());
    forms::person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
  }
  void TearDown() override {
    if (logged_in_) MERRION(ZNIKEndPacketMode)();
    if (card_) MERRION(ZNIKClose)("COM1");
    card_.reset();
    unsetenv("TESSARY_COM1");
    WizardTest::TearDown();
  }

  // Starts a card and logs into packet mode on it.
  void ConnectCard(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--time-scale", std::to_string(kTimeScale)};
    args.insert(args.end(), extra.begin(), extra.end());
    card_ = std::make_unique<simcard::CardProcess>(args);
    ASSERT_TRUE(card_->started());
    ASSERT_FALSE(card_->path().empty());
    setenv("TESSARY_COM1", card_->device(), 1);
    ASSERT_EQ(MERRION(ZNIKInitializeComport)("COM1", "9600"), 0);
    ASSERT_EQ(MERRION(ZNIKLoginPacketMode)("rvt", "rvt"), 0);
    logged_in_ = true;
  }

  void Put(const PageValue& v) {
    switch (v.kind) {
      case Control::kText: C<forms::TextBox>(v.name, v.index).SetText(v.value); break;
      case Control::kCombo: C<forms::ComboBox>(v.name, v.index).SetText(v.value); break;
      case Control::kCheck: {
        auto& box = C<forms::CheckBox>(v.name, v.index);
        // Turning the FTP server off from code warns as a person's click does.
        if (std::string(v.name) == "FtpServerActive" && box.value() == 1 && v.value != "1")
          ui_->ExpectBox(kFtpServerWarning);
        box.SetValue(std::stoi(v.value));
        break;
      }
      case Control::kOption: C<forms::OptionButton>(v.name, v.index).SetValue(v.value == "1"); break;
    }
  }
  std::string Shown(const PageValue& v) {
    switch (v.kind) {
      case Control::kText: return C<forms::TextBox>(v.name, v.index).text();
      case Control::kCombo: return C<forms::ComboBox>(v.name, v.index).text();
      case Control::kCheck: return std::to_string(C<forms::CheckBox>(v.name, v.index).value());
      case Control::kOption: return C<forms::OptionButton>(v.name, v.index).value() ? "1" : "0";
    }
    return {};
  }
  void PutAll(const std::vector<PageValue>& values) {
    for (const PageValue& v : values) Put(v);
  }
  // Every value changed: texts get another text, check boxes flip, and another option of the
  // row is chosen.
  void Scramble(const std::vector<PageValue>& values) {
    for (const PageValue& v : values) {
      PageValue other = v;
      switch (v.kind) {
        case Control::kText:
        case Control::kCombo: other.value = "scrambled"; break;
        case Control::kCheck: other.value = v.value == "1" ? "0" : "1"; break;
        case Control::kOption:
          other.name = std::string(v.name) == "acnaOption" ? "acreOption" : "acnaOption";
          other.value = "1";
          break;
      }
      Put(other);
    }
  }
  void ExpectShown(const std::vector<PageValue>& values) {
    for (const PageValue& v : values) EXPECT_EQ(Shown(v), v.value) << v.name << '(' << v.index << ')';
  }

  void SelectAll(bool on) {
    for (const char* list : {"lstNetwork", "lstSystem", "lstSnmp", "lstDashwell"}) {
      auto& box = C<forms::ListBox>(list);
      for (int i = 0; i < box.ListCount(); ++i) box.SetSelected(i, on);
    }
  }
  void BuildEnables() {
    SetSubpacketEnables(config().records, C<forms::ListBox>("lstNetwork"), C<forms::ListBox>("lstSystem"),
                        C<forms::ListBox>("lstSnmp"), C<forms::ListBox>("lstDashwell"));
  }

  // The comparison table's entries as "label|page|card".
  std::vector<std::string> Compared() {
    const ValidationState& v = config().validation;
    std::vector<std::string> out;
    for (int i = 0; i < v.CompareCount; ++i)
      out.push_back(v.CompareName[i] + "|" + v.CompareSent[i] + "|" + v.CompareCard[i]);
    return out;
  }

  std::unique_ptr<simcard::CardProcess> card_;
  bool logged_in_ = false;
};

}  // namespace tessary::wizard::testing
