// The main window in Qt, offscreen: what a person sees of the side picture after moves back onto a
// wide page, and what a screen reader hears of every page (names, roles, labels). Built only where
// the Qt view is (it links tessary_forms_qt).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QDir>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "forms/progress_form.h"
#include "pages/pages.h"
#include "tessary/forms_qt.h"
#include "tests/qt_suite.h"

// Names in failure messages as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tessary::wizard {
namespace {

class ConfigWindowQt : public testing::QtSuite {
 protected:
  void SetUp() override {
    SetProgramFolder(std::string(TESSARY_BIN_DIR) + "/fakes/starting");
    app_ = std::make_unique<forms::App>("Tessary");
    view_ = std::make_unique<forms::QtView>(*app_);
    gorlan_ = std::make_unique<Gorlan>(*app_);
    config().Load();
    Settle();
  }
  void TearDown() override {
    for (forms::Form* form : app_->LoadedForms()) form->Unload();
    gorlan_.reset();
    view_.reset();
    app_.reset();
    SetProgramFolder("");
  }

  ConfigForm& config() { return gorlan_->config(); }
  QWidget* Widget(const forms::Control& c) { return view_->WidgetOf(c); }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The wizard on a page as an earlier walk would have left it.
  void Jump(int page) {
    config().state.CurrentPage = page;
    config().ShowPage(page);
    config().Get<forms::CommandButton>("BackButton").SetEnabled(true);
  }
  QImage Look() {
    Settle();
    return view_->WindowOf(config())->grab().toImage();
  }

  std::unique_ptr<forms::App> app_;
  std::unique_ptr<forms::QtView> view_;
  std::unique_ptr<Gorlan> gorlan_;
};

// Back onto a wide page leaves the side picture's flag set, as the moves have always done; the
// page's frame covers the picture all the same: taking the picture away changes nothing seen.
TEST_F(ConfigWindowQt, WidePagesCoverTheSidePictureAfterBack) {
  struct Move {
    int from, to;
    void (*set)(ConfigForm&);
  };
  const Move moves[] = {
      {2, 1, nullptr},
      {3, 1, [](ConfigForm& f) {
         f.Get<forms::OptionButton>("UserType", 1).SetValue(true);  // the custom road
         f.state.SettingsSaved = true;
       }},
      {19, 1, [](ConfigForm& f) { f.state.LoadResult = 2; }},
      {20, 1, nullptr},
      {22, 1, nullptr},
      {26, 23, nullptr},
  };
  auto& picture = config().Get<forms::PictureBox>("PictureBox");
  for (const Move& m : moves) {
    SCOPED_TRACE("Back from page " + std::to_string(m.from));
    Jump(m.from);
    if (m.set) m.set(config());
    BackButton_Click(config());
    ASSERT_EQ(config().state.CurrentPage, m.to);
    ASSERT_TRUE(Page(m.to).wide);
    EXPECT_TRUE(picture.visible()) << "the model keeps the picture's flag";
    const QImage seen = Look();
    Widget(picture)->hide();
    const QImage without_picture = Look();
    Widget(picture)->show();
    EXPECT_TRUE(seen == without_picture) << "the side picture shows through the page";
    const std::string shot = std::string(TESSARY_SCREENSHOT_DIR) + "/page-" + (m.to == 1 ? "01" : "23") +
                             "-back-from-" + std::to_string(m.from) + ".png";
    QDir().mkpath(QStringLiteral(TESSARY_SCREENSHOT_DIR));  // also when this test runs alone
    EXPECT_TRUE(seen.save(QString::fromStdString(shot), "PNG")) << shot;
  }
  // A narrow page still shows it.
  Jump(3);
  const QImage narrow = Look();
  Widget(picture)->hide();
  EXPECT_FALSE(narrow == Look());
  Widget(picture)->show();
}

QString Text(const char* latin1) { return QString::fromLatin1(latin1); }

// Every page of the main window read as a screen reader reads it.
TEST_F(ConfigWindowQt, ScreenReadersHearWhatAPersonReadsOnEveryPage) {
  // Names of controls without a caption of their own.
  struct Named {
    const char* control;
    int index;
    const char* name;
  };
  const Named named[] = {
      {"fraWelcome", 0, "Welcome to the Tessary Wizard"},
      {"fraSelectConfig", 1, "Select Configuration"},
      {"fraComStatus", 4, "Reading the configuration of the Management Card"},
      {"fraSNMPAcsCntrl", 6, ""},  // its check box and frames speak for it
      {"Frame1", kSingle, ""},
      {"PictureBox", kSingle, ""},  // decoration
      {"Image2", kSingle, "Tessary help"},
      {"RebootBar", kSingle, "Progress"},
      {"IPText", kSingle, "System IP:"},
  };
  for (const Named& n : named) {
    forms::Control* c = config().Find(n.control, n.index);
    ASSERT_NE(c, nullptr) << n.control;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Widget(*c));
    ASSERT_NE(iface, nullptr) << n.control;
    EXPECT_EQ(iface->text(QAccessible::Name), Text(n.name)) << n.control;
  }
  // A heading that changes renames its frame.
  config().Get<forms::Label>("lblP04Title").SetCaption("Reading the card");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(config().PageFrame(4)))->text(QAccessible::Name),
            "Reading the card");
  // Combo boxes are named by their value on this desktop: each is labelled by its own label.
  const Named labelled[] = {
      {"LogoutTime", kSingle, "Auto Logout (minutes):"},
      {"chkMD5Auth", kSingle, "Authentication:"},
      {"Probe1HiTmpVal", kSingle, "High Temperature (\xB0" "C):"},
      {"Probe2LoHumVal", kSingle, "Low Humidity (% RH):"},
      {"Version", kSingle, "Firmware version:"},
  };
  for (const Named& n : labelled) {
    auto labels = QAccessible::queryAccessibleInterface(Widget(*config().Find(n.control, n.index)))
                      ->relations(QAccessible::Label);
    ASSERT_FALSE(labels.isEmpty()) << n.control;
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), Text(n.name)) << n.control;
  }

  QWidget* window = view_->WindowOf(config());
  int options = 0, checks = 0, combos = 0;
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    config().ShowPage(page);
    Settle();
    for (forms::Control* c : config().controls()) {
      QWidget* w = Widget(*c);
      if (!w || !w->isVisibleTo(window) || !w->isVisible()) continue;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(iface, nullptr) << c->name();
      const QString name = iface->text(QAccessible::Name);
      EXPECT_NE(name, QString::fromStdString(c->name())) << "an internal name";
      switch (c->kind()) {
        case forms::Kind::kOptionButton:
          ++options;
          EXPECT_EQ(iface->role(), QAccessible::RadioButton) << c->name();
          EXPECT_EQ(iface->parent()->role(), QAccessible::Grouping) << c->name() << " in its group";
          EXPECT_EQ(iface->state().checked, static_cast<forms::OptionButton*>(c)->value()) << c->name();
          break;
        case forms::Kind::kCheckBox:
          ++checks;
          EXPECT_EQ(iface->role(), QAccessible::CheckBox) << c->name();
          break;
        case forms::Kind::kComboBox: {
          ++combos;
          // The label right before it in tab order is the one it is labelled by.
          forms::Control* label = nullptr;
          for (forms::Control* other : config().controls())
            if (Widget(*other) && other->tab_index() < c->tab_index() &&
                (!label || other->tab_index() > label->tab_index()))
              label = other;
          ASSERT_TRUE(label && label->kind() == forms::Kind::kLabel) << c->name();
          auto labels = iface->relations(QAccessible::Label);
          ASSERT_FALSE(labels.isEmpty()) << c->name();
          EXPECT_EQ(labels.front().first->object(), Widget(*label)) << c->name();
          break;
        }
        default:
          break;
      }
    }
  }
  EXPECT_GT(options, 10);
  EXPECT_GT(checks, 10);
  EXPECT_GT(combos, 5);

  // The transmission window's bar.
  ProgressForm& progress = gorlan_->progress();
  progress.Load();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Widget(progress.Get<forms::ProgressBar>("ProgressBar")))
                ->text(QAccessible::Name),
            "Progress");
  progress.Unload();
  config().SetEnabled(true);
}

}  // namespace
}  // namespace tessary::wizard
