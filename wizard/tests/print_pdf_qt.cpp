// The summary page printed through Qt's print dialog and printer, into a PDF file: the real path
// that the headless tests stand in for. Built only where the Qt view is (it links tessary_forms_qt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "tessary/forms_qt.h"

namespace tessary::wizard {
namespace {

TEST(PrintPdfQt, SummaryPagePrintsToAPdfFileThroughQt) {
  static int argc = 1;
  static char name[] = "wizard_print_pdf_qt_test";
  static char* argv[] = {name, nullptr};
  QApplication qt(argc, argv);
  SetProgramFolder(std::string(TESSARY_BIN_DIR) + "/fakes/starting");
  forms::App app("Tessary");
  forms::QtView view(app);
  {
    Gorlan gorlan(app);
    ConfigForm& f = gorlan.config();
    f.Load();
    f.ShowPage(5);
    f.Get<forms::TextBox>("summaryText").SetText("[NetworkTCP/IP]\r\nSystemIP=10.0.0.5\r\n");

    const std::string pdf = ::testing::TempDir() + "/summary-" + std::to_string(::getpid()) + ".pdf";
    std::remove(pdf.c_str());
    view.printer().setOutputFormat(QPrinter::PdfFormat);
    view.printer().setOutputFileName(QString::fromStdString(pdf));
    // The person accepts the print dialog as it comes up.
    bool accepted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        accepted = true;
        dialog->accept();
      }
    });
    poll.start(20);
    f.Get<forms::CommandButton>("PrintButton").Raise(forms::Event::kClick);
    poll.stop();
    EXPECT_TRUE(accepted);

    std::ifstream printed(pdf, std::ios::binary);
    std::string head(5, '\0');
    printed.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    printed.seekg(0, std::ios::end);
    EXPECT_GT(printed.tellg(), 500);
    std::remove(pdf.c_str());
    for (forms::Form* form : app.LoadedForms()) form->Unload();
  }
  SetProgramFolder("");
}

}  // namespace
}  // namespace tessary::wizard
