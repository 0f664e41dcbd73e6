// Printing the summary page and the error page, and the handlers of the files group's buttons.
#include <string>

#include "forms/config_form.h"
#include "files/printing.h"
#include "forms/procedures.h"

namespace tessary::wizard {

// The printer breaks lines at line feeds; the pages' texts end theirs with CR LF.
std::string WithLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

// Prints one page's text after the print dialog. A cancel begins nothing; a failure ends the
// handler silently and leaves no document half built for the next print.
void PrintText(ConfigForm& f, const std::string& text) {
  auto& dialog = f.Get<forms::CommonDialog>("CommonDialog1");
  dialog.cancel_error = true;
  if (dialog.ShowPrinter() != 0) return;
  forms::Printer& printer = f.app().printer();
  printer.KillDoc();
  try {
    printer.Print(WithLineFeeds(text));
    printer.EndDoc();
  } catch (...) {
    printer.KillDoc();
    throw;
  }
}

void AttachFileHandlers(ConfigForm& f) {
  f.Get<forms::CommandButton>("PrintButton").On(forms::Event::kClick, [&f] {
    PrintText(f, f.Get<forms::TextBox>("summaryText").text());
  });
  f.Get<forms::CommandButton>("PrintError").On(forms::Event::kClick, [&f] {
    PrintText(f, f.Get<forms::TextBox>("txtError").text());
  });
  f.Get<forms::CommandButton>("SaveButton").On(forms::Event::kClick, [&f] { SaveButton_Click(f); });
}

}  // namespace tessary::wizard
