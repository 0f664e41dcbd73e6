// Next from the cable page reads a card: the simulated card on a pseudo-terminal, or no card at all.
#include <fstream>

#include "forms/procedures.h"
#include "serial/serial_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::CheckBox;
using forms::CommandButton;

class ReadCardTest : public SerialTest {
 protected:
  void OnCablePage() {
    StartWizard();
    forms::person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
    C<forms::OptionButton>("UserType", 1).SetValue(true);
    config().state.CurrentPage = 2;
    config().ShowPage(2);
    C<CommandButton>("BackButton").SetEnabled(true);
    C<CommandButton>("FinishButton").SetVisible(true);
    C<CommandButton>("FinishButton").SetEnabled(false);
    C<CheckBox>("setCurDateTime").SetValue(CheckBox::kChecked);
  }
  // The step labels but the first are hidden before the read; the read shows its own.
  void ExpectOutcome(bool read) {
    EXPECT_EQ(config().state.CurrentPage, 4);
    EXPECT_TRUE(config().PageFrame(4).visible());
    EXPECT_FALSE(config().PageFrame(2).visible());
    EXPECT_EQ(C<CheckBox>("setCurDateTime").value(), CheckBox::kUnchecked);
    EXPECT_EQ(config().state.VersionLabel, "Management Card v1.0.0");
    EXPECT_EQ(C<forms::Label>("F4Label", 19).visible(), read);
    EXPECT_EQ(C<forms::Label>("F4Label", 20).visible(), !read);
    EXPECT_EQ(C<CommandButton>("NextButton").enabled(), read);
    EXPECT_EQ(C<CommandButton>("FinishButton").enabled(), read);
    for (const char* name : {"BackButton", "CloseButton", "HelpButton"})
      EXPECT_TRUE(C<CommandButton>(name).enabled()) << name;
  }
};

TEST_F(ReadCardTest, CardReadLeadsOnToTheNetworkPage) {
  // A card with its application firmware: it reports a Web port.
  const std::string records = ::testing::TempDir() + "/navigation-card-" + std::to_string(getpid()) + ".records";
  std::ofstream(records) << "NetworkSetup 0 SystemIP 10.0.0.5\nNetworkSetup 0 WebPort 80\n"
                             "NetworkSetup 0 FtpServerAccessEnabled 1\n";
  Card card("navigation", {"--records", records});
  MapPorts({card.path()});
  OnCablePage();
  // While the card is read the wizard's buttons are all off.
  bool frozen = false;
  ui_->At(0.05, [&] {
    frozen = true;
    for (const char* name : {"HelpButton", "CloseButton", "BackButton", "NextButton", "FinishButton"})
      frozen = frozen && !C<CommandButton>(name).enabled();
  });
  forms::person::Click(C<CommandButton>("NextButton"));
  EXPECT_TRUE(frozen);
  ExpectOutcome(true);
  config().state.SettingsSaved = true;
  forms::person::Click(C<CommandButton>("NextButton"));
  EXPECT_EQ(config().state.CurrentPage, 3);
  EXPECT_TRUE(config().PageFrame(3).visible());
  EXPECT_TRUE(C<CommandButton>("FinishButton").enabled());
  EXPECT_FALSE(config().state.SettingsSaved);
}

TEST_F(ReadCardTest, NoCardAsksToTryAgain) {
  OnCablePage();
  forms::person::Click(C<CommandButton>("NextButton"));
  ExpectOutcome(false);
  forms::person::Click(C<CommandButton>("BackButton"));
  EXPECT_EQ(config().state.CurrentPage, 2);
  EXPECT_TRUE(C<CommandButton>("NextButton").enabled());
  EXPECT_FALSE(C<CommandButton>("FinishButton").enabled());
}

}  // namespace
}  // namespace tessary::wizard::testing
