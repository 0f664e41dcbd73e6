// What the main window shows is what the wizard holds, however a person or a screen reader changed
// it: a value Qt's completion filled into an editable combo box, a tab chosen without a click on it,
// a list item toggled by a screen reader. Every case ends on the summary page, whose .ini text is
// what a save writes. Offscreen; keys and clicks go through the window as the desktop hands them
// over, screen-reader actions through Qt's accessibility interfaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <memory>
#include <sstream>
#include <string>

#include "tessary/forms_qt.h"
#include "tests/qt_suite.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

namespace person = forms::person;

// A message box would wait for an answer nobody gives: it fails the test with its text and closes.
class BoxCloser : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
        QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
      }
    return false;
  }
};

class WindowInputQt : public QtSuite {
 protected:

  // The main window shown and active, in a start directory that holds the shipped defaults; the
  // real Merrion and Quillet beside a BOOTP server that stays in its start-up.
  void SetUp() override {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) previous_directory_ = cwd;
    start_directory_ = ::testing::TempDir() + "window-input-" + std::to_string(getpid());
    const std::string libraries = start_directory_ + "/libraries";
    ASSERT_EQ(std::system(("rm -rf '" + start_directory_ + "' && mkdir -p '" + start_directory_ + "/Support' '" +
                           libraries + "' && cp '" TESSARY_BIN_DIR "/Support/defaults.ini' '" + start_directory_ +
                           "/Support/'")
                              .c_str()),
              0);
    const std::pair<std::string, std::string> links[] = {
        {"libmerrion.so", TESSARY_BIN_DIR "/libmerrion.so"},
        {"libquillet.so", TESSARY_BIN_DIR "/libquillet.so"},
        {"libtarnwell.so", FakeFolder("starting") + "/libtarnwell.so"},
    };
    for (const auto& [name, target] : links)
      ASSERT_EQ(symlink(target.c_str(), (libraries + "/" + name).c_str()), 0) << name;
    ASSERT_EQ(chdir(start_directory_.c_str()), 0);
    UseLibraries(libraries);
    qt_->installEventFilter(&boxes_);
    app_ = std::make_unique<forms::App>("Tessary");
    view_ = std::make_unique<forms::QtView>(*app_);
    gorlan_ = std::make_unique<Gorlan>(*app_);
    config().Show();
    QWidget* window = view_->WindowOf(config());
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << "the main window never became the active window";
  }
  void TearDown() override {
    if (gorlan_)
      for (forms::Form* form : app_->LoadedForms()) form->Unload();
    gorlan_.reset();
    view_.reset();
    app_.reset();
    qt_->removeEventFilter(&boxes_);
    UseLibraries("");
    if (!previous_directory_.empty()) {
      EXPECT_EQ(chdir(previous_directory_.c_str()), 0);
      std::system(("rm -rf '" + start_directory_ + "'").c_str());
    }
  }

  ConfigForm& config() { return gorlan_->config(); }
  int Page() { return config().state.CurrentPage; }
  QWidget* Widget(const char* name, int index = kSingle) { return view_->WidgetOf(*config().Find(name, index)); }
  QWindow* Window() { return view_->WindowOf(config())->windowHandle(); }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // The custom road with a new configuration from the shipped defaults, walked by the model's
  // person up to `page`. Next is then the default button, as the road that read a card leaves it.
  void Reach(int page) {
    while (Page() != page) {
      if (Page() == 21) {
        ASSERT_TRUE(person::Click(config().Get<forms::OptionButton>("UserType", 1))) << "Custom";
      }
      if (Page() == 1) {
        ASSERT_TRUE(person::Click(config().Get<forms::OptionButton>("NewFileCheck"))) << "a new configuration";
      }
      const int from = Page();
      ASSERT_TRUE(person::Click(config().Get<forms::CommandButton>("NextButton"))) << "Next on page " << from;
      ASSERT_NE(Page(), from) << "Next did not leave page " << from;
      ASSERT_NE(Page(), 5) << "the road passed page " << page;
    }
    config().Get<forms::CommandButton>("NextButton").SetDefault(true);
    Settle();
  }

  // --- A person at the window ---

  // A left click where the desktop puts it: through the window, at the widget's middle.
  void Click(QWidget* w) {
    ASSERT_TRUE(w && w->isVisible() && w->isEnabled()) << "nothing to click";
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), w->rect().center()));
    Settle();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window(), key, modifiers);
    Settle();
  }
  void Type(const std::string& text) {
    for (char c : text) QTest::keyClick(Window(), c);
    Settle();
  }
  // Next clicked until the summary page shows; its text as the page holds it.
  std::string Summary() {
    for (int step = 0; step < 8 && Page() != 5; ++step) {
      const int from = Page();
      Click(Widget("NextButton"));
      if (Page() == from) {
        ADD_FAILURE() << "Next did not leave page " << from;
        return "";
      }
    }
    EXPECT_EQ(Page(), 5) << "the summary page";
    return config().Get<forms::TextBox>("summaryText").text();
  }
  // The summary's line for `key` ("" when it has none).
  static std::string Line(const std::string& summary, const std::string& key) {
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(key + "=", 0) == 0) return line;
    }
    return "";
  }

  // --- A screen reader ---

  // The accessible child of `w` that a screen reader reads as `name`.
  static QAccessibleInterface* AccessibleChild(QWidget* w, const QString& name) {
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(w);
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (QAccessibleInterface* child = parent->child(i); child && child->text(QAccessible::Name) == name)
        return child;
    return nullptr;
  }
  void DoAction(QAccessibleInterface* item, const QString& action) {
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    ASSERT_TRUE(item->actionInterface()->actionNames().contains(action)) << action.toStdString();
    item->actionInterface()->doAction(action);
    Settle();
  }

  BoxCloser boxes_;
  std::unique_ptr<forms::App> app_;
  std::unique_ptr<forms::QtView> view_;
  std::unique_ptr<Gorlan> gorlan_;
  std::string start_directory_, previous_directory_;
};

// --- A value completed by Qt in an editable combo box ---

enum class Leave { kEnter, kAltN, kClickNext, kTab };

struct Completion {
  int page;
  const char* combo;
  const char* typed;
  const char* completed;  // what Qt's inline completion shows after the typed text
  const char* key;        // the summary's keyword
};
// "5" alone is a temperature the wizard takes, but no humidity: a wizard left holding the typed text
// refuses a value the window never showed.
const Completion kCompletions[] = {
    {11, "Probe1HiTmpVal", "5", "50", "Probe1HighTempThreshold"},
    {11, "Probe1HiHumVal", "5", "50", "Probe1HighHumidityThreshold"},
    {9, "chkMD5Auth", "M", "MD5", "Authentication"},
};

struct CompletionCase {
  Completion completion;
  Leave leave;
};

class CompletedText : public WindowInputQt, public ::testing::WithParamInterface<CompletionCase> {};

// The person clicks into the box, selects what it holds, types the start of an item and leaves the
// completed text as it is: the summary holds the text the window shows.
TEST_P(CompletedText, ReachesTheSummaryHoweverThePersonLeaves) {
  const auto& [c, leave] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Reach(c.page));
  auto* combo = qobject_cast<QComboBox*>(Widget(c.combo));
  ASSERT_TRUE(combo && combo->lineEdit()) << c.combo << " is an editable combo box";
  ASSERT_NO_FATAL_FAILURE(Click(combo->lineEdit()));
  ASSERT_TRUE(combo->hasFocus()) << "the click put the caret into " << c.combo;
  Key(Qt::Key_A, Qt::ControlModifier);
  Type(c.typed);
  ASSERT_EQ(combo->lineEdit()->text().toStdString(), c.completed) << "Qt's completion after \"" << c.typed << "\"";

  switch (leave) {
    case Leave::kEnter: Key(Qt::Key_Return); break;
    case Leave::kAltN: Key(Qt::Key_N, Qt::AltModifier); break;
    case Leave::kClickNext: Click(Widget("NextButton")); break;
    case Leave::kTab: Key(Qt::Key_Tab); break;
  }
  if (leave == Leave::kTab) {
    EXPECT_FALSE(combo->hasFocus()) << "Tab moved the focus on";
  } else {
    EXPECT_NE(Page(), c.page) << "the page was left";
  }
  EXPECT_EQ(combo->lineEdit()->text().toStdString(), c.completed) << "the window still shows the completion";
  EXPECT_EQ(Line(Summary(), c.key), std::string(c.key) + "=" + c.completed) << "the summary holds what the window shows";
}

std::string LeaveName(Leave leave) {
  switch (leave) {
    case Leave::kEnter: return "Enter";
    case Leave::kAltN: return "AltN";
    case Leave::kClickNext: return "ClickOnNext";
    case Leave::kTab: return "Tab";
  }
  return "";
}

std::vector<CompletionCase> CompletionCases() {
  std::vector<CompletionCase> cases;
  for (const Completion& c : kCompletions)
    for (Leave leave : {Leave::kEnter, Leave::kAltN, Leave::kClickNext, Leave::kTab}) cases.push_back({c, leave});
  return cases;
}

void PrintTo(const CompletionCase& c, std::ostream* out) {
  *out << c.completion.combo << " \"" << c.completion.typed << "\" left by " << LeaveName(c.leave);
}

INSTANTIATE_TEST_SUITE_P(Combos, CompletedText, ::testing::ValuesIn(CompletionCases()),
                         [](const ::testing::TestParamInfo<CompletionCase>& info) {
                           return std::string(info.param.completion.combo) + "_" + LeaveName(info.param.leave);
                         });

// --- Page 15: a tab chosen without a click on it ---

enum class TabWay { kScreenReaderPress, kWheel };

class TabChosen : public WindowInputQt, public ::testing::WithParamInterface<TabWay> {
 protected:
  // A notch of the wheel down over the tabs: the desktop's tab bars move to the next tab.
  static void WheelDown(QTabBar* tabs) {
    const QPointF at = tabs->tabRect(0).center();
    QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &wheel);
    Settle();
  }
};

// The window shows the System tab chosen: its list is the one shown, and Disable All On Tab acts
// on it. The summary then sends no system setting, and still every network one.
TEST_P(TabChosen, ShowsItsListAndTheTabButtonsActOnIt) {
  ASSERT_NO_FATAL_FAILURE(Reach(15));
  auto* tabs = qobject_cast<QTabBar*>(Widget("tbsOptions"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->currentIndex(), 0) << "the Network tab first";
  switch (GetParam()) {
    case TabWay::kScreenReaderPress:
      ASSERT_NO_FATAL_FAILURE(
          DoAction(AccessibleChild(tabs, QStringLiteral("System")), QAccessibleActionInterface::pressAction()));
      break;
    case TabWay::kWheel: WheelDown(tabs); break;
  }
  ASSERT_EQ(tabs->tabText(tabs->currentIndex()), QLatin1String("System")) << "the window shows the System tab chosen";

  EXPECT_EQ(config().Get<forms::TabStrip>("tbsOptions").selected(), 2) << "the wizard's chosen tab";
  EXPECT_TRUE(Widget("lstSystem")->isVisible()) << "the System list shown";
  EXPECT_FALSE(Widget("lstNetwork")->isVisible()) << "the Network list hidden";

  ASSERT_NO_FATAL_FAILURE(Click(Widget("SelectAll", 3)));  // Disable All On Tab
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QLatin1String("System")) << "the window still on the System tab";
  const std::string summary = Summary();
  for (const char* key : {"AutoLogout", "Authentication", "Name"})
    EXPECT_EQ(Line(summary, key), "") << "a system setting sent after Disable All On Tab";
  for (const char* key : {"SystemIP", "SubnetMask", "DefaultGateway"})
    EXPECT_NE(Line(summary, key), "") << key << ", a network setting, no longer sent";
}

std::string TabWayName(TabWay way) { return way == TabWay::kWheel ? "WheelOverTheTabs" : "ScreenReaderPress"; }
void PrintTo(TabWay way, std::ostream* out) { *out << TabWayName(way); }

INSTANTIATE_TEST_SUITE_P(Ways, TabChosen, ::testing::Values(TabWay::kScreenReaderPress, TabWay::kWheel),
                         [](const ::testing::TestParamInfo<TabWay>& info) { return TabWayName(info.param); });

// --- Page 15: a list item toggled by a screen reader ---

// The screen reader's Toggle on a selected item unselects it in the window; the setting is then no
// longer sent, and its neighbours still are.
TEST_F(WindowInputQt, ListItemToggledByAScreenReaderLeavesTheSummary) {
  ASSERT_NO_FATAL_FAILURE(Reach(15));
  auto* list = qobject_cast<QListWidget*>(Widget("lstNetwork"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->item(2)->isSelected()) << "Default Gateway selected at first";
  ASSERT_NO_FATAL_FAILURE(
      DoAction(AccessibleChild(list, QStringLiteral("Default Gateway")), QAccessibleActionInterface::toggleAction()));
  ASSERT_FALSE(list->item(2)->isSelected()) << "the window shows Default Gateway unselected";

  EXPECT_FALSE(config().Get<forms::ListBox>("lstNetwork").Selected(2)) << "the wizard's selection";
  const std::string summary = Summary();
  EXPECT_EQ(Line(summary, "DefaultGateway"), "") << "Default Gateway still sent";
  EXPECT_NE(Line(summary, "SubnetMask"), "");
  EXPECT_NE(Line(summary, "BOOTP"), "");
}

}  // namespace
}  // namespace tessary::wizard::testing
