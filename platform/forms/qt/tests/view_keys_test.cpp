// The Qt view's text boxes and keyboard, driven by Qt's own key and mouse events on the real
// widgets: editing at the caret reaches the model through KeyPress and Change, access keys, Tab
// order, Enter and Escape, and the keys of lists, combo boxes, option groups and the tab strip.
#include "view_fixture.h"

namespace {

using namespace view_test;

using Keys = std::vector<int>;

// Logs every KeyPress of the IP box and lets a test change or consume the character.
class TextEditing : public FormsQtView {
 public:
  // Each character KeyPress receives, in order, recorded before the filter can alter it.
  Keys pressed;
  // The filter edits the character by reference. Setting it to 0 drops it, as the MaxLength test
  // shows.
  std::function<void(int&)> filter;
  QLineEdit* line = nullptr;

  void SetUp() override {
    FormsQtView::SetUp();
    form.text->OnKeyPress([this](int& ascii) {
      pressed.push_back(ascii);
      if (filter) filter(ascii);
    });
    line = Widget<QLineEdit>(form.text);
  }
  // Clicks into the box at `x` and returns where Qt put the caret.
  int ClickAt(int x) {
    // The click is x pixels from the left edge and centred vertically.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    return line->cursorPosition();
  }
  // Counts "IPText.Change" entries since the log was last cleared.
  size_t Changes() const { return std::count(log.begin(), log.end(), "IPText.Change"); }
};

TEST_F(TextEditing, TypingGoesWhereTheCaretIs) {
  form.text->SetText("10.0.0.1");
  int at = ClickAt(18);
  ASSERT_EQ(form.focused(), form.text);
  ASSERT_GT(at, 0) << "the caret goes where the person clicks";
  ASSERT_LT(at, 8);
  log.clear();
  QTest::keyClick(line, Qt::Key_9);
  std::string expected = std::string("10.0.0.1").insert(static_cast<size_t>(at), "9");
  EXPECT_EQ(form.text->text(), expected);
  EXPECT_EQ(pressed, Keys{'9'});
  EXPECT_EQ(Changes(), 1u);

  QTest::keyClick(line, Qt::Key_Home);
  QTest::keyClick(line, Qt::Key_Delete);
  expected.erase(0, 1);
  EXPECT_EQ(form.text->text(), expected) << "Delete removes after the caret";
  QTest::keyClick(line, Qt::Key_End);
  QTest::keyClick(line, Qt::Key_Left);
  QTest::keyClick(line, Qt::Key_Backspace);
  expected.erase(expected.size() - 2, 1);
  EXPECT_EQ(form.text->text(), expected) << "Backspace removes before the caret";
  // Delete adds nothing to pressed, so only the typed '9' and Backspace appear.
  EXPECT_EQ(pressed, (Keys{'9', forms::kKeyBack})) << "Backspace is a KeyPress as on the desktop";
  // One change each for the insertion, the Delete and the Backspace.
  EXPECT_EQ(Changes(), 3u);
  EXPECT_EQ(line->text().toStdString(), expected);
}

TEST_F(TextEditing, SelectionCutPasteAndUndo) {
  form.text->SetText("192.168.0.1");
  ClickAt(4);
  QTest::keyClick(line, Qt::Key_Home);
  for (int i = 0; i < 3; ++i) QTest::keyClick(line, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(line->selectedText(), "192");
  log.clear();
  QTest::keyClick(line, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "192");
  EXPECT_EQ(form.text->text(), ".168.0.1");
  QTest::keyClick(line, Qt::Key_End);
  QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form.text->text(), ".168.0.1192");
  // Nothing typed before the paste was a character, so pressed holds only the three pasted ones.
  EXPECT_EQ(pressed, (Keys{'1', '9', '2'})) << "pasted characters pass KeyPress as typed ones";
  // The first undo takes back the paste and the second takes back the cut.
  QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form.text->text(), ".168.0.1");
  QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form.text->text(), "192.168.0.1");
  EXPECT_EQ(Changes(), 4u) << "cut, paste and each undo are changes of the model";

  // A word selected with the mouse is replaced by what is typed next.
  QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(6, line->height() / 2));
  ASSERT_TRUE(line->hasSelectedText());
  QString rest = line->text();
  // The expected text is computed from whichever word Qt selected on the double-click, with that
  // word replaced by "7".
  rest.replace(line->selectionStart(), static_cast<int>(line->selectedText().size()), QStringLiteral("7"));
  QTest::keyClick(line, Qt::Key_7);
  EXPECT_EQ(QString::fromStdString(form.text->text()), rest);

  // Ctrl+A and Ctrl+C copy without changing anything.
  log.clear();
  QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), rest);
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(TextEditing, KeyPressMayChangeOrDropACharacterAndMaxLengthHolds) {
  // 'x' is dropped, and lowercase letters become uppercase by subtracting 32: 'c' (99) becomes 'C'
  // (67).
  filter = [](int& ascii) {
    if (ascii == 'x') ascii = 0;
    else if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
  };
  form.text->SetText("ab");
  ClickAt(2);
  QTest::keyClick(line, Qt::Key_Home);
  // At the start, "c" arrives as 'C' and "x" is dropped, giving "Cab".
  QTest::keyClicks(line, "cx");
  EXPECT_EQ(form.text->text(), "Cab") << "the changed character goes to the caret, a dropped one nowhere";
  form.text->SetMaxLength(5);
  QTest::keyClick(line, Qt::Key_End);
  // "dee" adds 'D' and 'E', which reaches five characters, so the last 'E' is refused.
  QTest::keyClicks(line, "dee");
  EXPECT_EQ(form.text->text(), "CabDE") << "typing stops at MaxLength";
  QTest::keyClick(line, Qt::Key_Home);
  QApplication::clipboard()->setText("zz");
  // The two-character paste at Home would exceed the limit, and the text stays unchanged.
  QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form.text->text(), "CabDE") << "so does a paste";
}

TEST_F(TextEditing, PasswordBoxHidesAndKeepsItsText) {
  auto* secret = Widget<QLineEdit>(form.password);
  QTest::mouseClick(secret, Qt::LeftButton);
  ASSERT_EQ(form.focused(), form.password);
  QTest::keyClick(secret, Qt::Key_End);
  QTest::keyClicks(secret, "42");
  EXPECT_EQ(form.password->text(), "secret42");
  EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
  // displayText shows the masked form, so it differs from the model's text.
  EXPECT_NE(secret->displayText(), "secret42");
  QApplication::clipboard()->setText("before");
  QTest::keyClick(secret, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(secret, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "before") << "a password is not copied";
}

TEST_F(TextEditing, LockedLogIsSelectedAndCopiedButNotChanged) {
  form.memo->SetLocked(true);
  auto* memo = Widget<QPlainTextEdit>(form.memo);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton);
  ASSERT_EQ(form.focused(), form.memo);
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "10.0.0.1  OK\n10.0.0.2  Failed");
  QTest::keyClick(memo, Qt::Key_Home);
  QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_FALSE(memo->textCursor().selectedText().isEmpty()) << "selection by keys";
  // Typed characters and Delete leave the locked text unchanged, although selection and copying
  // still work.
  QTest::keyClicks(memo, "zz");
  QTest::keyClick(memo, Qt::Key_Delete);
  EXPECT_EQ(form.memo->text(), "10.0.0.1  OK\n10.0.0.2  Failed");
  EXPECT_EQ(memo->contextMenuPolicy(), Qt::DefaultContextMenu) << "its menu copies too";
  EXPECT_EQ(view.WidgetOf(*form.text)->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(TextEditing, EnterInAMultiLineBoxStartsALineAtTheCaret) {
  // The model's line ends are "\r\n", and the line Enter inserts comes back in the same form.
  form.memo->SetText("one\r\ntwo");
  auto* memo = Widget<QPlainTextEdit>(form.memo);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton);
  QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_End);
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "1b");
  EXPECT_EQ(form.memo->text(), "one\r\n1b\r\ntwo");
}

// Keys of the form: access keys, Tab order, Enter, Escape and F1.
TEST_F(FormsQtView, AccessKeysTabEnterEscapeAndF1) {
  form.cancel->SetCancel(true);
  std::vector<int> keys;
  // Each key is logged as key*10 plus the shift state, so Alt+B is logged as 'B'*10 + kAltMask.
  form.OnKeyDown([&](int& key, int shift) {
    keys.push_back(key * 10 + shift);
    if (key == forms::kKeyF1) key = 0;
  });
  EXPECT_EQ(Widget<QCheckBox>(form.check)->text(), "&BOOTP enabled") << "underlined";
  EXPECT_EQ(Widget<QPushButton>(form.ok)->text(), "&Next >");
  auto focus = [] { return QApplication::focusWidget(); };
  QTest::mouseClick(view.WidgetOf(*form.text), Qt::LeftButton);
  log.clear();
  // Alt+B both focuses the check box and clicks it, as the expected log shows.
  QTest::keyClick(focus(), Qt::Key_B, Qt::AltModifier);
  EXPECT_EQ(form.check->value(), forms::CheckBox::kChecked);
  QTest::keyClick(focus(), Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(form.focused(), form.text) << "a label's key goes to the control after it";
  EXPECT_EQ(focus(), view.WidgetOf(*form.text));
  // Alt+N focuses and clicks Next, then Enter clicks the focused Next again, which is why
  // NextButton.Click appears twice.
  QTest::keyClick(focus(), Qt::Key_N, Qt::AltModifier);
  QTest::keyClick(focus(), Qt::Key_Return);
  QTest::keyClick(focus(), Qt::Key_Escape);
  QTest::keyClick(focus(), Qt::Key_F1);
  EXPECT_EQ(log, (Log{"IPText.LostFocus", "BootpCheck.GotFocus", "BootpCheck.Click", "BootpCheck.LostFocus",
                      "IPText.GotFocus", "IPText.LostFocus", "NextButton.GotFocus", "NextButton.Click",
                      "NextButton.Click"}))
      << "Alt+B, Alt+I, Alt+N, Enter on the focused button; Escape's Cancel button logs nothing";
  EXPECT_EQ(keys.back(), forms::kKeyF1 * 10) << "F1 reaches the form's KeyDown";
  EXPECT_EQ(keys[0], 'B' * 10 + forms::kAltMask);

  // Tab walks the form's tab order, and Qt's focus walks with it.
  form.text->SetFocus();
  std::vector<forms::Control*> order = form.TabOrder(), walked;
  for (size_t i = 0; i < order.size(); ++i) {
    walked.push_back(form.focused());
    EXPECT_EQ(focus(), form.focused() == form.combo ? static_cast<QWidget*>(Widget<QComboBox>(form.combo))
                                                     : view.WidgetOf(*form.focused()));
    QTest::keyClick(focus(), Qt::Key_Tab);
  }
  // The walk began at the IP box, so the tab order is rotated to start there. For example, {a,
  // IPText, b} becomes {IPText, b, a}.
  std::rotate(order.begin(), std::find(order.begin(), order.end(), form.text), order.end());
  EXPECT_EQ(walked, order);
  // After a full circle the focus is back on the IP box, and Shift+Tab goes to the control before
  // it, the last of the rotated order.
  QTest::keyClick(focus(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(form.focused(), order.back());
}

TEST_F(FormsQtView, ListsComboBoxesOptionsAndTabsByKeys) {
  auto* list = Widget<QListWidget>(form.list);
  form.list->SetFocus();
  log.clear();
  // Home then Down moves the current row to 1 without selecting anything. Space then toggles row
  // 1, which Build selected, off.
  QTest::keyClick(list, Qt::Key_Home);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(log, Log{}) << "in a multi-select list the arrows only move";
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_FALSE(form.list->Selected(1));
  QTest::keyClick(list, Qt::Key_End);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_TRUE(form.list->Selected(3));
  EXPECT_EQ(log, (Log{"lstNetwork.Click", "lstNetwork.Click"}));
  EXPECT_FALSE(list->item(1)->isSelected());
  EXPECT_TRUE(list->item(3)->isSelected());

  auto* combo = Widget<QComboBox>(form.combo);
  form.combo->SetFocus();
  log.clear();
  // From "3", Down picks the next item, "4".
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(form.combo->text(), "4");
  EXPECT_EQ(log, Log{"LogoutTime.Click"});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(combo->view()->isVisible()) << "Alt+Down opens the list";
  log.clear();
  // Inside the open list, Down moves from "4" to "5" and Return picks it and closes the list.
  QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  EXPECT_FALSE(combo->view()->isVisible());
  EXPECT_EQ(form.combo->text(), "5");
  EXPECT_EQ(log, Log{"LogoutTime.Click"}) << "an item chosen from the list is no Change";

  form.read->SetFocus();
  auto* read = Widget<QRadioButton>(form.read);
  // Right from Read selects Write, and Down from Write wraps round to Read.
  QTest::keyClick(read, Qt::Key_Right);
  EXPECT_TRUE(form.write->value());
  EXPECT_EQ(form.focused(), form.write);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_TRUE(form.read->value()) << "the arrows go round the group";
  EXPECT_FALSE(form.write->value());

  form.tabs->SetFocus();
  auto* tabs = Widget<QTabBar>(form.tabs);
  QTest::keyClick(tabs, Qt::Key_Right);
  // The model counts tabs from 1 and Qt from 0, so one Right gives 2 in the model and 1 in Qt. The
  // second Left below stays on the first tab.
  EXPECT_EQ(form.tabs->selected(), 2);
  EXPECT_EQ(tabs->currentIndex(), 1);
  QTest::keyClick(tabs, Qt::Key_Left);
  QTest::keyClick(tabs, Qt::Key_Left);
  EXPECT_EQ(form.tabs->selected(), 1);
}

TEST_F(FormsQtView, SingleSelectListFollowsTheArrows) {
  form.Unload();
  // Show runs Build again, and after_build now only turns multi-select off, so the loggers are not
  // attached and the control pointers refer to the new controls.
  form.after_build = [](SampleForm& f) { f.list->SetMultiSelect(false); };
  form.Show();
  auto* list = Widget<QListWidget>(form.list);
  form.list->SetFocus();
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_TRUE(form.list->Selected(0));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(form.list->Selected(1));
  EXPECT_FALSE(form.list->Selected(0));
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_TRUE(form.list->Selected(3));
  EXPECT_EQ(list->currentRow(), 3);
}

}  // namespace
