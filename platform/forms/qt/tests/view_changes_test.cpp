// Whatever way Qt changes a control (a click's new state, the wheel, completion, an input method,
// an assistive tool's action, text or row selection), the model holds what the window shows: the
// change reached it as the person's input, with its checks and handlers, or the widget shows the
// model's value again. The view's own updates from the model reach the model as nothing.
#include <QAccessible>
#include <QInputMethodEvent>
#include <QWheelEvent>
#include <QWindow>
#include <tuple>

#include "view_fixture.h"

namespace {

using namespace view_test;

// One control of each kind that takes a person's values, and a Next button that reads them.
class ChangesForm : public forms::Form {
 public:
  using Form::Form;
  // Build sets these pointers; the controls are made anew at each load, so the tests read these
  // members again after each Show.
  forms::TextBox* ip;
  forms::TextBox* password;
  forms::TextBox* name;  // at most 8 characters
  forms::TextBox* memo;
  forms::TextBox* report;  // locked: read, never edited
  forms::ComboBox* threshold;  // editable
  forms::ComboBox* auth;       // editable
  forms::ComboBox* fixed;
  forms::CheckBox* bootp;
  forms::OptionButton* read;
  forms::OptionButton* write;
  forms::TabStrip* tabs;
  forms::ListBox* list;
  forms::CommandButton* next;
  // Each Click or Change a control raises, as "Name.Click" or "Name.Change", in order; SetUp and
  // each case clear it once the form is shown.
  Log log;
  std::string at_next;  // the combo boxes' and the address's texts when Next was clicked

 protected:
  // Runs at each load: makes the controls, gives them their first values, then attaches the
  // logging handlers, so the values set here are not logged.
  void Build() override {
    SetCaption("Changes");
    SetSize(560, 360);
    Add<forms::Label>("lblIp", nullptr, Rect{10, 12, 90, 20}, "System &IP:");
    ip = Add<forms::TextBox>("IPText", nullptr, Rect{100, 10, 130, 24});
    ip->SetText("0.0.0.0");
    // A key whose code is set to 0 is dropped; "10.a.b.1" reaches the model as "10...1".
    ip->OnKeyPress([](int& ascii) {  // digits and dots only, as the address boxes take them
      // Keeps backspace, the dot and the digits 0 to 9; every other key becomes 0.
      if (ascii != forms::kKeyBack && ascii != '.' && (ascii < '0' || ascii > '9')) ascii = 0;
    });
    password = Add<forms::TextBox>("Password", nullptr, Rect{100, 40, 130, 24});
    password->SetPasswordChar('*');
    password->SetText("old");
    name = Add<forms::TextBox>("SystemName", nullptr, Rect{100, 70, 130, 24});
    name->SetMaxLength(8);
    memo = Add<forms::TextBox>("Memo", nullptr, Rect{100, 100, 130, 50});
    memo->SetMultiLine(true);
    // The model holds CR LF line breaks; ExpectShownAsHeld strips the CR before comparing with the
    // widget's plain text.
    memo->SetText("one\r\ntwo");
    report = Add<forms::TextBox>("txtResponse", nullptr, Rect{10, 320, 220, 30});
    report->SetMultiLine(true);
    report->SetLocked(true);
    report->SetText("10.0.0.1  OK");
    threshold = Add<forms::ComboBox>("Threshold", nullptr, Rect{100, 160, 130, 24});
    threshold->SetEditable(true);
    for (const char* t : {"10", "20", "30", "40", "50", "60"}) threshold->AddItem(t);
    // "3" is none of the items, so the box starts with text that is not in its list; at_next later
    // shows it unchanged as "3|...".
    threshold->SetText("3");
    auth = Add<forms::ComboBox>("Authentication", nullptr, Rect{100, 190, 130, 24});
    auth->SetEditable(true);
    for (const char* t : {"None", "MD5", "SHA"}) auth->AddItem(t);
    auth->SetText("None");
    fixed = Add<forms::ComboBox>("LogoutTime", nullptr, Rect{100, 220, 130, 24});
    for (const char* t : {"1", "2", "3", "5", "10"}) fixed->AddItem(t);
    // Index 2 is "3", and the wheel case expects index 3 after one notch down.
    fixed->SetListIndex(2);
    bootp = Add<forms::CheckBox>("BootpCheck", nullptr, Rect{100, 250, 130, 22}, "&BOOTP");
    read = Add<forms::OptionButton>("Read", nullptr, Rect{100, 276, 60, 22}, "Read");
    write = Add<forms::OptionButton>("Write", nullptr, Rect{170, 276, 60, 22}, "Write");
    // Read starts chosen, so pressing Write must clear it.
    read->SetValue(true);
    tabs = Add<forms::TabStrip>("tbsOptions", nullptr, Rect{250, 10, 300, 28});
    for (const char* t : {"Network", "System", "SNMP"}) tabs->AddTab(t, t);
    list = Add<forms::ListBox>("lstNetwork", nullptr, Rect{250, 40, 300, 120});
    list->SetMultiSelect(true);
    for (const char* i : {"System IP", "Subnet Mask", "Default Gateway"}) list->AddItem(i);
    // All three items start selected, so toggling "Default Gateway" deselects item 2 and leaves
    // item 0 selected.
    for (int i = 0; i < 3; ++i) list->SetSelected(i, true);
    next = Add<forms::CommandButton>("NextButton", nullptr, Rect{450, 320, 100, 30}, "&Next >");
    // As the default button, Next is clicked by Enter, which is one of the ways the completion
    // test leaves a box.
    next->SetDefault(true);
    // Each control logs both its Click and its Change events, so a case's expected list names
    // every event it raised.
    for (forms::Control* c : controls())
      for (auto [e, what] : {std::pair{Event::kClick, "Click"}, {Event::kChange, "Change"}})
        c->On(e, [this, c, what = std::string(what)] { log.push_back(c->name() + "." + what); });
    // Next reads the values as they are when it is clicked.
    next->On(Event::kClick, [this] {
      // Reads the model's texts at the moment of the click, which shows whether a completed text
      // had reached the model before Next ran.
      at_next = threshold->text() + "|" + auth->text() + "|" + ip->text();
      log.push_back("NextButton.Click");
    });
  }
};

// The app is declared first, so it exists before the view and the form that are built from it.
class FormsQtChanges : public ::testing::Test {
 public:
  forms::App app{"Tessary"};
  forms::QtView view{app};
  ChangesForm form{app, "Changes"};

  // Waits until the window is exposed and makes it active so that key clicks reach it, then clears
  // the log so that events raised while showing do not count.
  void SetUp() override {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.WindowOf(form)));
    QApplication::setActiveWindow(view.WindowOf(form));
    QApplication::processEvents();
    form.log.clear();
  }
  template <class W>
  W* Widget(forms::Control* c) {
    // qobject_cast gives null when the widget is not a W, so callers that dereference the result
    // rely on the kind of control.
    return qobject_cast<W*>(view.WidgetOf(*c));
  }
  QWindow* Window() { return view.WindowOf(form)->windowHandle(); }
  QAccessibleInterface* Accessible(forms::Control* c) {
    return QAccessible::queryAccessibleInterface(view.WidgetOf(*c));
  }
  // The accessible child of a list, tab strip or combo box whose name is `text`.
  QAccessibleInterface* Child(forms::Control* c, const QString& text) {
    // A linear search by accessible name; when nothing matches it records a failure and returns
    // null.
    QAccessibleInterface* parent = Accessible(c);
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (QAccessibleInterface* child = parent->child(i); child && child->text(QAccessible::Name) == text)
        return child;
    ADD_FAILURE() << "no accessible child " << text.toStdString() << " of " << c->name();
    return nullptr;
  }
  void Act(QAccessibleInterface* target, const QString& action) {
    // An ASSERT in a void function only returns from it, so a missing action interface fails the
    // case without doing the action.
    ASSERT_TRUE(target && target->actionInterface());
    target->actionInterface()->doAction(action);
  }
  QAccessibleEditableTextInterface* EditableText(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->editableTextInterface() : nullptr;
  }
  // Every widget shows what its control holds.
  void ExpectShownAsHeld() {
    // The model's strings are 8-bit, so the widget's text is converted to Latin-1 before the
    // comparison.
    EXPECT_EQ(Widget<QLineEdit>(form.ip)->text().toLatin1().toStdString(), form.ip->text());
    EXPECT_EQ(Widget<QLineEdit>(form.password)->text().toLatin1().toStdString(), form.password->text());
    EXPECT_EQ(Widget<QLineEdit>(form.name)->text().toLatin1().toStdString(), form.name->text());
    std::string memo = Widget<QPlainTextEdit>(form.memo)->toPlainText().toLatin1().toStdString();
    std::string held = form.memo->text();
    // Removes the CR of each CR LF pair: "one\r\ntwo" becomes "one\ntwo", as the plain text edit
    // shows it.
    for (size_t at; (at = held.find("\r\n")) != std::string::npos;) held.erase(at, 1);
    EXPECT_EQ(memo, held);
    EXPECT_EQ(Widget<QPlainTextEdit>(form.report)->toPlainText().toLatin1().toStdString(), form.report->text());
    for (forms::ComboBox* combo : {form.threshold, form.auth, form.fixed}) {
      auto* box = Widget<QComboBox>(combo);
      EXPECT_EQ(box->currentText().toLatin1().toStdString(), combo->text()) << combo->name();
      // An editable box's text need not be an item, so only a fixed box's index is compared.
      if (!combo->editable()) {
        EXPECT_EQ(box->currentIndex(), combo->list_index()) << combo->name();
      }
    }
    int v = form.bootp->value();
    // Maps the three check box values to Qt's three check states.
    EXPECT_EQ(Widget<QCheckBox>(form.bootp)->checkState(),
              v == forms::CheckBox::kChecked ? Qt::Checked : v == forms::CheckBox::kGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    EXPECT_EQ(Widget<QRadioButton>(form.read)->isChecked(), form.read->value());
    EXPECT_EQ(Widget<QRadioButton>(form.write)->isChecked(), form.write->value());
    // QTabBar counts from 0, while the model's selected tab counts from 1.
    EXPECT_EQ(Widget<QTabBar>(form.tabs)->currentIndex() + 1, form.tabs->selected());
    for (int i = 0; i < form.list->ListCount(); ++i)
      EXPECT_EQ(Widget<QListWidget>(form.list)->item(i)->isSelected(), form.list->Selected(i)) << "item " << i;
  }
  // One notch of the wheel down over a widget.
  static void WheelDown(QWidget* w) {
    // A delta of -120 is one notch down, at (5, 5) inside the widget.
    QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
  }
  // Three passes, so that follow-ups queued by the first pass, such as putting a refused value
  // back, are also handled.
  void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

// A way an assistive tool, an input method or Qt itself changes a control, and what the model then
// holds: the person's value, or (where the model's checks refuse it) what it held before.
struct Way {
  const char* name;
  std::function<void(FormsQtChanges&)> act;
  std::function<void(FormsQtChanges&)> expect;
  // Compared as a whole: the same events, in the same order, with none extra.
  Log events;  // Click and Change events raised, in order
};

TEST_F(FormsQtChanges, EveryWayOfChangingAControlReachesTheModelOrIsPutBack) {
  using T = FormsQtChanges;
  const QString toggle = QAccessibleActionInterface::toggleAction();
  const QString press = QAccessibleActionInterface::pressAction();
  const std::vector<Way> ways = {
      {"check box: accessible Toggle",
       [&](T& t) { t.Act(t.Accessible(t.form.bootp), toggle); },
       [](T& t) { EXPECT_EQ(t.form.bootp->value(), forms::CheckBox::kChecked); },
       {"BootpCheck.Click"}},
      {"check box: accessible Press (clicked a moment later)",
       [&](T& t) {
         // Press shows the box down at once and clicks it a moment later, so the wait for it to
         // come up makes sure the click has happened.
         t.Act(t.Accessible(t.form.bootp), press);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !t.Widget<QCheckBox>(t.form.bootp)->isDown(); }));
       },
       [](T& t) { EXPECT_EQ(t.form.bootp->value(), forms::CheckBox::kChecked); },
       {"BootpCheck.Click"}},
      {"option button: accessible Press",
       [&](T& t) {
         t.Act(t.Accessible(t.form.write), press);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !t.Widget<QRadioButton>(t.form.write)->isDown(); }));
       },
       [](T& t) { EXPECT_TRUE(t.form.write->value()); EXPECT_FALSE(t.form.read->value()); },
       {"Write.Click"}},
      {"text box: accessible set text",
       [](T& t) { t.Accessible(t.form.ip)->setText(QAccessible::Value, "10.20.30.41"); },
       [](T& t) { EXPECT_EQ(t.form.ip->text(), "10.20.30.41"); },
       {"IPText.Change"}},
      {"text box: accessible insert, delete and replace",
       [](T& t) {
         QAccessibleEditableTextInterface* text = t.EditableText(t.Widget<QLineEdit>(t.form.ip));
         ASSERT_NE(text, nullptr);
         text->replaceText(0, 7, "10.0.0.1");  // 10.0.0.1
         text->insertText(8, "5");             // 10.0.0.15
         text->deleteText(3, 5);               // 10.0.15
       },
       [](T& t) { EXPECT_EQ(t.form.ip->text(), "10.0.15"); },
       {"IPText.Change", "IPText.Change", "IPText.Change"}},
      {"text box: accessible text the box's key checks refuse",
       [](T& t) { t.Accessible(t.form.ip)->setText(QAccessible::Value, "10.a.b.1"); },
       [](T& t) { EXPECT_EQ(t.form.ip->text(), "10...1"); },
       {"IPText.Change"}},
      {"text box: accessible text beyond its maximum length",
       [](T& t) { t.Accessible(t.form.name)->setText(QAccessible::Value, "ups-room-one"); },
       [](T& t) { EXPECT_EQ(t.form.name->text(), "ups-room"); },
       {"SystemName.Change"}},
      {"password box: accessible set text",
       [](T& t) { t.Accessible(t.form.password)->setText(QAccessible::Value, "n3w-secret"); },
       [](T& t) { EXPECT_EQ(t.form.password->text(), "n3w-secret"); },
       {"Password.Change"}},
      {"multi-line box: accessible insert of a line",
       [](T& t) {
         QAccessibleEditableTextInterface* text = t.EditableText(t.Widget<QPlainTextEdit>(t.form.memo));
         ASSERT_NE(text, nullptr);
         // Inserts after "one"; the widget's LF comes back to the model as CR LF.
         text->insertText(3, "\nand a half");
       },
       [](T& t) { EXPECT_EQ(t.form.memo->text(), "one\r\nand a half\r\ntwo"); },
       {"Memo.Change"}},
      {"locked multi-line box: accessible insert is put back",
       [](T& t) {
         QAccessibleEditableTextInterface* text = t.EditableText(t.Widget<QPlainTextEdit>(t.form.report));
         ASSERT_NE(text, nullptr);
         // The box is locked, so the model keeps its text, raises no event, and the widget shows
         // the old text again.
         text->insertText(0, "forged ");
       },
       [](T& t) { EXPECT_EQ(t.form.report->text(), "10.0.0.1  OK"); },
       {}},
      {"disabled text box: accessible set text is put back",
       [](T& t) {
         t.form.ip->SetEnabled(false);
         t.Accessible(t.form.ip)->setText(QAccessible::Value, "10.9.9.9");
       },
       [](T& t) { EXPECT_EQ(t.form.ip->text(), "0.0.0.0"); },
       {}},
      {"text box: an input method's commit",
       [](T& t) {
         QLineEdit* line = t.Widget<QLineEdit>(t.form.name);
         line->setFocus();
         t.Settle();
         QInputMethodEvent commit;
         // The model keeps Latin-1 only and at most 8 characters: é stays as 0xE9, the CJK
         // character is dropped, and "caf\xe9--long-text" is cut to "caf\xe9--lo".
         commit.setCommitString(QStringLiteral("caf\u00e9-\u4e2d-long-text"));
         QApplication::sendEvent(line, &commit);
       },
       [](T& t) { EXPECT_EQ(t.form.name->text(), "caf\xe9--lo"); },  // Latin-1 only, 8 at most
       {"SystemName.Change"}},
      {"editable combo box's text: accessible set",
       [](T& t) {
         QAccessibleInterface* line = QAccessible::queryAccessibleInterface(t.Widget<QComboBox>(t.form.threshold)->lineEdit());
         ASSERT_NE(line, nullptr);
         // "40" is the fourth item (10, 20, 30, 40), so the list index becomes 3.
         line->setText(QAccessible::Value, "40");
       },
       [](T& t) { EXPECT_EQ(t.form.threshold->text(), "40"); EXPECT_EQ(t.form.threshold->list_index(), 3); },
       {"Threshold.Change"}},
      {"editable combo box's text: accessible delete and insert",
       [](T& t) {
         QAccessibleEditableTextInterface* text = t.EditableText(t.Widget<QComboBox>(t.form.threshold)->lineEdit());
         ASSERT_NE(text, nullptr);
         // Deleting the single character of "3" empties the text, and inserting "8" gives "8",
         // which is one Change for each step.
         text->deleteText(0, 1);
         text->insertText(0, "8");
       },
       [](T& t) { EXPECT_EQ(t.form.threshold->text(), "8"); },
       {"Threshold.Change", "Threshold.Change"}},
      {"fixed combo box: the wheel",
       [](T& t) { WheelDown(t.Widget<QComboBox>(t.form.fixed)); },
       [](T& t) { EXPECT_EQ(t.form.fixed->list_index(), 3); },
       {"LogoutTime.Click"}},
      {"tab strip: a tab's accessible Press",
       [&](T& t) { t.Act(t.Child(t.form.tabs, "System"), press); },
       [](T& t) { EXPECT_EQ(t.form.tabs->selected(), 2); },
       {"tbsOptions.Click"}},
      {"tab strip: the wheel",
       [](T& t) { WheelDown(t.Widget<QTabBar>(t.form.tabs)); },
       [](T& t) { EXPECT_EQ(t.form.tabs->selected(), 2); },
       {"tbsOptions.Click"}},
      {"list box: an item's accessible Toggle",
       [&](T& t) { t.Act(t.Child(t.form.list, "Default Gateway"), toggle); },
       [](T& t) { EXPECT_FALSE(t.form.list->Selected(2)); EXPECT_TRUE(t.form.list->Selected(0)); },
       {"lstNetwork.Click"}},
      {"list box: the table's row selection",
       [](T& t) {
         QAccessibleTableInterface* table = t.Accessible(t.form.list)->tableInterface();
         ASSERT_NE(table, nullptr);
         // From all three selected: unselect 0, unselect 1, then select 1 again, which leaves row
         // 0 off and row 1 on, with one Click for each step.
         table->unselectRow(0);
         table->unselectRow(1);
         table->selectRow(1);
       },
       [](T& t) { EXPECT_FALSE(t.form.list->Selected(0)); EXPECT_TRUE(t.form.list->Selected(1)); },
       {"lstNetwork.Click", "lstNetwork.Click", "lstNetwork.Click"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Unloading and showing again gives each way fresh controls and first values, so no way sees
    // what an earlier one did.
    form.Unload();
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.WindowOf(form)));
    Settle();
    form.log.clear();
    way.act(*this);
    Settle();
    way.expect(*this);
    // A refused change still logs the person's Change, while a put-back one logs nothing.
    EXPECT_EQ(form.log, way.events);
    ExpectShownAsHeld();
  }
}

// Qt's inline completion fills in the rest of an item as a person types; the model holds the
// completed text the window shows, however the person goes on. A text Qt would match to an item of
// another case stays as the person typed it, and leaving the box leaves it.
TEST_F(FormsQtChanges, CompletedTextIsWhatTheModelHoldsHoweverThePersonGoesOn) {
  struct Leave {
    const char* name;
    std::function<void(FormsQtChanges&)> act;
  };
  // Each way of leaving the box must keep the completed text, and Next must read it.
  const std::vector<Leave> leaves = {
      {"Enter", [](FormsQtChanges& t) { QTest::keyClick(t.Window(), Qt::Key_Return); }},
      {"the access key", [](FormsQtChanges& t) { QTest::keyClick(t.Window(), Qt::Key_N, Qt::AltModifier); }},
      {"a click on Next",
       [](FormsQtChanges& t) {
         QWidget* next = t.view.WidgetOf(*t.form.next);
         QTest::mouseClick(t.Window(), Qt::LeftButton, {}, next->mapTo(next->window(), next->rect().center()));
       }},
      {"Tab, then Enter",
       [](FormsQtChanges& t) {
         forms::Control* before = t.form.focused();
         // Tab must move the focus both in the model and in Qt before Enter clicks the default
         // Next button.
         QTest::keyClick(t.Window(), Qt::Key_Tab);
         t.Settle();
         EXPECT_NE(t.form.focused(), before) << "Tab leaves the box";
         QWidget* focus = QApplication::focusWidget();
         QWidget* box = t.view.WidgetOf(*before);
         EXPECT_TRUE(focus != box && !box->isAncestorOf(focus)) << "and the window's focus with it";
         QTest::keyClick(t.Window(), Qt::Key_Return);
       }},
  };
  for (const Leave& leave : leaves) {
    // (Members: the controls are made anew at each load.)
    for (auto [member, typed, completed, at_next] :
         {std::tuple{&ChangesForm::threshold, "5", "50", "50|None|0.0.0.0"}, {&ChangesForm::auth, "M", "MD5", "3|MD5|0.0.0.0"},
          {&ChangesForm::auth, "md5", "md5", "3|md5|0.0.0.0"}}) {
      SCOPED_TRACE(std::string(leave.name) + ", " + typed);
      form.Unload();
      form.Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(view.WindowOf(form)));
      // Read through the member pointer after Show, because the load made new controls.
      forms::ComboBox* combo = form.*member;
      auto* box = Widget<QComboBox>(combo);
      QTest::mouseClick(Window(), Qt::LeftButton, {}, box->mapTo(box->window(), box->rect().center()));
      // Ctrl+A selects the box's present text, so the typed characters replace it instead of
      // adding to it.
      QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
      for (const char* k = typed; *k; ++k) QTest::keyClick(Window(), *k);
      // ASSERT, because the checks after it compare against what the window shows.
      ASSERT_EQ(box->currentText().toStdString(), completed) << "what the window shows";
      EXPECT_EQ(combo->text(), completed);
      form.at_next.clear();
      leave.act(*this);
      Settle();
      EXPECT_EQ(combo->text(), completed);
      EXPECT_EQ(form.at_next, at_next);
      ExpectShownAsHeld();
    }
  }
}

// Under a message box the form takes no input: what an assistive tool changes past Qt's modality
// is put back, and nothing reaches the model then or after the box.
TEST_F(FormsQtChanges, NothingReachesAFormUnderAMessageBox) {
  bool acted = false;
  // MsgBox blocks until the box is closed, so this timer runs from the loop that MsgBox waits in,
  // while the box is up.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    Act(Accessible(form.bootp), QAccessibleActionInterface::toggleAction());
    Act(Child(form.tabs, "System"), QAccessibleActionInterface::pressAction());
    Accessible(form.ip)->setText(QAccessible::Value, "10.20.30.41");
    Act(Child(form.list, "Default Gateway"), QAccessibleActionInterface::toggleAction());
    acted = true;
    // Checked while the box is still up: every change has already been put back in the widgets.
    ExpectShownAsHeld();
    // Accepting the box ends MsgBox's wait.
    static_cast<QDialog*>(box)->accept();
  });
  app.MsgBox("Card not found.", forms::Buttons::kOk);
  ASSERT_TRUE(acted);
  Settle();
  // Nothing is logged even after the box has closed; the changes made under it are not handed over
  // later.
  EXPECT_EQ(form.log, Log{});
  EXPECT_EQ(form.bootp->value(), forms::CheckBox::kUnchecked);
  EXPECT_EQ(form.tabs->selected(), 1);
  EXPECT_EQ(form.ip->text(), "0.0.0.0");
  EXPECT_TRUE(form.list->Selected(2));
  ExpectShownAsHeld();
}

// The view's own updates from the model never come back as the person's input: only the events
// the model's own setters raise are seen.
TEST_F(FormsQtChanges, ValuesSetFromCodeComeBackAsNothing) {
  forms::App::Scope scope(app);
  form.ip->SetText("10.1.1.1");
  form.memo->SetText("three\r\nfour");
  form.threshold->SetText("60");
  form.auth->SetListIndex(2);
  form.fixed->SetListIndex(0);
  form.bootp->SetValue(forms::CheckBox::kGrayed);
  form.write->SetValue(true);
  form.tabs->SetSelected(3);
  form.list->SetSelected(1, false);
  Settle();
  // Each setter's event appears once, in the order of the calls, and none comes back from the
  // widgets' own updates.
  EXPECT_EQ(form.log, (Log{"IPText.Change", "Memo.Change", "Authentication.Click", "LogoutTime.Click",
                           "BootpCheck.Click", "Write.Click", "tbsOptions.Click", "lstNetwork.Click"}));
  ExpectShownAsHeld();
}

}  // namespace
