// Values set from code, focus order, enablement through containers, keys and control arrays.
#include <algorithm>

#include "fixture.h"

using forms::CheckBox;
using forms::ComboBox;
using forms::CommandButton;
using forms::Event;
using forms::Frame;
using forms::ListBox;
using forms::OptionButton;
using forms::Rect;
using forms::TabStrip;
using forms::TextBox;
namespace person = forms::person;

namespace {

// One of each input kind, in two frames, plus a button outside them.
class FormsEvents : public FormsTest {
 public:
  // These pointers are filled in by the builder lambda of form and stay null until it runs.
  Frame* frame1 = nullptr;
  Frame* frame2 = nullptr;
  TextBox* text = nullptr;
  CheckBox* check = nullptr;
  OptionButton* opt_a = nullptr;
  OptionButton* opt_b = nullptr;
  OptionButton* opt_c = nullptr;  // alone in frame2
  ComboBox* combo = nullptr;
  ListBox* list = nullptr;
  TabStrip* tabs = nullptr;
  TextBox* text2 = nullptr;
  CommandButton* ok = nullptr;
  CommandButton* cancel = nullptr;
  // Controls are added in this order, which gives the tab order: the two frames take places 0 and
  // 1 but never the focus, so "text" comes first among focusable controls.
  TestForm form{app, "FormsEvents", [this](TestForm& f) {
                  frame1 = f.Add<Frame>("frame1", nullptr, Rect{0, 0, 300, 200}, "One");
                  frame2 = f.Add<Frame>("frame2", nullptr, Rect{300, 0, 300, 200}, "Two");
                  text = f.Add<TextBox>("text", frame1, Rect{});
                  check = f.Add<CheckBox>("check", frame1, Rect{}, "&Check");
                  opt_a = f.Add<OptionButton>("optA", frame1, Rect{}, "A");
                  opt_b = f.Add<OptionButton>("optB", frame1, Rect{}, "B");
                  opt_c = f.Add<OptionButton>("optC", frame2, Rect{}, "C");
                  combo = f.Add<ComboBox>("combo", frame2, Rect{});
                  list = f.Add<ListBox>("list", frame2, Rect{});
                  tabs = f.Add<TabStrip>("tabs", nullptr, Rect{});
                  text2 = f.Add<TextBox>("text2", nullptr, Rect{});
                  ok = f.Add<CommandButton>("ok", nullptr, Rect{}, "&OK");
                  cancel = f.Add<CommandButton>("cancel", nullptr, Rect{}, "Cancel");
                  for (const char* item : {"Basic", "MD5"}) combo->AddItem(item);
                  for (const char* item : {"one", "two", "three"}) list->AddItem(item);
                  list->SetMultiSelect(true);
                  tabs->AddTab("Network", "net tip");
                  tabs->AddTab("System", "sys tip");
                  // Every control is watched; the tests expect log entries of the form
                  // "name.Event" for these controls.
                  for (forms::Control* c : f.controls()) Watch(*c);
                }};

  void SetUp() override {
    form.Show();
    // Drops the events of the first show, so each test starts with an empty log and the focus on
    // "text".
    TakeLog();
  }
};

TEST_F(FormsEvents, ValuesFromCodeRaiseTheirEvents) {
  struct Case {
    const char* what;
    std::function<void(FormsEvents&)> act;
    Log events;
  };
  // Out-of-range values, repeated values and a clear leave no event. Setting a combo's text raises
  // no Click even when it matches an item; index 2 is past the two combo items.
  const Case cases[] = {
      {"check set", [](FormsEvents& t) { t.check->SetValue(CheckBox::kChecked); }, {"check.Click"}},
      {"check grayed", [](FormsEvents& t) { t.check->SetValue(CheckBox::kGrayed); }, {"check.Click"}},
      {"check same", [](FormsEvents& t) { t.check->SetValue(CheckBox::kUnchecked); }, {}},
      {"check out of range", [](FormsEvents& t) { t.check->SetValue(3); }, {}},
      {"option set", [](FormsEvents& t) { t.opt_a->SetValue(true); }, {"optA.Click"}},
      {"option cleared", [](FormsEvents& t) { t.opt_a->SetValue(false); }, {}},
      {"text changed", [](FormsEvents& t) { t.text->SetText("10.0.0.1"); }, {"text.Change"}},
      {"text same", [](FormsEvents& t) { t.text->SetText(""); }, {}},
      {"combo text", [](FormsEvents& t) { t.combo->SetText("MD5"); }, {}},
      {"combo index", [](FormsEvents& t) { t.combo->SetListIndex(1); }, {"combo.Click"}},
      {"combo index out of range", [](FormsEvents& t) { t.combo->SetListIndex(2); }, {}},
      {"list select", [](FormsEvents& t) { t.list->SetSelected(1, true); }, {"list.Click"}},
      {"list unselected stays", [](FormsEvents& t) { t.list->SetSelected(1, false); }, {}},
      {"list out of range", [](FormsEvents& t) { t.list->SetSelected(7, true); }, {}},
      {"tab chosen", [](FormsEvents& t) { t.tabs->SetSelected(2); }, {"tabs.Click"}},
      {"tab same", [](FormsEvents& t) { t.tabs->SetSelected(1); }, {}},
      {"tab out of range", [](FormsEvents& t) { t.tabs->SetSelected(3); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh show, so "check same" and "tab same" compare against the
    // initial unchecked box and first tab.
    form.Unload();
    form.Show();
    forms::Control* focus = form.focused();
    TakeLog();
    c.act(*this);
    EXPECT_EQ(TakeLog(), c.events);
    EXPECT_EQ(form.focused(), focus) << "a value set from code moved the focus";
  }
}

TEST_F(FormsEvents, OptionButtonsAreExclusiveWithinTheirContainer) {
  // optA and optB share frame1 and optC is alone in frame2, so setting optB clears only optA.
  opt_a->SetValue(true);
  opt_c->SetValue(true);
  opt_b->SetValue(true);
  EXPECT_FALSE(opt_a->value());
  EXPECT_TRUE(opt_b->value());
  EXPECT_TRUE(opt_c->value()) << "an option of another frame was cleared";
  EXPECT_EQ(TakeLog(), (Log{"optA.Click", "optC.Click", "optB.Click"}));
  // A person's click on the option already set raises nothing.
  person::Click(*opt_b);
  // Clicking the option that is already set only moves the focus from "text".
  EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", "optB.GotFocus"}));
}

TEST_F(FormsEvents, ComboTextFollowsItsItems) {
  combo->SetText("MD5");
  EXPECT_EQ(combo->list_index(), 1);
  combo->SetText("md5");
  EXPECT_EQ(combo->list_index(), -1) << "item match is exact";
  combo->SetListIndex(0);
  EXPECT_EQ(combo->text(), "Basic");
  combo->RemoveItem(0);
  // Removing the chosen item clears the index but leaves the shown text.
  EXPECT_EQ(combo->list_index(), -1);
  EXPECT_EQ(combo->text(), "Basic");
  combo->AddItem("First", 0);
  combo->SetListIndex(1);
  combo->AddItem("Zero", 0);
  // Items are First, MD5 with MD5 chosen at 1; inserting "Zero" at 0 shifts MD5, and the choice
  // with it, to 2.
  EXPECT_EQ(combo->list_index(), 2) << "insertion before the choice moves it";
  combo->Clear();
  EXPECT_EQ(combo->ListCount(), 0);
  EXPECT_EQ(combo->text(), "");
  // Reading past the end gives an empty string.
  EXPECT_EQ(combo->List(0), "");
}

TEST_F(FormsEvents, SingleSelectListKeepsOneItem) {
  list->SetMultiSelect(false);
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  EXPECT_FALSE(list->Selected(0));
  EXPECT_TRUE(list->Selected(2));
  EXPECT_EQ(list->list_index(), 2);
  list->SetMultiSelect(true);
  list->SetSelected(0, true);
  EXPECT_TRUE(list->Selected(0) && list->Selected(2));
  list->RemoveItem(0);
  // Item 2 moves to index 1 when item 0 is removed, and its selection moves with it.
  EXPECT_TRUE(list->Selected(1)) << "selection moves with its item";
  EXPECT_EQ(list->ListCount(), 2);
}

TEST_F(FormsEvents, FocusMovesWithLostFocusBeforeGotFocus) {
  EXPECT_EQ(form.focused(), text) << "showing focuses the first control in tab order";
  person::Type(*text2, "x");
  // Type moves the focus before the key, and the one character gives one Change.
  EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", "text2.GotFocus", "text2.Change"}));
  person::Tab(form);
  // From "text2" the next tab place is "ok".
  EXPECT_EQ(TakeLog(), (Log{"text2.LostFocus", "ok.GotFocus"}));
  person::Tab(form, true);
  EXPECT_EQ(TakeLog(), (Log{"ok.LostFocus", "text2.GotFocus"}));
}

TEST_F(FormsEvents, ClickMovesTheFocusBeforeTheClick) {
  person::Click(*ok);
  EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", "ok.GotFocus", "ok.Click"}));
  person::Click(*check);
  EXPECT_EQ(TakeLog(), (Log{"ok.LostFocus", "check.GotFocus", "check.Click"}));
  EXPECT_EQ(check->value(), CheckBox::kChecked);
  check->SetValue(CheckBox::kGrayed);
  person::Click(*check);
  // A grayed box goes to checked because Click only unchecks a checked box.
  EXPECT_EQ(check->value(), CheckBox::kChecked) << "a click on a grayed box ticks it";
}

TEST_F(FormsEvents, FieldCheckThatDisablesTheButtonStopsItsClick) {
  text->On(Event::kLostFocus, [this] {
    log.push_back("text.LostFocus");
    ok->SetEnabled(false);
  });
  // Click reports true although the handler took the button out of reach: the focus moved on to
  // the next place, "cancel", and no Click was raised.
  EXPECT_TRUE(person::Click(*ok));
  EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", "cancel.GotFocus"}));
  EXPECT_EQ(form.focused(), cancel) << "the focus went on past the disabled button";
}

TEST_F(FormsEvents, LostFocusHandlerThatTakesTheFocusBack) {
  text->On(Event::kLostFocus, [this] {
    log.push_back("text.LostFocus");
    text->SetFocus();
  });
  person::Click(*ok);
  // The field regains the focus, the button never had it; the click still reaches the button.
  EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", "text.GotFocus", "ok.Click"}));
  EXPECT_EQ(form.focused(), text);
}

TEST_F(FormsEvents, HidingOrDisablingTheFocusedControlMovesTheFocusOn) {
  struct Case {
    const char* what;
    std::function<void(FormsEvents&)> act;
    const char* expect;
  };
  const Case cases[] = {
      {"control disabled", [](FormsEvents& t) { t.text->SetEnabled(false); }, "check"},
      {"control hidden", [](FormsEvents& t) { t.text->SetVisible(false); }, "check"},
      {"frame hidden", [](FormsEvents& t) { t.frame1->SetVisible(false); }, "optC"},
      {"frame disabled", [](FormsEvents& t) { t.frame1->SetEnabled(false); }, "optC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Unload();
    form.Show();
    TakeLog();
    c.act(*this);
    ASSERT_NE(form.focused(), nullptr);
    EXPECT_EQ(form.focused()->name(), c.expect);
    EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", std::string(c.expect) + ".GotFocus"}));
  }
}

TEST_F(FormsEvents, OnlyEnabledVisibleControlsTakeTheFocus) {
  text2->SetVisible(false);
  frame2->SetEnabled(false);
  std::vector<std::string> names;
  for (forms::Control* c : form.TabOrder()) names.push_back(c->name());
  // Hiding "text2" and disabling frame2 removes "text2", "optC", "combo" and "list"; frames never
  // appear in TabOrder.
  EXPECT_EQ(names, (std::vector<std::string>{"text", "check", "optA", "optB", "tabs", "ok", "cancel"}));
  EXPECT_FALSE(combo->SetFocus());
  EXPECT_FALSE(frame1->SetFocus()) << "frames never take the focus";
  EXPECT_EQ(form.focused(), text);
  // The refused focus requests leave no events.
  EXPECT_EQ(TakeLog(), Log{});
}

// A button made last and given tab index 2 (the place of the first field) goes before that field;
// the others keep their order and every index stays distinct.
TEST_F(FormsEvents, SettingATabIndexMovesTheControlToThatPlace) {
  auto names = [this] {
    std::vector<std::string> out;
    for (forms::Control* c : form.TabOrder()) out.push_back(c->name());
    return out;
  };
  cancel->SetTabIndex(2);
  // "cancel" takes place 2 and every control from "text" to "ok" moves back by one.
  EXPECT_EQ(names(), (std::vector<std::string>{"cancel", "text", "check", "optA", "optB", "optC", "combo", "list",
                                               "tabs", "text2", "ok"}));
  text->SetTabIndex(100);
  EXPECT_EQ(names().back(), "text") << "a place past the end is the last place";
  std::vector<int> indexes;
  for (forms::Control* c : form.controls()) indexes.push_back(c->tab_index());
  std::sort(indexes.begin(), indexes.end());
  // Thirteen controls, frames included, hold indexes 0 to 12 with no gaps or repeats.
  for (size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], static_cast<int>(i));
  ok->SetFocus();
  TakeLog();
  // From "ok", which is now just before the last place, Tab reaches "text" and then wraps to
  // "cancel".
  person::Tab(form);
  EXPECT_EQ(form.focused(), text);
  person::Tab(form);
  EXPECT_EQ(form.focused(), cancel) << "Tab wraps round to the first place";
}

TEST_F(FormsEvents, EnablementGoesThroughContainersAndTheForm) {
  struct Case {
    const char* what;
    std::function<void(FormsEvents&)> act;
  };
  // Each blocking case is applied to a fresh show, and every person action must then be refused
  // without events.
  const Case blocked[] = {
      {"frame disabled", [](FormsEvents& t) { t.frame2->SetEnabled(false); }},
      {"frame hidden", [](FormsEvents& t) { t.frame2->SetVisible(false); }},
      {"form disabled", [](FormsEvents& t) { t.form.SetEnabled(false); }},
      {"form hidden", [](FormsEvents& t) { t.form.Hide(); }},
  };
  for (const Case& c : blocked) {
    SCOPED_TRACE(c.what);
    form.Unload();
    form.Show();
    c.act(*this);
    TakeLog();
    EXPECT_FALSE(combo->EffectiveEnabled() && combo->EffectiveVisible() && form.AcceptsInput());
    EXPECT_FALSE(person::Choose(*combo, 1));
    EXPECT_FALSE(person::Select(*list, 0));
    EXPECT_FALSE(person::Click(*opt_c));
    EXPECT_FALSE(person::Type(*combo, "x"));
    EXPECT_EQ(TakeLog(), Log{});
    // The index stays -1, which shows Choose changed nothing.
    EXPECT_EQ(combo->list_index(), -1);
  }
  form.Unload();
  form.Show();
  EXPECT_TRUE(combo->enabled());
  frame2->SetEnabled(false);
  EXPECT_TRUE(combo->enabled()) << "the control's own flag is untouched";
  EXPECT_FALSE(combo->EffectiveEnabled());
  frame2->SetEnabled(true);
  // Re-enabling the frame makes the combo reachable again.
  EXPECT_TRUE(person::Choose(*combo, 1));
}

TEST_F(FormsEvents, FormSeesKeysBeforeItsControls) {
  std::vector<std::pair<int, int>> keys;
  form.OnKeyDown([&](int& key, int shift) {
    keys.emplace_back(key, shift);
    log.push_back("form.KeyDown");
    // Setting key to 0 consumes F1: the form still logs KeyDown but nothing else happens.
    if (key == forms::kKeyF1) key = 0;  // consumed
  });
  text->OnKeyPress([this](int& ascii) { log.push_back("text.KeyPress " + std::string(1, char(ascii))); });
  person::PressKey(form, 'A', forms::kShiftMask);
  person::PressKey(form, forms::kKeyF1);
  person::PressKey(form, 'A', forms::kShiftMask | forms::kCtrlMask | forms::kAltMask);
  // Shift+A types "A" into the focused text. F1 and the Ctrl+Alt+Shift chord reach only the form's
  // KeyDown.
  EXPECT_EQ(TakeLog(), (Log{"form.KeyDown", "text.KeyPress A", "text.Change", "form.KeyDown", "form.KeyDown"}));
  EXPECT_EQ(text->text(), "A");
  // The handler sees each shift argument exactly as it was passed to PressKey.
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{'A', 1}, {forms::kKeyF1, 0}, {'A', 7}}));
}

TEST_F(FormsEvents, EnterAndEscapePressDefaultAndCancelWithoutMovingTheFocus) {
  ok->SetDefault(true);
  cancel->SetCancel(true);
  person::PressKey(form, forms::kKeyReturn);
  person::PressKey(form, forms::kKeyEscape);
  EXPECT_EQ(TakeLog(), (Log{"ok.Click", "cancel.Click"}));
  // Enter and Escape click the default and cancel buttons directly, so the focus stays on "text".
  EXPECT_EQ(form.focused(), text);
  // A key handler that stops being default before Enter is handled: no default click.
  text->OnKeyPress([this](int& ascii) {
    // PressKey looks up the default button only after KeyPress, so clearing it here means Enter
    // clicks nothing.
    if (ascii == forms::kKeyReturn) ok->SetDefault(false), log.push_back("text.Enter");
  });
  person::PressKey(form, forms::kKeyReturn);
  EXPECT_EQ(TakeLog(), (Log{"text.Enter"}));
  EXPECT_FALSE(ok->is_default());
  // Enter on a focused button clicks that button.
  person::Tab(form, true);
  TakeLog();
  person::PressKey(form, forms::kKeyReturn);
  EXPECT_EQ(TakeLog(), (Log{"cancel.Click"}));
}

TEST_F(FormsEvents, KeyPressHandlerCanChangeOrDropACharacter) {
  text->OnKeyPress([](int& ascii) {
    if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
    if (ascii == '-') ascii = 0;
  });
  text->SetMaxLength(4);
  person::Type(*text, "ab-cde");
  // Letters are raised to upper case and "-" is dropped; "e" is refused because "ABCD" already
  // fills MaxLength 4.
  EXPECT_EQ(text->text(), "ABCD");
  // Backspace reaches the focused "text" through PressKey and removes one character.
  person::PressKey(form, forms::kKeyBack);
  EXPECT_EQ(text->text(), "ABC");
  text->SetLocked(true);
  // A locked box refuses typing outright and keeps its text.
  EXPECT_FALSE(person::Type(*text, "z"));
  EXPECT_EQ(text->text(), "ABC");
}

TEST_F(FormsEvents, EnterBreaksLinesOnlyInAMultiLineBox) {
  ok->SetDefault(true);
  text->SetMultiLine(true);
  person::Type(*text, "a");
  person::PressKey(form, forms::kKeyReturn);
  person::PressKey(form, 'B', forms::kShiftMask);
  // Enter in the multi-line box adds "\r\n" instead of clicking the default button.
  EXPECT_EQ(text->text(), "a\r\nB");
  person::PressKey(form, forms::kKeyBack);
  person::PressKey(form, forms::kKeyBack);
  // The first Backspace removes "B"; the second removes "\r\n" in one step.
  EXPECT_EQ(text->text(), "a") << "the line end goes as a whole";
  EXPECT_EQ(std::count(log.begin(), log.end(), "ok.Click"), 0) << "Enter in a multi-line box is not the default button's";
  text->SetMultiLine(false);
  person::PressKey(form, forms::kKeyReturn);
  // Once the box is single-line again, Enter goes to the default button and leaves the text alone.
  EXPECT_EQ(text->text(), "a");
  EXPECT_EQ(std::count(log.begin(), log.end(), "ok.Click"), 1);
}

// An edit that comes without keys (an assistive tool's text, an input method, a paste) passes the
// same checks as typing: focus first, KeyPress per character, MaxLength; one Change.
TEST_F(FormsEvents, AnEditWithoutKeysPassesTheChecksTypingPasses) {
  struct Case {
    const char* name;
    std::string before;
    bool multi_line;
    size_t max_length, at, removed;
    std::string inserted, after;
  };
  // "10.1" with "0.0" inserted at 3 gives "10." + "0.0" + "1". In the refused case letters become
  // "." and "-" is dropped, so "1a.b-2" becomes "1...2".
  const Case cases[] = {
      {"replace all", "0.0.0.0", false, 0, 0, 7, "10.20.30.41", "10.20.30.41"},
      {"insert in the middle", "10.1", false, 0, 3, 0, "0.0", "10.0.01"},
      {"delete only", "10.0.0.15", false, 0, 3, 2, "", "10.0.15"},
      {"refused characters are dropped, changed ones kept", "", false, 0, 0, 0, "1a.b-2", "1...2"},
      {"within the maximum length", "ups", false, 6, 3, 0, "-room-one", "ups-ro"},
      {"a line end only in a multi-line box", "a", false, 0, 1, 0, "\nb", "ab"},
      {"line ends as typed", "one\r\ntwo", true, 0, 5, 0, "half\n", "one\r\nhalf\r\ntwo"},
      {"bare line ends stay bare", "one\ntwo", true, 0, 4, 0, "half\r\n", "one\nhalf\ntwo"},
      {"never half a line end at the limit", "ab", true, 3, 2, 0, "\nc", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text->OnKeyPress([](int& ascii) {
      if (ascii >= 'a' && ascii <= 'z') ascii = '.';  // changed
      if (ascii == '-') ascii = 0;                    // refused
    });
    // The translating KeyPress handler stays only for the case whose name says "refused"; every
    // other case clears it.
    if (std::string(c.name).find("refused") == std::string::npos) text->OnKeyPress(nullptr);
    text->SetMultiLine(c.multi_line);
    text->SetMaxLength(c.max_length);
    text->SetText(c.before);
    // The focus is moved away first, so each edit must bring it back and log LostFocus and
    // GotFocus.
    text2->SetFocus();
    TakeLog();
    EXPECT_TRUE(person::Edit(*text, c.at, c.removed, c.inserted));
    EXPECT_EQ(text->text(), c.after);
    Log expected = {"text2.LostFocus", "text.GotFocus"};
    // An edit that leaves the text as it was, such as the line end refused at the limit, raises no
    // Change.
    if (c.after != c.before) expected.push_back("text.Change");
    EXPECT_EQ(TakeLog(), expected);
  }
  // A combo box takes it as edited text; a locked box or a fixed combo box takes none.
  combo->SetEditable(true);
  EXPECT_TRUE(person::Edit(*combo, 0, 0, "MD5"));
  EXPECT_EQ(combo->text(), "MD5");
  // The edited text matches the item "MD5", so the list index follows it.
  EXPECT_EQ(combo->list_index(), 1);
  EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", "combo.GotFocus", "combo.Change"}));
  combo->SetEditable(false);
  EXPECT_FALSE(person::Edit(*combo, 0, 3, "Basic"));
  text->SetLocked(true);
  EXPECT_FALSE(person::Edit(*text, 0, 0, "1"));
  // Both refused edits leave no events at all.
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(FormsEvents, AccessKeysClickOrFocus) {
  // The label is added after the first build, so it takes a tab place after "cancel" and "name"
  // takes the place after it.
  auto* label = form.Add<forms::Label>("label", nullptr, Rect{}, "&Name:");
  (void)label;  // added after the first build: goes last in tab order
  auto* name = form.Add<TextBox>("name", nullptr, Rect{});
  Watch(*name);
  person::PressKey(form, 'O', forms::kAltMask);
  // Alt+O matches "&OK", so the button takes the focus and is clicked.
  EXPECT_EQ(TakeLog(), (Log{"text.LostFocus", "ok.GotFocus", "ok.Click"}));
  person::PressKey(form, 'C', forms::kAltMask);
  EXPECT_EQ(check->value(), CheckBox::kChecked);
  TakeLog();
  person::PressKey(form, 'N', forms::kAltMask);
  // Alt+N matches "&Name:", and the label passes the focus to "name", the control with the next
  // higher tab index.
  EXPECT_EQ(form.focused(), name) << "a label passes its key to the next control";
}

TEST_F(FormsEvents, ControlArraysPassTheElementNumber) {
  std::vector<std::pair<std::string, int>> calls;
  forms::ControlArray<TextBox>* fields = nullptr;
  TestForm arrays(app, "Arrays", [&](TestForm& f) {
    fields = f.AddArray<TextBox>("sendPort");
    // Elements 1, 3 and 4 exist, leaving gaps at 0 and 2.
    for (int i : {1, 3, 4}) f.AddElement(fields, i, nullptr, Rect{});
    fields->On(Event::kChange, [&](int i) { calls.emplace_back("Change", i); });
    fields->On(Event::kGotFocus, [&](int i) { calls.emplace_back("GotFocus", i); });
    fields->OnKeyPress([&](int i, int& ascii) { calls.emplace_back(std::string("Key") + char(ascii), i); });
  });
  arrays.Show();
  EXPECT_EQ(fields->Find(2), nullptr) << "a gap has no element";
  ASSERT_NE(fields->Find(3), nullptr);
  (*fields)(4).SetText("21");
  person::Type((*fields)(3), "x");
  // The element's own handler wins over the array's.
  (*fields)(1).On(Event::kChange, [&] { calls.emplace_back("own", 1); });
  (*fields)(1).SetText("z");
  // GotFocus 1 comes from the show focusing the first element. Typing into element 3 gives its
  // GotFocus, its KeyPress and one Change.
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{
                       {"GotFocus", 1}, {"Change", 4}, {"GotFocus", 3}, {"Keyx", 3}, {"Change", 3}, {"own", 1}}));
  // The form-level lookup by name and element number returns the same control as the array's Find.
  EXPECT_EQ(arrays.Find("sendPort", 3), fields->Find(3));
}

}  // namespace
