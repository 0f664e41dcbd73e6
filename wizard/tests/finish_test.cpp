// Finish without a card: the early finish ("&Finish >>") with its page checks, and the browser
// opened at a card's address through the desktop's opener.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "forms/login_form.h"
#include "forms/procedures.h"
#include "forms/progress_form.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::CommandButton;
namespace person = forms::person;

// Fixture for the early Finish: each test starts on the main form with the login cancelled and the
// shipped defaults loaded, with entries that pass the page checks.
class FinishEarly : public WizardTest {
 protected:
  void SetUp() override {
    Open();
    // Start must succeed before the login form exists to be cancelled; the later steps need the
    // main form it leads to.
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
    // Pages that pass their checks: the shipped defaults with an address of the person's.
    openDefaults(config());
    // The defaults must load as a settings file does (LoadResult 1) before the text boxes are
    // filled, or the later values could be overwritten.
    ASSERT_EQ(config().state.LoadResult, 1);
    C<forms::TextBox>("IPText").SetText("10.0.0.9");
    // The current-date box is cleared so that the typed date and time are the values the checks
    // see.
    C<forms::CheckBox>("setCurDateTime").SetValue(0);
    C<forms::TextBox>("FullDate").SetText("02/28/2024");
    C<forms::TextBox>("SysTime").SetText("13:14:15");
  }
  void TearDown() override {
    // Drops the opener set by the browser test so a later test does not run it.
    unsetenv("TESSARY_OPENER");
    WizardTest::TearDown();
  }
  // A page of the custom road with the early Finish offered, as Next leaves it.
  void OnPage(int page, int user_type) {
    // Index 1 picks the custom road and index 0 the express road, as the tests below use them.
    C<forms::OptionButton>("UserType", user_type).SetValue(true);
    config().state.CurrentPage = page;
    config().ShowPage(page);
    auto& finish = C<CommandButton>("FinishButton");
    finish.SetCaption("&Finish >>");
    finish.SetVisible(true);
    finish.SetEnabled(true);
    // With Next off, only Finish can move the wizard off the page.
    C<CommandButton>("NextButton").SetEnabled(false);
  }
  // Page 15 is where the custom early finish lands: the side picture is hidden, help follows page
  // 15's frame, and Finish is off while Back and Next are on.
  void ExpectPage15() {
    EXPECT_EQ(config().state.CurrentPage, 15);
    EXPECT_TRUE(config().PageFrame(15).visible());
    EXPECT_FALSE(C<forms::PictureBox>("PictureBox").visible());
    EXPECT_EQ(C<forms::CommonDialog>("OpenConfig").help_context(), config().PageFrame(15).help_context());
    EXPECT_TRUE(C<CommandButton>("BackButton").enabled());
    EXPECT_TRUE(C<CommandButton>("NextButton").enabled());
    EXPECT_FALSE(C<CommandButton>("FinishButton").enabled());
  }
};

TEST_F(FinishEarly, FailedCheckKeepsThePage) {
  OnPage(9, 1);
  // Giving both users the same name fails page 9's check, so Finish must leave everything as it
  // was.
  C<forms::TextBox>("UserUsername").SetText(C<forms::TextBox>("AdminUsername").text());
  // The box is expected before the click so the fixture answers it when it appears.
  ui_->ExpectBox("The Administrator User Name and the Device Manager User Name can not have the same value.");
  person::Click(C<CommandButton>("FinishButton"));
  EXPECT_EQ(config().state.CurrentPage, 9);
  EXPECT_TRUE(config().PageFrame(9).visible());
  EXPECT_FALSE(config().PageFrame(15).visible());
  EXPECT_TRUE(C<CommandButton>("FinishButton").enabled());
}

TEST_F(FinishEarly, CustomJumpsToTheSettingsChoice) {
  struct Case {
    int page;
    bool hidden;  // the page left is hidden
  } cases[] = {{3, true}, {4, true}, {6, true}, {14, true}, {5, false}};
  for (const Case& c : cases) {
    OnPage(c.page, 1);
    // Set before each click so the check below shows that only leaving page 4 marks the settings
    // unsaved.
    config().state.SettingsSaved = true;
    person::Click(C<CommandButton>("FinishButton"));
    ExpectPage15();
    EXPECT_EQ(config().PageFrame(c.page).visible(), !c.hidden) << c.page;
    EXPECT_EQ(config().state.SettingsSaved, c.page != 4) << c.page;
  }
}

TEST_F(FinishEarly, ExpressJumpsToTheSerialPageAndOffersApply) {
  OnPage(3, 0);
  C<forms::TextBox>("MaskText").SetText("255.0.0.0");
  C<forms::TextBox>("GatewayText").SetText("10.0.0.1");
  C<forms::TextBox>("TftpAddress").SetText("10.0.0.2");
  C<forms::TextBox>("FtpAddress").SetText("10.0.0.3");
  // Express refuses the zero addresses of the defaults everywhere.
  for (int row = 1; row <= 4; ++row) {
    C<forms::TextBox>("acnmsText", row).SetText("10.0.1." + std::to_string(row));
    C<forms::TextBox>("tr" + std::to_string(row) + "nmsText").SetText("10.0.2." + std::to_string(row));
  }
  person::Click(C<CommandButton>("FinishButton"));
  EXPECT_EQ(config().state.CurrentPage, 17);
  EXPECT_TRUE(config().PageFrame(17).visible());
  EXPECT_FALSE(config().PageFrame(3).visible());
  EXPECT_EQ(C<CommandButton>("FinishButton").caption(), "&Apply");
  EXPECT_EQ(C<forms::CommonDialog>("OpenConfig").help_context(), 7);
  // The early Finish only changes the page; sending waits for Apply.
  EXPECT_FALSE(gorlan_->progress().loaded());  // the next click sends
}

TEST_F(FinishEarly, WebStartupOpensTheAddressOrSaysNoBrowser) {
  std::string opener = FakeOpener(0, "early-opener");
  setenv("TESSARY_OPENER", opener.c_str(), 1);
  std::vector<bool> opened;
  auto then = [&opened](bool ok) { opened.push_back(ok); };
  WebStartup(config(), "10.0.0.9", then);
  // The opener runs in the background; waiting keeps the log in call order.
  ui_->AwaitBackground();
  WebStartup(config(), "", then);
  ui_->AwaitBackground();
  EXPECT_EQ(opened, (std::vector<bool>{true, true}));
  EXPECT_EQ(ReadAll(opener + ".log"), "http://10.0.0.9\nhttp://\n");

  // This opener fails, so the callback gets false and the no-browser box is shown.
  std::string failing = FakeOpener(3);
  setenv("TESSARY_OPENER", failing.c_str(), 1);
  ui_->ExpectBox("A Network browser could not be detected.");
  WebStartup(config(), "10.0.0.9", then);
  ui_->AwaitBackground();
  EXPECT_EQ(opened, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(ReadAll(failing + ".log"), "http://10.0.0.9\n");
}

}  // namespace
}  // namespace tessary::wizard::testing
