// The Qt view, offscreen: every control kind shown, a person's clicks and typing through Qt reach
// the model, model changes reach the widgets, Qt's dialogs answer the model, and a screenshot.
#include <QAccessible>

#include "view_fixture.h"

// Names in failure messages as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using namespace view_test;

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "forms_qt_view_test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};
::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

TEST_F(FormsQtView, ShowsEveryControlKindAndSavesAScreenshot) {
  QWidget* window = view.WindowOf(form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Sample of every control");
  EXPECT_NE(Widget<QGroupBox>(form.frame), nullptr);
  EXPECT_EQ(Widget<QLabel>(form.label)->text(), "System &IP:") << "its access key underlined";
  EXPECT_EQ(Widget<QLabel>(form.label)->buddy(), view.WidgetOf(*form.text));
  EXPECT_EQ(Widget<QLineEdit>(form.password)->echoMode(), QLineEdit::Password);
  EXPECT_NE(Widget<QPlainTextEdit>(form.memo), nullptr);
  EXPECT_NE(Widget<QCheckBox>(form.check), nullptr);
  EXPECT_NE(Widget<QRadioButton>(form.read), nullptr);
  EXPECT_EQ(Widget<QComboBox>(form.combo)->currentText(), "3");
  EXPECT_TRUE(Widget<QListWidget>(form.list)->item(1)->isSelected());
  EXPECT_TRUE(Widget<QPushButton>(form.ok)->isDefault());
  EXPECT_NE(Widget<QLabel>(form.picture), nullptr);
  EXPECT_EQ(view.WidgetOf(*form.inside)->parentWidget(), view.WidgetOf(*form.picture));
  EXPECT_FALSE(Widget<QLabel>(form.image)->pixmap().isNull());
  EXPECT_EQ(Widget<QProgressBar>(form.progress)->value(), 40);
  EXPECT_EQ(Widget<QTabBar>(form.tabs)->tabToolTip(2), "Select which SNMP settings to transmit.");
  EXPECT_EQ(Widget<QLabel>(form.animation)->text(), "\u25B6 searchcard.avi");
  for (forms::Control* none : {static_cast<forms::Control*>(form.timer), static_cast<forms::Control*>(form.audio),
                               static_cast<forms::Control*>(form.dialog)})
    EXPECT_EQ(view.WidgetOf(*none), nullptr) << none->name();
  EXPECT_EQ(view.WidgetOf(*form.text)->geometry(), QRect(120, 22, 130, 24));

  mkdir(FORMS_SCREENSHOT_DIR, 0755);
  std::string path = std::string(FORMS_SCREENSHOT_DIR) + "/forms_sample.png";
  ASSERT_TRUE(view.SaveScreenshot(form, path));
  QImage shot(QString::fromStdString(path));
  EXPECT_EQ(shot.size(), QSize(600, 420));
}

TEST_F(FormsQtView, ClicksAndTypingThroughQtReachTheHandlers) {
  QTest::mouseClick(view.WidgetOf(*form.text), Qt::LeftButton);
  EXPECT_EQ(form.focused(), form.text);
  log.clear();
  QTest::keyClicks(view.WidgetOf(*form.text), "10.0.0.9");
  EXPECT_EQ(form.text->text(), "10.0.0.9");
  EXPECT_EQ(std::count(log.begin(), log.end(), "IPText.Change"), 8);
  QTest::keyClick(view.WidgetOf(*form.text), Qt::Key_Backspace);
  EXPECT_EQ(Widget<QLineEdit>(form.text)->text(), "10.0.0.");
  QApplication::clipboard()->setText("7");
  QTest::keyClick(view.WidgetOf(*form.text), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form.text->text(), "10.0.0.7") << "a paste types the clipboard's text";
  log.clear();
  QTest::mouseClick(view.WidgetOf(*form.ok), Qt::LeftButton);
  EXPECT_EQ(log, (Log{"IPText.LostFocus", "NextButton.GotFocus", "NextButton.Click"}));
  log.clear();
  QTest::mouseClick(view.WidgetOf(*form.check), Qt::LeftButton, {}, QPoint(8, 11));  // on the box
  EXPECT_EQ(form.check->value(), forms::CheckBox::kChecked);
  EXPECT_EQ(Widget<QCheckBox>(form.check)->checkState(), Qt::Checked);
  QTest::mouseClick(view.WidgetOf(*form.label), Qt::LeftButton);
  auto* list = Widget<QListWidget>(form.list);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
  EXPECT_TRUE(form.list->Selected(3));
  EXPECT_TRUE(form.list->Selected(1)) << "a multi-select list keeps its other items";
  auto* tabs = Widget<QTabBar>(form.tabs);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  EXPECT_EQ(form.tabs->selected(), 3);
  EXPECT_EQ(log, (Log{"NextButton.LostFocus", "BootpCheck.GotFocus", "BootpCheck.Click", "lblIp.Click",
                      "BootpCheck.LostFocus", "lstNetwork.GotFocus", "lstNetwork.Click", "lstNetwork.LostFocus",
                      "tbsOptions.GotFocus", "tbsOptions.Click"}));
  auto* memo = Widget<QPlainTextEdit>(form.memo);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton);
  ASSERT_EQ(form.focused(), form.memo);
  QTest::keyClicks(memo, "ok");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "X");
  EXPECT_EQ(form.memo->text(), "10.0.0.1  OK\n10.0.0.2  Failedok\nX") << "line ends as the text had them";
  EXPECT_TRUE(memo->toPlainText().endsWith("Failedok\nX"));
}

TEST_F(FormsQtView, ComboBoxTypingAndChoosingReachTheModel) {
  auto* combo = Widget<QComboBox>(form.combo);
  ASSERT_NE(combo->lineEdit(), nullptr);
  QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
  ASSERT_EQ(form.focused(), form.combo);
  log.clear();
  QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(combo->lineEdit(), "10");
  EXPECT_EQ(form.combo->text(), "10");
  EXPECT_EQ(form.combo->list_index(), 6) << "the typed text names an item";
  EXPECT_EQ(log, (Log{"LogoutTime.Change", "LogoutTime.Change", "LogoutTime.Change"}));
  log.clear();
  emit combo->activated(1);  // what Qt sends when a person picks an item from the list
  EXPECT_EQ(form.combo->text(), "2");
  EXPECT_EQ(combo->lineEdit()->text(), "2");
  EXPECT_EQ(log, Log{"LogoutTime.Click"});
}

TEST_F(FormsQtView, KeysGoThroughTheFormAndItsDefaultButton) {
  std::vector<int> keys;
  form.OnKeyDown([&](int& key, int shift) {
    keys.push_back(key * 10 + shift);
    if (key == forms::kKeyF1) key = 0;
  });
  QTest::mouseClick(view.WidgetOf(*form.text), Qt::LeftButton);
  log.clear();
  QWidget* box = view.WidgetOf(*form.text);
  QTest::keyClick(box, Qt::Key_F1);
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(keys, (std::vector<int>{forms::kKeyF1 * 10, forms::kKeyReturn * 10, forms::kKeyTab * 10 + 2,
                                    forms::kKeyTab * 10}));
  EXPECT_EQ(log, (Log{"NextButton.Click", "IPText.LostFocus"}));
  EXPECT_EQ(form.focused(), form.password);
  EXPECT_EQ(QApplication::focusWidget(), view.WidgetOf(*form.password));
}

TEST_F(FormsQtView, ModelChangesShowInTheWidgets) {
  form.text->SetText("192.168.1.20");
  form.check->SetValue(forms::CheckBox::kGrayed);
  form.write->SetValue(true);
  form.combo->SetListIndex(5);
  form.list->SetSelected(1, false);
  form.list->AddItem("FTP Server Access");
  form.tabs->SetSelected(4);
  form.progress->SetValue(100);
  form.ok->SetCaption("&Finish >>");
  form.frame->SetEnabled(false);
  form.picture->SetVisible(false);
  form.SetCaption("Renamed");
  form.SetMousePointer(forms::kPointerHourglass);
  EXPECT_EQ(Widget<QLineEdit>(form.text)->text(), "192.168.1.20");
  EXPECT_EQ(Widget<QCheckBox>(form.check)->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(Widget<QRadioButton>(form.write)->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>(form.read)->isChecked());
  EXPECT_EQ(Widget<QComboBox>(form.combo)->currentText(), "8");
  EXPECT_FALSE(Widget<QListWidget>(form.list)->item(1)->isSelected());
  EXPECT_EQ(Widget<QListWidget>(form.list)->count(), 5);
  EXPECT_EQ(Widget<QTabBar>(form.tabs)->currentIndex(), 3);
  EXPECT_EQ(Widget<QProgressBar>(form.progress)->value(), 100);
  EXPECT_EQ(Widget<QPushButton>(form.ok)->text(), "&Finish >>");
  EXPECT_FALSE(view.WidgetOf(*form.combo)->isEnabled()) << "a disabled frame disables what it holds";
  EXPECT_FALSE(view.WidgetOf(*form.inside)->isVisible());
  EXPECT_EQ(view.WindowOf(form)->windowTitle(), "Renamed");
  EXPECT_EQ(view.WindowOf(form)->cursor().shape(), Qt::WaitCursor);
  // A person cannot reach what the model disabled.
  log.clear();
  QTest::mouseClick(view.WidgetOf(*form.check), Qt::LeftButton, {}, QPoint(8, 11));
  EXPECT_EQ(form.check->value(), forms::CheckBox::kGrayed);
  EXPECT_EQ(log, Log{});
}

TEST_F(FormsQtView, TimersAndTheBusyWaitRunOnQtsLoop) {
  int ticks = 0;
  form.timer->On(Event::kTimer, [&] { ++ticks; });
  form.timer->SetInterval(50);
  QTimer::singleShot(20, [this] { QTest::mouseClick(view.WidgetOf(*form.ok), Qt::LeftButton); });
  auto start = std::chrono::steady_clock::now();
  app.Wait(0.3);
  auto waited = std::chrono::steady_clock::now() - start;
  // The loop's clock counts whole milliseconds, so the wait may end less than one early.
  EXPECT_GT(waited, std::chrono::milliseconds(299));
  EXPECT_GE(ticks, 1);
  EXPECT_EQ(log, (Log{"IPText.LostFocus", "NextButton.GotFocus", "NextButton.Click"}))
      << "the click was handled inside the wait";
  int before = ticks;
  QApplication::processEvents();
  EXPECT_EQ(ticks, before) << "Qt's own loop does not tick the model's timers";
}

TEST_F(FormsQtView, MessageBoxesAndFileDialogsAreQtsOwn) {
  OnModal([](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Close Tessary?");
    EXPECT_EQ(box->windowTitle(), "Tessary");
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(app.MsgBox("Close Tessary?", forms::Buttons::kOkCancel), forms::Answer::kCancel);

  std::string chosen = std::string(dir) + "/site";
  // A description that already ends with its patterns shows them once; others get them added.
  form.dialog->filter =
      "INI Files (*.ini)|*.ini|Binary Files|*.cfg;*.bin|(*.b*)|*.b*|Both (*.ini & *.cfg)|*.ini|Lists (*.csv *.txt)|*.csv;*.txt";
  form.dialog->default_ext = "ini";
  form.dialog->cancel_error = true;
  OnModal([chosen](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"INI Files (*.ini)", "Binary Files (*.cfg *.bin)", "(*.b*)",
                                                  "Both (*.ini & *.cfg) (*.ini)", "Lists (*.csv *.txt)"}));
    dialog->selectFile(QString::fromStdString(chosen));
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(form.dialog->ShowSave(), 0);
  EXPECT_EQ(form.dialog->file_name, chosen + ".ini");
  OnModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(form.dialog->ShowOpen(), forms::kCancelErrorNumber);
  OnModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(form.dialog->ShowPrinter(), forms::kCancelErrorNumber);

  std::string pdf = std::string(dir) + "/summary.pdf";
  view.printer().setOutputFormat(QPrinter::PdfFormat);
  view.printer().setOutputFileName(QString::fromStdString(pdf));
  app.printer().Print("System IP Address,10.0.0.1");
  EXPECT_TRUE(app.printer().EndDoc());
  std::ifstream printed(pdf, std::ios::binary);
  std::string head(4, '\0');
  printed.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  unlink(pdf.c_str());
}

// A field check in LostFocus that shows a box and takes the focus back: the box taking the
// activation and giving it back raises no focus event, so the other field's check never runs.
TEST_F(FormsQtView, MessageBoxFromLostFocusRaisesNoFurtherFocusEvents) {
  QWidget* window = view.WindowOf(form);
  // What the window manager does once a box has gone: the window below is active again.
  auto reactivate = [window] {
    QApplication::setActiveWindow(window);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  QTest::mouseClick(view.WidgetOf(*form.text), Qt::LeftButton);
  ASSERT_EQ(form.focused(), form.text);
  log.clear();
  int boxes = 0;
  for (forms::TextBox* box : {form.text, form.password}) {
    box->On(Event::kLostFocus, [this, box, &boxes] {
      log.push_back(box->name() + ".LostFocus");
      OnModal([&boxes](QWidget* w) {
        auto* dialog = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(dialog, nullptr);
        ++boxes;
        QApplication::setActiveWindow(w);  // the box takes the activation, as on a desktop
        QApplication::processEvents();
        QTest::keyClick(dialog, Qt::Key_Return);
      });
      app.MsgBox(box->name() + " is not valid.");
      box->SetFocus();
    });
    box->On(Event::kGotFocus, [this, box] { log.push_back(box->name() + ".GotFocus"); });
  }
  QTest::mouseClick(view.WidgetOf(*form.password), Qt::LeftButton);
  reactivate();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(log, (Log{"IPText.LostFocus", "IPText.GotFocus"}));
  EXPECT_EQ(form.focused(), form.text);
  EXPECT_EQ(QApplication::focusWidget(), view.WidgetOf(*form.text));

  // A box shown while a field has the focus (from a timer, say) raises nothing either.
  log.clear();
  OnModal([](QWidget* w) {
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    QTest::keyClick(w, Qt::Key_Return);
  });
  app.MsgBox("Card found.");
  reactivate();
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(form.focused(), form.text);
  EXPECT_EQ(QApplication::focusWidget(), view.WidgetOf(*form.text));

  // The activation may come back to another widget than the model's (a window manager restoring
  // its own idea of the focus): the model hears of it, so the field's check runs, once; it takes
  // the focus back, and Qt's focus follows.
  view.WidgetOf(*form.password)->setFocus(Qt::ActiveWindowFocusReason);
  reactivate();
  EXPECT_EQ(log, (Log{"IPText.LostFocus", "IPText.GotFocus"}));
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(form.focused(), form.text);
  EXPECT_EQ(QApplication::focusWidget(), view.WidgetOf(*form.text));
}

// A screen reader hears what a sighted person reads: captions, a box's label, a picture's tool
// tip; never a control's internal name.
TEST_F(FormsQtView, EveryWidgetHasTheNameAPersonReads) {
  form.image->SetToolTip("Tessary help");
  struct Case {
    forms::Control* control;
    const char* name;
  };
  const Case cases[] = {
      {form.frame, "Network"},
      {form.label, "System IP:"},
      {form.text, "System IP:"},  // the label right before it in tab order
      {form.password, ""},        // no label before it
      {form.check, "BOOTP enabled"},
      {form.read, "Read"},
      {form.ok, "Next >"},
      {form.inside, "Label inside a picture box"},
      {form.picture, ""},  // decoration
      {form.image, "Tessary help"},
      {form.progress, "Progress"},
      {form.combo, ""},
      {form.tabs, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(view.WidgetOf(*c.control)->accessibleName(), c.name) << c.control->name();
  for (forms::Control* c : form.controls()) {
    QWidget* w = view.WidgetOf(*c);
    QAccessibleInterface* iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    if (iface) {
      EXPECT_NE(iface->text(QAccessible::Name), QString::fromStdString(c->name())) << c->name();
    }
  }

  form.label->SetCaption("Card &address:");
  form.ok->SetCaption("Save && E&xit");
  EXPECT_EQ(view.WidgetOf(*form.text)->accessibleName(), "Card address:");
  EXPECT_EQ(view.WidgetOf(*form.ok)->accessibleName(), "Save & Exit");
}

// Option buttons are radio buttons in their group, check boxes check boxes, and a box is
// labelled by its label.
TEST_F(FormsQtView, ScreenReadersHearTheRoleOfEachControl) {
  auto role = [this](forms::Control* c) { return QAccessible::queryAccessibleInterface(view.WidgetOf(*c))->role(); };
  EXPECT_EQ(role(form.read), QAccessible::RadioButton);
  EXPECT_EQ(role(form.write), QAccessible::RadioButton);
  EXPECT_EQ(role(form.check), QAccessible::CheckBox);
  EXPECT_EQ(role(form.frame), QAccessible::Grouping);
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(view.WidgetOf(*form.read));
  EXPECT_EQ(read->parent()->role(), QAccessible::Grouping);
  EXPECT_EQ(read->parent()->text(QAccessible::Name), "Network");
  EXPECT_FALSE(read->state().checked);
  EXPECT_TRUE(read->state().checkable);

  // The reader's press is a person's click: the model chooses the option and clears the other.
  form.write->SetValue(true);
  ASSERT_TRUE(read->actionInterface());
  ASSERT_TRUE(read->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(form.read->value());
  EXPECT_FALSE(form.write->value());
  EXPECT_TRUE(read->state().checked);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(view.WidgetOf(*form.write))->state().checked);

  auto labels = QAccessible::queryAccessibleInterface(view.WidgetOf(*form.text))->relations(QAccessible::Label);
  ASSERT_FALSE(labels.isEmpty());
  EXPECT_EQ(labels.front().first->object(), view.WidgetOf(*form.label));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(FormsQtView, RefreshPaintsNow) {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  PaintCounter window_paints, label_paints;
  view.WindowOf(form)->installEventFilter(&window_paints);
  view.WidgetOf(*form.label)->installEventFilter(&label_paints);
  form.label->SetCaption("Searching...");  // a change alone paints at the next pass of the loop
  EXPECT_EQ(label_paints.paints, 0);
  form.label->Refresh();
  EXPECT_GE(label_paints.paints, 1) << "painted inside Refresh";
  // A form's repaint paints what changed in its controls too (those whose frame covers them
  // unchanged keep what they show).
  int label_before = label_paints.paints;
  form.label->SetCaption("Found.");
  form.Refresh();
  EXPECT_GE(window_paints.paints, 1);
  EXPECT_GT(label_paints.paints, label_before) << "a form's repaint covers its controls' changes";
}

TEST_F(FormsQtView, CloseBoxAsksTheFormFirst) {
  bool allow = false;
  int asked = 0;
  form.OnQueryUnload([&] {
    ++asked;
    return allow;
  });
  view.WindowOf(form)->close();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form.loaded());
  EXPECT_TRUE(view.WindowOf(form)->isVisible());
  allow = true;
  view.WindowOf(form)->close();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(form.loaded());
}

TEST_F(FormsQtView, OwnedFormIsAChildWindowCentredOverItsOwner) {
  class Small : public forms::Form {
   public:
    using Form::Form;

   protected:
    void Build() override {
      SetCaption("About");
      SetSize(240, 120);
      Add<forms::CommandButton>("cmdOK", nullptr, Rect{70, 40, 100, 30}, "OK");
    }
  } about(app, "frmAbout");
  about.SetOwner(&form);
  about.SetFixedBorder(true);
  about.Show();
  QWidget* main = view.WindowOf(form);
  QWidget* child = view.WindowOf(about);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->isWindow());
  EXPECT_EQ(child->parentWidget(), main);
  EXPECT_TRUE(child->isVisible());
  QPoint offset = child->geometry().center() - main->geometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << "centred over its owner";
  EXPECT_EQ(child->minimumSize(), QSize(240, 120));
  EXPECT_EQ(child->maximumSize(), QSize(240, 120));
  EXPECT_FALSE(child->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(child->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  QApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(child));
  mkdir(FORMS_SCREENSHOT_DIR, 0755);
  EXPECT_TRUE(view.SaveScreenshot(about, std::string(FORMS_SCREENSHOT_DIR) + "/forms_owned_fixed.png"));

  // Disabling the owner (as while the small form is up) leaves the owned window shown above it.
  form.SetEnabled(false);
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(child->isVisible());
  EXPECT_TRUE(child->isEnabled()) << "an owned window takes input while its owner does not";
  about.SetEnabled(false);
  form.SetEnabled(true);
  EXPECT_FALSE(child->isEnabled()) << "and keeps its own state when the owner comes back";
  about.SetEnabled(true);
  EXPECT_TRUE(child->isEnabled());

  // Without the border the window may be resized again.
  about.SetFixedBorder(false);
  EXPECT_EQ(child->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  EXPECT_TRUE(child->isVisible());

  // The owner's window goes first: the owned one stays, as a top-level window.
  QPointer<QWidget> kept = child;
  form.Unload();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(kept->parentWidget(), nullptr);
  EXPECT_TRUE(kept->isVisible());
  // Loaded again, the owner takes its window back.
  form.Show();
  EXPECT_EQ(view.WindowOf(about)->parentWidget(), view.WindowOf(form));
  about.Unload();
}

TEST_F(FormsQtView, ModalFormBlocksTheWindowBelowUntilClosed) {
  forms::CommandButton* login_ok = nullptr;
  class Login : public forms::Form {
   public:
    using Form::Form;
    std::function<void(Login&)> build;
    using Form::Add;

   protected:
    void Build() override { build(*this); }
  } login(app, "LoginForm");
  login.build = [&](Login& f) {
    f.SetCaption("Login");
    f.SetSize(240, 120);
    login_ok = f.Add<forms::CommandButton>("cmdOK", nullptr, Rect{70, 40, 100, 30}, "OK");
    login_ok->On(Event::kClick, [&f] { f.Hide(); });
  };
  bool blocked = false;
  QTimer::singleShot(30, [&] {
    blocked = QApplication::activeModalWidget() == view.WindowOf(login);
    QTest::mouseClick(view.WidgetOf(*form.cancel), Qt::LeftButton);  // refused while the dialog is up
    QTest::mouseClick(view.WidgetOf(*login_ok), Qt::LeftButton);
  });
  login.Show(forms::ShowMode::kModal);
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(login.visible());
  EXPECT_EQ(log, Log{});
  login.Unload();
}

// A button whose handler unloads its own form, clicked through Qt: the handler finishes with the
// form's controls, the window goes, and a reload gets a fresh window.
TEST_F(FormsQtView, ButtonThatUnloadsItsOwnFormThroughQt) {
  std::string seen;
  form.cancel->On(Event::kClick, [this, &seen] {
    form.Unload();
    form.text->SetText("after unload");
    seen = form.text->text();
  });
  QPointer<QWidget> old_window = view.WindowOf(form);
  QTest::mouseClick(view.WidgetOf(*form.cancel), Qt::LeftButton);
  EXPECT_EQ(seen, "after unload");
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(view.WindowOf(form), nullptr);
  app.DoEvents();
  EXPECT_TRUE(old_window.isNull()) << "the old window was deleted once the click was over";
  form.Show();
  ASSERT_NE(view.WindowOf(form), nullptr);
  EXPECT_EQ(Widget<QLineEdit>(form.text)->text(), "");
}

TEST_F(FormsQtView, CloseBoxUnloadsAndTheProgramEnds) {
  int unloads = 0;
  form.OnUnload([&] { ++unloads; });
  QTimer::singleShot(20, [this] { view.WindowOf(form)->close(); });
  app.Run();
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(app.AnyFormLoaded());
  EXPECT_EQ(view.WindowOf(form), nullptr);
}

// A check box tall enough for two lines shows a long caption on two lines; a one-line box keeps it
// on one.
TEST_F(FormsQtView, TallCheckBoxesWrapTheirCaption) {
  EXPECT_FALSE(Widget<QCheckBox>(form.check)->text().contains('\n'));
  form.check->SetGeometry({10, 82, 160, 40});
  form.check->SetCaption("Use this computer's date and time when transmitting settings to the card");
  QString text = Widget<QCheckBox>(form.check)->text();
  EXPECT_TRUE(text.contains('\n')) << text.toStdString();
  EXPECT_EQ(QString(text).replace('\n', ' '), "Use this computer's date and time when transmitting settings to the card");
}

}  // namespace
