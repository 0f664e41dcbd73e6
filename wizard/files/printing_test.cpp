// Printing the summary page and the error page through the forms layer's printer, and the summary
// page's save button.
#include "forms/login_form.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

namespace person = forms::person;

// Starts the program with the login cancelled, then fills the summary and error boxes with CR LF
// text; the error text has no final line end.
class PrintingTest : public WizardTest {
 protected:
  void SetUp() override {
    Open(FakeFolder("starting"));
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
    C<forms::TextBox>("summaryText").SetText("[NetworkTCP/IP]\r\nSystemIP=10.0.0.5\r\n");
    C<forms::TextBox>("txtError").SetText("Line 3: unknown key\r\nLine 9: bad address");
  }
  void ShowAndClick(int page, const char* button) {
    config().ShowPage(page);
    person::Click(C<forms::CommandButton>(button));
  }
};

TEST_F(PrintingTest, EachPagePrintsItsOwnTextLineByLine) {
  // Each print dialog needs its own expected answer, and true accepts it.
  ui_->ExpectPrinter(true);
  ShowAndClick(5, "PrintButton");
  ui_->ExpectPrinter(true);
  ShowAndClick(22, "PrintError");
  // A final CR LF becomes one line feed and the recorded document gains one more, so the summary
  // ends in two line feeds and the error text in one.
  EXPECT_EQ(ui_->documents(), (std::vector<std::string>{"[NetworkTCP/IP]\nSystemIP=10.0.0.5\n\n",
                                                        "Line 3: unknown key\nLine 9: bad address\n"}));
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(PrintingTest, CancelBeginsNothing) {
  ui_->ExpectPrinter(false);
  ShowAndClick(5, "PrintButton");
  EXPECT_TRUE(ui_->documents().empty());
  EXPECT_EQ(app_->printer().document(), "");
  EXPECT_TRUE(ui_->boxes().empty());
}

// A failed print ends quietly and leaves nothing behind for the next one, which prints only its
// own text.
TEST_F(PrintingTest, FailedPrintLeavesNoHalfDocument) {
  // This stale text is discarded by the KillDoc before printing, and the failed print by the
  // KillDoc in PrintText's catch.
  app_->printer().Print("left by someone else");
  ui_->FailPrinting(true);
  ui_->ExpectPrinter(true);
  ShowAndClick(5, "PrintButton");
  EXPECT_TRUE(ui_->documents().empty());
  EXPECT_EQ(app_->printer().document(), "");
  EXPECT_TRUE(ui_->boxes().empty());

  ui_->FailPrinting(false);
  ui_->ExpectPrinter(true);
  ShowAndClick(22, "PrintError");
  EXPECT_EQ(ui_->documents(), (std::vector<std::string>{"Line 3: unknown key\nLine 9: bad address\n"}));
}

TEST_F(PrintingTest, SaveButtonOpensTheSaveDialog) {
  // An empty file name answers the save dialog as cancelled, so SaveButton_Click records the
  // cancel number and writes nothing.
  ui_->ExpectFile(forms::DialogKind::kSave, "");
  ShowAndClick(5, "SaveButton");
  ASSERT_EQ(ui_->file_dialogs().size(), 1u);
  EXPECT_EQ(ui_->file_dialogs()[0].title, "Save a Configuration File");
  EXPECT_EQ(config().state.SaveDialogError, forms::kCancelErrorNumber);
}

}  // namespace
}  // namespace tessary::wizard::testing
