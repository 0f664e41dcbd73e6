// Form-level calls the wizard leans on: design values without events, the close box's question,
// owners and borders, repaints, twips, and focus that stays put while a box is up.
#include "fixture.h"

using forms::CheckBox;
using forms::ComboBox;
using forms::Event;
using forms::ListBox;
using forms::OptionButton;
using forms::Prop;
using forms::Rect;
using forms::TabStrip;
using forms::TextBox;
namespace person = forms::person;

namespace {

class FormsForm : public FormsTest {};

// Every value kind set inside Build with its handlers already attached, as a form built from tables
// does; the same setters after Build (in the Load handler, or later) raise their events.
TEST_F(FormsForm, DesignValuesSetInBuildRaiseNoEvents) {
  CheckBox* check = nullptr;
  OptionButton* option = nullptr;
  TextBox* text = nullptr;
  ComboBox* combo = nullptr;
  ListBox* single = nullptr;
  ListBox* multi = nullptr;
  TabStrip* tabs = nullptr;
  bool in_load = false;
  TestForm form{app, "Design", [&](TestForm& f) {
                  check = f.Add<CheckBox>("check", nullptr, Rect{}, "Check");
                  option = f.Add<OptionButton>("option", nullptr, Rect{}, "Option");
                  text = f.Add<TextBox>("text", nullptr, Rect{});
                  combo = f.Add<ComboBox>("combo", nullptr, Rect{});
                  single = f.Add<ListBox>("single", nullptr, Rect{});
                  multi = f.Add<ListBox>("multi", nullptr, Rect{});
                  tabs = f.Add<TabStrip>("tabs", nullptr, Rect{});
                  for (forms::Control* c : f.controls()) Watch(*c);
                  multi->SetMultiSelect(true);
                  combo->AddItem("1");
                  combo->AddItem("2");
                  for (ListBox* l : {single, multi}) {
                    l->AddItem("a");
                    l->AddItem("b");
                  }
                  tabs->AddTab("One");
                  tabs->AddTab("Two");
                  check->SetValue(CheckBox::kChecked);
                  option->SetValue(true);
                  text->SetText("10.0.0.1");
                  combo->SetListIndex(1);
                  single->SetListIndex(1);
                  multi->SetSelected(0, true);
                  tabs->SetSelected(2);
                  f.OnLoad([&] {
                    in_load = true;
                    text->SetText("from Load");
                  });
                }};
  form.Show();
  EXPECT_TRUE(in_load);
  // Show focuses the first control in tab order; the Load handler's change is past Build.
  EXPECT_EQ(TakeLog(), (Log{"text.Change", "check.GotFocus"}));
  EXPECT_EQ(check->value(), CheckBox::kChecked);
  EXPECT_TRUE(option->value());
  EXPECT_EQ(combo->text(), "2");
  EXPECT_TRUE(single->Selected(1));
  EXPECT_TRUE(multi->Selected(0));
  EXPECT_EQ(tabs->selected(), 2);
  EXPECT_FALSE(form.building());

  // After Build, code raises as the rules say.
  check->SetValue(CheckBox::kUnchecked);
  combo->SetListIndex(0);
  multi->SetSelected(1, true);
  tabs->SetSelected(1);
  EXPECT_EQ(TakeLog(), (Log{"check.Click", "combo.Click", "multi.Click", "tabs.Click"}));

  // A reload builds again from the design values, again silently.
  form.Unload();
  TakeLog();
  form.Load();
  EXPECT_EQ(TakeLog(), Log{"text.Change"});
  EXPECT_EQ(check->value(), CheckBox::kChecked);
}

// Two fields that check each other on LostFocus: the box the first one shows, and the windows that
// take the activation, raise no focus event of their own.
TEST_F(FormsForm, BoxesAndOtherWindowsRaiseNoFocusEvents) {
  TextBox* a = nullptr;
  TextBox* b = nullptr;
  TestForm form{app, "Fields", [&](TestForm& f) {
                  a = f.Add<TextBox>("a", nullptr, Rect{});
                  b = f.Add<TextBox>("b", nullptr, Rect{});
                }};
  TestForm other{app, "Other", [](TestForm& f) { f.Add<TextBox>("c", nullptr, Rect{}); }};
  form.Show();
  for (TextBox* box : {a, b}) {
    Watch(*box);
    box->On(Event::kLostFocus, [this, box] {
      log.push_back(box->name() + ".LostFocus");
      app.MsgBox(box->name() + " is not valid.");
      box->SetFocus();
    });
  }
  ui.ExpectBox("a is not valid.");
  EXPECT_TRUE(person::Focus(*b));
  // The handler's own move back to a is the only other focus event; b never had the focus.
  EXPECT_EQ(TakeLog(), (Log{"a.LostFocus", "a.GotFocus"}));
  EXPECT_EQ(form.focused(), a);
  EXPECT_EQ(ui.BoxTexts(), Log{"a is not valid."});

  other.Show();
  other.Activate();
  form.Activate();
  EXPECT_EQ(TakeLog(), Log{});
  EXPECT_EQ(form.focused(), a);
}

TEST_F(FormsForm, CloseBoxAsksTheFormsQuestion) {
  int unloads = 0;
  TestForm form{app, "Main", [&](TestForm& f) { f.OnUnload([&] { ++unloads; }); }};
  form.OnQueryUnload([this] { return app.MsgBox("Exit?", forms::Buttons::kYesNo) == forms::Answer::kYes; });
  form.Show();

  ui.ExpectBox("Exit?", forms::Answer::kNo);
  EXPECT_TRUE(person::CloseWindow(form));
  EXPECT_TRUE(form.loaded());
  EXPECT_EQ(unloads, 0);

  // Unload from code does not ask.
  form.Unload();
  EXPECT_EQ(unloads, 1);
  form.Show();

  // A modal form above keeps the close box from reaching it, and nothing is asked.
  TestForm dialog{app, "Dialog", [](TestForm&) {}};
  ui.WhenShown("Dialog", [&](forms::Form& d) {
    EXPECT_FALSE(person::CloseWindow(form));
    d.Hide();
  });
  dialog.Show(forms::ShowMode::kModal);
  EXPECT_TRUE(form.loaded());

  ui.ExpectBox("Exit?", forms::Answer::kYes);
  EXPECT_TRUE(person::CloseWindow(form));
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(unloads, 2);
  EXPECT_EQ(ui.BoxTexts(), (Log{"Exit?", "Exit?"}));
}

TEST_F(FormsForm, QuestionThatUnloadsTheFormItselfUnloadsOnce) {
  int unloads = 0;
  TestForm form{app, "Main", [&](TestForm& f) { f.OnUnload([&] { ++unloads; }); }};
  form.OnQueryUnload([&] {
    form.Unload();
    return true;
  });
  form.Show();
  EXPECT_TRUE(person::CloseWindow(form));
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(unloads, 1);
}

// Records what views are told about forms.
class FormProps : public forms::Observer {
 public:
  std::vector<std::pair<std::string, Prop>> seen;
  void FormChanged(forms::Form& form, Prop prop) override { seen.emplace_back(form.name(), prop); }
};

TEST_F(FormsForm, OwnersAndFixedBordersReachTheView) {
  FormProps props;
  app.AddObserver(&props);
  TestForm main{app, "Main", [](TestForm&) {}};
  TestForm child{app, "Child", [](TestForm&) {}};
  child.SetOwner(&main);
  child.SetFixedBorder(true);
  EXPECT_TRUE(props.seen.empty()) << "an unloaded form tells no view";
  child.Show();
  props.seen.clear();
  child.SetOwner(nullptr);
  child.SetOwner(&main);
  child.SetFixedBorder(false);
  child.SetFixedBorder(false);
  EXPECT_EQ(props.seen, (std::vector<std::pair<std::string, Prop>>{
                            {"Child", Prop::kOwner}, {"Child", Prop::kOwner}, {"Child", Prop::kBorder}}));
  child.SetFixedBorder(true);
  child.Unload();
  child.Load();
  EXPECT_EQ(child.owner(), &main) << "kept across loads";
  EXPECT_TRUE(child.fixed_border());

  // No form owns itself, directly or through others.
  main.SetOwner(&child);
  EXPECT_EQ(main.owner(), nullptr);
  child.SetOwner(&child);
  EXPECT_EQ(child.owner(), &main);
  {
    TestForm grand{app, "Grand", [](TestForm&) {}};
    main.SetOwner(&grand);
    EXPECT_EQ(main.owner(), &grand);
  }
  EXPECT_EQ(main.owner(), nullptr) << "a destroyed owner leaves no dangling pointer";
  app.RemoveObserver(&props);
}

TEST_F(FormsForm, RefreshIsCountedForLoadedFormsAndControls) {
  TextBox* text = nullptr;
  TestForm form{app, "Main", [&](TestForm& f) { text = f.Add<TextBox>("text", nullptr, Rect{}); }};
  form.Refresh();
  EXPECT_EQ(ui.refreshes(), 0) << "nothing to paint before Load";
  form.Show();
  form.Refresh();
  text->Refresh();
  EXPECT_EQ(ui.refreshes(), 2);
}

TEST(FormsTwips, FifteenTwipsAPixelRoundedToTheNearest) {
  static_assert(forms::Twips(1440) == 96);
  const std::pair<int, int> cases[] = {{0, 0},   {7, 0},     {8, 1},       {15, 1},        {22, 1},
                                       {23, 2},  {-8, -1},   {-15, -1},    {4800, 320},    {120, 8},
                                       {2147483647, 143165576}, {-2147483647 - 1, -143165577}};
  for (auto [twips, pixels] : cases) EXPECT_EQ(forms::Twips(twips), pixels) << twips;
}

}  // namespace
