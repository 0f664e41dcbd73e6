// Message boxes, common dialogs, the printer and the media controls.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "fixture.h"

using forms::Answer;
using forms::Buttons;
using forms::CommonDialog;
using forms::DialogKind;
using forms::Icon;
using forms::Rect;

namespace {

class FormsServices : public FormsTest {
 public:
  CommonDialog* dlg = nullptr;
  forms::Animation* anim = nullptr;
  forms::Audio* audio = nullptr;
  // form is declared after the three pointers, so their null initialisers have already run and
  // cannot overwrite what its builder lambda assigns to dlg, anim and audio.
  TestForm form{app, "Main", [this](TestForm& f) {
                  dlg = f.Add<CommonDialog>("OpenConfig", nullptr, Rect{});
                  anim = f.Add<forms::Animation>("anim", nullptr, Rect{});
                  audio = f.Add<forms::Audio>("Audio", nullptr, Rect{});
                }};
  // Every test starts with the main form shown, so the three controls are live before any call on
  // them.
  void SetUp() override { form.Show(); }
};

// The three ExpectBox calls queue scripted answers that the MsgBox calls use up in the same order;
// the third gives no answer, and MsgBox returns kOk for it.
TEST_F(FormsServices, BoxesAreAnsweredInOrderAndLogged) {
  ui.ExpectBox("Close Tessary?", Answer::kCancel);
  ui.ExpectBox("Save the current settings?", Answer::kNo);
  ui.ExpectBox("Transmission successful.");
  EXPECT_EQ(app.MsgBox("Close Tessary?", Buttons::kOkCancel), Answer::kCancel);
  EXPECT_EQ(app.MsgBox("Save the current settings?", Buttons::kYesNoCancel, Icon::kQuestion), Answer::kNo);
  EXPECT_EQ(app.MsgBox("Transmission successful.", Buttons::kOk, Icon::kInformation, "Warning"), Answer::kOk);
  EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"Close Tessary?", "Save the current settings?",
                                                     "Transmission successful."}));
  EXPECT_EQ(ui.boxes()[0].title, "Tessary") << "the program's title by default";
  EXPECT_EQ(ui.boxes()[1].icon, Icon::kQuestion);
  EXPECT_EQ(ui.boxes()[2].title, "Warning");
  // Zero pending answers proves every scripted answer was used and none is left to leak into a
  // later box.
  EXPECT_EQ(ui.PendingAnswers(), 0u);
}

// The shape of a wizard field: GotFocus keeps the old value, LostFocus checks the new one and
// puts the old one back with a message; the button's click runs after that check.
TEST_F(FormsServices, FieldCheckComesBeforeTheButtonsClick) {
  std::string old_value;
  std::vector<std::string> steps;
  forms::TextBox* ip = nullptr;
  TestForm page(app, "Config", [&](TestForm& f) {
    ip = f.Add<forms::TextBox>("IPText", nullptr, Rect{});
    auto* next = f.Add<forms::CommandButton>("NextButton", nullptr, Rect{}, "&Next >");
    ip->SetText("10.0.0.1");
    ip->On(forms::Event::kGotFocus, [&] { old_value = ip->text(); });
    ip->On(forms::Event::kLostFocus, [&] {
      if (ip->text().find_first_not_of("0123456789.") == std::string::npos) return;
      app.MsgBox("System IP Address is invalid.", Buttons::kOk, Icon::kExclamation);
      ip->SetText(old_value);
      steps.push_back("restored");
    });
    next->On(forms::Event::kClick, [&] { steps.push_back("next with " + ip->text()); });
  });
  page.Show();
  forms::person::Type(*ip, "10.0.0.x");
  // The box is scripted after the typing and before the click, because it only appears when the
  // click takes focus away from the field.
  ui.ExpectBox("System IP Address is invalid.");
  forms::person::Click(*page.Find("NextButton"));
  // "restored" comes first: LostFocus ran, put the old text back, and only then did the click
  // handler read it.
  EXPECT_EQ(steps, (std::vector<std::string>{"restored", "next with 10.0.0.1"}));
  EXPECT_EQ(ui.boxes().back().icon, Icon::kExclamation);
}

TEST_F(FormsServices, UnexpectedOrWrongBoxesFailWithTheirText) {
  // With capture on, each failure message lands in captured, so a case can check its text instead
  // of failing the test.
  capture = true;
  struct Case {
    const char* what;
    std::function<void(FormsServices&)> script;
    std::string text;
    Buttons buttons;
    Answer answer;
    const char* failure;
  };
  // Each case pairs a script of expectations with a box that does not match it, and gives what
  // MsgBox returns then: an unexpected yes/no box answers No, and an OK box or an impossible
  // answer gives Ok.
  const Case cases[] = {
      {"nothing expected", [](FormsServices&) {}, "Unknown frame number.", Buttons::kOk, Answer::kOk,
       "unexpected message box: \"Unknown frame number.\""},
      {"dismissing yes/no", [](FormsServices&) {}, "Overwrite?", Buttons::kYesNo, Answer::kNo, "\"Overwrite?\""},
      {"other text", [](FormsServices& t) { t.ui.ExpectBox("Close Tessary?", Answer::kOk); }, "Quit?",
       Buttons::kOkCancel, Answer::kOk, "\"Quit?\" where \"Close Tessary?\" was expected"},
      {"answer not offered", [](FormsServices& t) { t.ui.ExpectBox("Done.", Answer::kYes); }, "Done.",
       Buttons::kOk, Answer::kOk, "answer Yes is not a button of \"Done.\""},
      {"a dialog expected instead", [](FormsServices& t) { t.ui.ExpectFile(DialogKind::kOpen, ""); }, "Oops",
       Buttons::kOkCancel, Answer::kCancel, "(expected open dialog cancelled)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that exactly one failure, the one from this case's box, is counted.
    captured.clear();
    c.script(*this);
    EXPECT_EQ(app.MsgBox(c.text, c.buttons), c.answer);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_NE(captured[0].find(c.failure), std::string::npos) << captured[0];
  }
  // The mismatching box in the last case left the open-dialog expectation queued; ShowOpen uses it
  // now, and its empty path is a cancel that returns 0.
  EXPECT_EQ(dlg->ShowOpen(), 0);  // the open dialog that the last case expected
  EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(FormsServices, UnusedAnswersAreReportedAtTheEnd) {
  std::vector<std::string> reported;
  {
    forms::App other("Tessary");
    // The host is destroyed at the closing brace with both answers unused, and it reports each
    // through this callback in the order they were queued.
    forms::Headless host(other, [&](const std::string& m) { reported.push_back(m); });
    host.ExpectBox("Close Tessary?", Answer::kOk);
    host.ExpectFile(DialogKind::kSave, "/tmp/x.ini");
  }
  EXPECT_EQ(reported, (std::vector<std::string>{
                          "scripted answer never used: message box \"Close Tessary?\" answered OK",
                          "scripted answer never used: save dialog choosing \"/tmp/x.ini\""}));
}

TEST_F(FormsServices, FileDialogsReportCancelAsTheCallerAsked) {
  dlg->dialog_title = "Open Default Configuration File";
  dlg->filter = "INI Files (*.ini)|*.ini|Binary Files (*.cfg)|*.cfg";
  // The flags value is passed through unchanged, as the check on the recorded request shows.
  dlg->flags = 0x80004;
  dlg->file_name = "";
  // With cancel_error set, an empty choice returns kCancelErrorNumber and leaves file_name empty;
  // the next two calls show a plain cancel returning 0 and a real choice being copied in.
  dlg->cancel_error = true;
  ui.ExpectFile(DialogKind::kOpen, "");
  EXPECT_EQ(dlg->ShowOpen(), forms::kCancelErrorNumber);
  EXPECT_EQ(dlg->file_name, "");
  dlg->cancel_error = false;
  dlg->file_name = "kept";
  ui.ExpectFile(DialogKind::kSave, "");
  EXPECT_EQ(dlg->ShowSave(), 0);
  EXPECT_EQ(dlg->file_name, "kept") << "a cancel without CancelError leaves the name";
  ui.ExpectFile(DialogKind::kOpen, "/data/site.cfg");
  EXPECT_EQ(dlg->ShowOpen(), 0);
  EXPECT_EQ(dlg->file_name, "/data/site.cfg");
  ASSERT_EQ(ui.file_dialogs().size(), 3u);
  const auto& request = ui.file_dialogs()[0];
  EXPECT_EQ(request.title, "Open Default Configuration File");
  EXPECT_EQ(request.flags, 0x80004u);
  // The two description/pattern pairs of the filter text are stored as two entries.
  EXPECT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(ui.file_dialogs()[1].kind, DialogKind::kSave);
}

TEST_F(FormsServices, DefaultExtensionIsAddedToANameWithoutOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/a/site", "/home/a/site.INI"},
      {"/home/a/site.ini", "/home/a/site.ini"},
      {"/home/a.b/site", "/home/a.b/site.INI"},
  };
  // ".INI" is added only when the last path component has no dot: "/home/a.b/site" still gets it,
  // and the existing ".ini" is kept in its own case.
  dlg->default_ext = "INI";
  for (auto [chosen, expected] : cases) {
    ui.ExpectFile(DialogKind::kSave, chosen);
    EXPECT_EQ(dlg->ShowSave(), 0);
    EXPECT_EQ(dlg->file_name, expected);
  }
}

TEST_F(FormsServices, FilterTextSplitsIntoPairs) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  const std::pair<const char*, Pairs> cases[] = {
      {"", {}},
      {"Text Files (*.txt)|*.txt", {{"Text Files (*.txt)", "*.txt"}}},
      {"A|*.a|B|*.b", {{"A", "*.a"}, {"B", "*.b"}}},
      {"A|*.a|B", {{"A", "*.a"}}},
      {"A||B|*.b|", {{"A", ""}, {"B", "*.b"}}},
  };
  // Text splits at '|' into description/pattern pairs: a description with no pattern ("A|*.a|B")
  // is dropped, an empty pattern ("A||") is kept, and a trailing '|' adds nothing.
  for (const auto& [text, pairs] : cases) EXPECT_EQ(forms::ParseFilter(text), pairs) << text;
}

TEST_F(FormsServices, PrinterCollectsTextUntilTheDocumentEnds) {
  // A cancelled printer dialog returns kCancelErrorNumber, and an accepted one returns 0.
  dlg->cancel_error = true;
  ui.ExpectPrinter(false);
  EXPECT_EQ(dlg->ShowPrinter(), forms::kCancelErrorNumber);
  ui.ExpectPrinter(true);
  EXPECT_EQ(dlg->ShowPrinter(), 0);
  app.printer().Print("line one\r\nline two");
  EXPECT_TRUE(app.printer().EndDoc());
  app.printer().Print("dropped");
  app.printer().KillDoc();
  app.printer().Print("second");
  ui.FailPrinting(true);
  EXPECT_FALSE(app.printer().EndDoc());
  EXPECT_EQ(app.printer().document(), "") << "a failed document is finished too";
  // Only the first document reaches the printer, with a "\n" added at its end: KillDoc threw away
  // "dropped", and the failed EndDoc threw away "second".
  EXPECT_EQ(ui.documents(), (std::vector<std::string>{"line one\r\nline two\n"}));
}

TEST_F(FormsServices, MediaControlsNeverFailOnMissingFiles) {
  EXPECT_FALSE(anim->Open("/nonexistent/searchcard.avi"));
  anim->Play();
  EXPECT_FALSE(anim->playing());
  char path[] = "/tmp/forms_media_XXXXXX";
  // mkstemp creates a real, empty file, enough for Open to succeed where the missing path failed.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_TRUE(anim->Open(path));
  anim->Play();
  EXPECT_TRUE(anim->playing());
  anim->Close();
  EXPECT_FALSE(anim->playing());
  // Automatic play switched on before the open, as the welcome page does.
  anim->SetAutoPlay(true);
  // A failed open with auto play on starts nothing; only the later successful open starts playing.
  EXPECT_FALSE(anim->Open("/nonexistent/searchcard.avi"));
  EXPECT_FALSE(anim->playing());
  EXPECT_TRUE(anim->Open(path));
  EXPECT_TRUE(anim->playing()) << "an open with auto play on starts playing";

  audio->device_type = "Waveaudio";
  audio->file_name = "/nonexistent/tovrel.dll";
  // The commands on a missing file leave the control stopped with a non-zero error and do not
  // throw.
  for (const char* command : {"Close", "Open", "Play"}) audio->Command(command);
  EXPECT_FALSE(audio->playing());
  EXPECT_NE(audio->error(), 0);
  audio->file_name = path;
  for (const char* command : {"Close", "Open", "Play"}) audio->Command(command);
  EXPECT_TRUE(audio->playing());
  EXPECT_EQ(audio->error(), 0);
  // An unknown command sets a non-zero error.
  audio->Command("Rewind");
  EXPECT_NE(audio->error(), 0);
  // 7 = 3 + 3 + 1: every command is recorded, the failing ones included.
  EXPECT_EQ(audio->commands().size(), 7u);
  unlink(path);
}

}  // namespace
