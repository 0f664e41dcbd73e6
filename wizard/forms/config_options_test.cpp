// Page toggles, the access, path and authentication options, the contact zones and the selection
// page's buttons and lists of the main form, driven headless on the started wizard.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <set>

#include "forms/login_form.h"
#include "forms/procedures.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::Answer;
using forms::CheckBox;
namespace person = forms::person;
using Names = std::set<std::string>;

// IsNetworkItemSelected and the other handlers are not involved here: this text is what the FTP
// toggle shows when it is cleared, and BoxTexts is compared with it, so it has to match the
// handler's warning character for character.
constexpr const char* kFtpWarning =
    "Warning:  Disabling the FTP Server Access will prevent you from \r\n"
    "\tusing this configuration Wizard for future remote downloads.";

// Single controls, whose index is below zero, appear by bare name and array elements as
// name(index), for instance "acLabel1(3)". Every Names set built by the helpers below uses this
// same form, so the sets compare directly with Disabled.
std::string Key(const forms::Control& c) {
  return c.index() < 0 ? c.name() : c.name() + "(" + std::to_string(c.index()) + ")";
}

// Names of the controls of the access-control rows and trap receivers.
Names AccessRowDetails(int row) {
  Names names;
  for (const char* n : {"acLabel1", "acLabel2", "accnText", "acnmsText"})
    names.insert(std::string(n) + "(" + std::to_string(row) + ")");
  return names;
}
// All nine controls of an access row: the four details plus the frame, the third label and the
// three access options.
Names AccessRow(int row) {
  Names names = AccessRowDetails(row);
  for (const char* n : {"acFrame", "acLabel3", "acreOption", "acweOption", "acnaOption"})
    names.insert(std::string(n) + "(" + std::to_string(row) + ")");
  return names;
}
// The five controls that follow receiver r's trap generation box. These are single controls, so
// they carry no index; r = 3 gives tr3Label1, tr3Label2, tr3cnText, tr3nmsText and tr3ateCheck.
Names ReceiverDetails(int r) {
  std::string p = "tr" + std::to_string(r);
  return {p + "Label1", p + "Label2", p + "cnText", p + "nmsText", p + "ateCheck"};
}
// The receiver's details plus its frame and generation box, seven names in all.
Names Receiver(int r) {
  Names names = ReceiverDetails(r);
  std::string p = "tr" + std::to_string(r);
  names.insert({p + "Frame", p + "teCheck"});
  return names;
}
// Merges the sets; a name that appears in several sets is kept once.
Names Union(std::initializer_list<Names> sets) {
  Names all;
  for (const Names& s : sets) all.insert(s.begin(), s.end());
  return all;
}

// Runs the wizard on a fake folder and cancels the login, so the tests drive the main form
// directly.
class OptionsTest : public WizardTest {
 protected:
  void SetUp() override {
    Open(FakeFolder("starting"));
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
    // Each test starts from saved, so any handler that clears SettingsSaved shows up in the
    // checks.
    config().state.SettingsSaved = true;
  }
  void GoToPage(int page) {
    config().state.CurrentPage = page;
    config().ShowPage(page);
  }
  // Walks the container chain up to the top. Controls nested in frames, such as a receiver's
  // labels inside its trp frame, therefore still count as on the page.
  bool OnPage(const forms::Control& c, int page) {
    for (const forms::Control* k = c.container(); k != nullptr; k = k->container())
      if (k == &config().PageFrame(page)) return true;
    return false;
  }
  // Controls of the pages whose own Enabled is off.
  Names Disabled(std::initializer_list<int> pages) {
    // Reads each control's own enabled flag, not EffectiveEnabled. A control that is itself
    // enabled inside a disabled frame is not listed.
    Names names;
    for (const forms::Control* c : config().controls())
      for (int p : pages)
        if (OnPage(*c, p) && !c->enabled()) names.insert(Key(*c));
    return names;
  }
  // Texts of the text boxes of the pages.
  std::map<std::string, std::string> Texts(int page) {
    // Keyed like Disabled, so a whole page's texts can be compared before and after a handler
    // runs.
    std::map<std::string, std::string> texts;
    for (const forms::Control* c : config().controls())
      if (c->kind() == forms::Kind::kTextBox && OnPage(*c, page))
        texts[Key(*c)] = static_cast<const forms::TextBox*>(c)->text();
    return texts;
  }
  // Sets a check box from code, expecting the FTP warning where clearing that box gives one.
  void SetBox(const std::string& box, int value) {
    // Any value but checked runs the FTP toggle's after_off, and the box is shown during SetValue
    // because that call raises Click. The expectation must therefore be in place first.
    if (box == "FtpServerActive" && value != CheckBox::kChecked) ui_->ExpectBox(kFtpWarning, Answer::kOk);
    C<CheckBox>(box).SetValue(value);
  }
};

// --- The check boxes of pages 3, 7, 8, 13 and 14 ---

struct ToggleCase {
  std::string box;
  int value;
  int page;
  Names disabled;  // every control of the page whose Enabled is off afterwards
};

std::vector<ToggleCase> ToggleCases() {
  const Names address = {"IPText", "MaskText", "GatewayText", "TCPIPLabel1", "TCPIPLabel2", "TCPIPLabel3"};
  const Names date_time = {"SysTime", "lblTime", "FullDate", "lblFullDate"};
  std::vector<ToggleCase> cases = {
      {"BootpCheck", 1, 3, address},
      {"BootpCheck", 0, 3, {}},
      {"BootpCheck", 2, 3, {}},
      {"TelnetCheck", 0, 13, {"TelnetPortText", "lblTelnetPort"}},
      {"TelnetCheck", 1, 13, {}},
      {"TelnetCheck", 2, 13, {"TelnetPortText", "lblTelnetPort"}},
      {"HttpActive", 0, 13, {"HttpPort", "lblHttpPort"}},
      {"HttpActive", 1, 13, {}},
      {"HttpActive", 2, 13, {"HttpPort", "lblHttpPort"}},
      {"FtpServerActive", 0, 14, {"FtpServerPort", "lblFtpServPort"}},
      {"FtpServerActive", 1, 14, {}},
      {"FtpServerActive", 2, 14, {"FtpServerPort", "lblFtpServPort"}},
      {"setCurDateTime", 0, 8, {}},
      {"setCurDateTime", 2, 8, {}},
  };
  // Adds three cases for each receiver, twelve in all.
  for (int r = 1; r <= 4; ++r) {
    std::string box = "tr" + std::to_string(r) + "teCheck";
    cases.push_back({box, 0, 7, ReceiverDetails(r)});
    cases.push_back({box, 1, 7, {}});
    cases.push_back({box, 2, 7, ReceiverDetails(r)});
  }
  return cases;
}

TEST_F(OptionsTest, EachSwitchEnablesExactlyItsControlsAndKeepsTheTexts) {
  for (const ToggleCase& c : ToggleCases()) {
    SCOPED_TRACE(c.box + " = " + std::to_string(c.value));
    // From the opposite state, so that the value changes and the handler runs.
    SetBox(c.box, c.value == CheckBox::kChecked ? CheckBox::kUnchecked : CheckBox::kChecked);
    // Taken between the two sets, so only the handler run by the second set could change them.
    auto texts = Texts(c.page);
    config().state.SettingsSaved = true;
    SetBox(c.box, c.value);
    // Compares the page's full set of disabled controls, so this also proves that nothing outside
    // the toggle's own dependents changed.
    EXPECT_EQ(Disabled({c.page}), c.disabled);
    EXPECT_FALSE(config().state.SettingsSaved);
    EXPECT_EQ(Texts(c.page), texts);
    SetBox(c.box, CheckBox::kChecked);  // back to the design value
  }
}

// The box starts checked, its design value. Because BootpCheck is inverse, the first click clears
// it and makes the address fields usable, and the second click ticks it and turns them off again.
TEST_F(OptionsTest, PersonsClickOnBootpKeepsTheAddressesAndMakesThemEditable) {
  GoToPage(3);
  C<forms::TextBox>("IPText").SetText("10.1.2.3");
  person::Click(C<CheckBox>("BootpCheck"));
  EXPECT_TRUE(Disabled({3}).empty());
  EXPECT_FALSE(config().state.SettingsSaved);
  EXPECT_EQ(C<forms::TextBox>("IPText").text(), "10.1.2.3");
  // Typing is expected to succeed only because MaskText is enabled at this point.
  EXPECT_TRUE(person::Type(C<forms::TextBox>("MaskText"), "255.0.0.0"));
  person::Click(C<CheckBox>("BootpCheck"));
  EXPECT_FALSE(C<forms::TextBox>("IPText").enabled());
  EXPECT_EQ(C<forms::TextBox>("IPText").text(), "10.1.2.3");
  EXPECT_EQ(C<forms::TextBox>("MaskText").text(), "255.0.0.0");
}

TEST_F(OptionsTest, ClearingFtpServerAccessWarnsEveryTimeWithAnOkBox) {
  GoToPage(14);
  ui_->ExpectBox(kFtpWarning, Answer::kOk);
  person::Click(C<CheckBox>("FtpServerActive"));
  EXPECT_EQ(C<CheckBox>("FtpServerActive").value(), CheckBox::kUnchecked);
  // Exactly one box so far, from the person's click.
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->boxes()[0].buttons, forms::Buttons::kOk);
  EXPECT_EQ(ui_->boxes()[0].title, "Tessary");
  // Ticking again warns of nothing; clearing from code (a record being shown) warns again.
  person::Click(C<CheckBox>("FtpServerActive"));
  // Ticking the box has no after_on, so no new box appears and the port becomes usable again.
  EXPECT_EQ(ui_->boxes().size(), 1u);
  EXPECT_TRUE(C<forms::TextBox>("FtpServerPort").enabled());
  ui_->ExpectBox(kFtpWarning, Answer::kOk);
  // A change made from code also raises Click, so the warning repeats.
  C<CheckBox>("FtpServerActive").SetValue(CheckBox::kUnchecked);
  EXPECT_EQ(ui_->BoxTexts(), (std::vector<std::string>{kFtpWarning, kFtpWarning}));
  EXPECT_FALSE(C<forms::TextBox>("FtpServerPort").enabled());
}

// --- Date and time from the PC clock ---

std::string Format(std::chrono::system_clock::time_point at, const char* format) {
  // Formats the clock the same way FillFromPcClock does, so the results can be compared as text.
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

TEST_F(OptionsTest, TickingThePcClockBoxFillsDateAndTimeOfThatMoment) {
  auto& time = C<forms::TextBox>("SysTime");
  auto& date = C<forms::TextBox>("FullDate");
  // Unchecked first, so that the SetValue below is a change and raises Click.
  C<CheckBox>("setCurDateTime").SetValue(CheckBox::kUnchecked);
  time.SetText("01:02:03");
  date.SetText("01/01/2000");
  config().state.SettingsSaved = true;
  // The readings before and after the click bracket the moment the handler read the clock.
  auto before = std::chrono::system_clock::now();
  C<CheckBox>("setCurDateTime").SetValue(CheckBox::kChecked);
  auto after = std::chrono::system_clock::now();
  EXPECT_FALSE(config().state.SettingsSaved);
  // The box is inverse, so while it is checked the four date and time controls are off.
  EXPECT_EQ(Disabled({8}), (Names{"SysTime", "lblTime", "FullDate", "lblFullDate"}));
  // Taken once at the click: the texts of the moment before or after it (a second may turn).
  EXPECT_TRUE(time.text() == Format(before, "%H:%M:%S") || time.text() == Format(after, "%H:%M:%S"))
      << time.text();
  EXPECT_TRUE(date.text() == Format(before, "%m/%d/%Y") || date.text() == Format(after, "%m/%d/%Y"))
      << date.text();
  // "%H:%M:%S" always gives eight characters. "%m/%d/%Y" gives ten for a four-digit year, which
  // also shows that the date check kept this form.
  EXPECT_EQ(time.text().size(), 8u);
  EXPECT_EQ(date.text().size(), 10u);
  // Clearing leaves the last clock values for editing.
  std::string shown_time = time.text(), shown_date = date.text();
  // Clearing the box only re-enables the controls; FillFromPcClock runs on ticking alone.
  C<CheckBox>("setCurDateTime").SetValue(CheckBox::kUnchecked);
  EXPECT_TRUE(Disabled({8}).empty());
  EXPECT_EQ(time.text(), shown_time);
  EXPECT_EQ(date.text(), shown_date);
}

// --- SNMP pages ---

Names AllSnmpControls() {
  // Four rows of nine plus four receivers of seven, 64 names in all.
  Names all;
  for (int i = 1; i <= 4; ++i) all = Union({all, AccessRow(i), Receiver(i)});
  return all;
}

TEST_F(OptionsTest, SnmpOffDisablesEveryRowAndReceiverAndOnRestoresTheirOwnStates) {
  // Rows 3 and 4 start with "No Access"; row 1 gets it from code, row 4 gives it up.
  C<CheckBox>("tr2teCheck").SetValue(CheckBox::kUnchecked);
  C<forms::OptionButton>("acnaOption", 1).SetValue(true);
  C<forms::OptionButton>("acreOption", 4).SetValue(true);
  const Names expected = Union({ReceiverDetails(2), AccessRowDetails(1), AccessRowDetails(3)});
  config().state.SettingsSaved = true;
  C<CheckBox>("SNMPCheck").SetValue(CheckBox::kUnchecked);
  EXPECT_FALSE(config().state.SettingsSaved);
  // Every row and receiver control on both pages is off, frames and generation boxes included.
  EXPECT_EQ(Disabled({6, 7}), AllSnmpControls());
  // SNMPCheck itself stays usable, so SNMP can be switched back on.
  EXPECT_TRUE(C<CheckBox>("SNMPCheck").enabled());

  config().state.SettingsSaved = true;
  // After the blanket enable, the handler re-disables receiver 2's details and the details of rows
  // 1 and 3.
  C<CheckBox>("SNMPCheck").SetValue(CheckBox::kChecked);
  EXPECT_FALSE(config().state.SettingsSaved);
  EXPECT_EQ(Disabled({6, 7}), expected);
  // Grayed changes no control, yet counts as a change.
  config().state.SettingsSaved = true;
  // The handler clears SettingsSaved first and then returns before touching any control.
  C<CheckBox>("SNMPCheck").SetValue(CheckBox::kGrayed);
  EXPECT_FALSE(config().state.SettingsSaved);
  EXPECT_EQ(Disabled({6, 7}), expected);
}

TEST_F(OptionsTest, SnmpClickRunByNavigationBringsBothPagesInLine) {
  C<CheckBox>("SNMPCheck").SetValue(CheckBox::kUnchecked);
  // While SNMP is off a record may change the rows; the frames keep them out of reach.
  C<CheckBox>("tr4teCheck").SetValue(CheckBox::kUnchecked);
  C<CheckBox>("tr4teCheck").SetValue(CheckBox::kChecked);
  C<forms::OptionButton>("acnaOption", 1).SetValue(true);
  EXPECT_FALSE(C<forms::TextBox>("tr4cnText").EffectiveEnabled());
  // Raise reruns the handler without a value change, so everything on both pages goes off again.
  C<CheckBox>("SNMPCheck").Raise(forms::Event::kClick);
  EXPECT_EQ(Disabled({6, 7}), AllSnmpControls());
  C<CheckBox>("SNMPCheck").SetValue(CheckBox::kChecked);
  // A stray state the handler has to overwrite: the blanket enable turns this label back on.
  C<forms::Label>("tr1Label1").SetEnabled(false);  // out of line
  C<CheckBox>("SNMPCheck").Raise(forms::Event::kClick);
  // tr4teCheck is checked again, so receiver 4 stays usable; rows 1, 3 and 4 are on "No Access".
  EXPECT_EQ(Disabled({6, 7}), Union({AccessRowDetails(1), AccessRowDetails(3), AccessRowDetails(4)}));
}

TEST_F(OptionsTest, AccessOptionsSwitchTheirRowsCommunityAndAddress) {
  GoToPage(6);
  struct Step {
    const char* option;
    bool details_enabled;
  };
  const Step steps[] = {
      {"acreOption", true}, {"acnaOption", false}, {"acweOption", true}, {"acnaOption", false}, {"acreOption", true}};
  // Rows 3 and 4 start on "No Access" with their details off: give every row access first.
  for (int row = 1; row <= 4; ++row) C<forms::OptionButton>("acweOption", row).SetValue(true);
  for (int row = 1; row <= 4; ++row) {
    C<forms::OptionButton>("acweOption", row).SetValue(true);  // so that the first step is a change
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.option) + " row " + std::to_string(row));
      config().state.SettingsSaved = true;
      ASSERT_TRUE(person::Click(C<forms::OptionButton>(s.option, row)));
      EXPECT_FALSE(config().state.SettingsSaved);
      // Checks both pages, so only this row's four details may be off; every other row keeps its
      // details on.
      EXPECT_EQ(Disabled({6, 7}), s.details_enabled ? Names{} : AccessRowDetails(row));
      // The access type stays choosable whichever option is chosen.
      EXPECT_TRUE(C<forms::OptionButton>("acreOption", row).enabled());
      EXPECT_TRUE(C<forms::OptionButton>("acnaOption", row).enabled());
    }
  }
}

// --- Page 1, the system page's authentication, contacts and mark-only boxes ---

TEST_F(OptionsTest, PathOptionsSwitchTheVersionChoiceOnly) {
  // The path options run a handler that never clears SettingsSaved, and only NewFileCheck makes
  // Version usable.
  GoToPage(1);
  auto& version = C<forms::ComboBox>("Version");
  const std::pair<const char*, bool> steps[] = {
      {"FileOption", false}, {"NewFileCheck", true}, {"AdapterOption", false}, {"NewFileCheck", true}};
  for (const auto& [option, enabled] : steps) {
    ASSERT_TRUE(person::Click(C<forms::OptionButton>(option))) << option;
    EXPECT_EQ(version.enabled(), enabled) << option;
    EXPECT_TRUE(config().state.SettingsSaved) << option;
  }
}

// The phrase boxes start enabled in some cases and disabled in others, which shows the handler
// sets their state instead of flipping it.
TEST_F(OptionsTest, AuthenticationModeSwitchesThePhraseBoxes) {
  const Names phrases = {"txtMD5Auth(0)", "Label(8)", "txtMD5Auth(1)", "Label(11)"};
  const std::pair<const char*, int> kPhraseRefs[] = {{"txtMD5Auth", 0}, {"Label", 8}, {"txtMD5Auth", 1}, {"Label", 11}};
  struct Case {
    const char* text;
    bool start_enabled;
    Names disabled;
  };
  // "md5" and the empty text match neither branch, so the boxes keep their starting state;
  // SettingsSaved is still cleared.
  const Case cases[] = {
      {"Basic", true, phrases}, {"Basic", false, phrases}, {"MD5", false, {}},
      {"MD5", true, {}},        {"md5", true, {}},         {"", false, phrases},
  };
  auto& mode = C<forms::ComboBox>("chkMD5Auth");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    for (const auto& [name, index] : kPhraseRefs) config().Find(name, index)->SetEnabled(c.start_enabled);
    mode.SetText(c.text);
    config().state.SettingsSaved = true;
    mode.Raise(forms::Event::kClick);
    EXPECT_EQ(Disabled({9}), c.disabled);
    EXPECT_FALSE(config().state.SettingsSaved);
  }
  // A person's choice from the list runs the same handler.
  GoToPage(9);
  // The first item leads to the Basic result and the second to the MD5 result.
  ASSERT_TRUE(person::Choose(mode, 0));
  EXPECT_EQ(Disabled({9}), phrases);
  ASSERT_TRUE(person::Choose(mode, 1));
  EXPECT_TRUE(Disabled({9}).empty());
}

TEST_F(OptionsTest, ZoneAuthenticationAndProbeTrapBoxesOnlyMarkTheSettingsChanged) {
  struct Box {
    std::string name;
    int index;
    int page;
  };
  // Four contact zones, four authentication-trap boxes and eight probe traps, sixteen boxes in
  // all.
  std::vector<Box> boxes;
  for (int i = 1; i <= 4; ++i) boxes.push_back({"ContactZone", i, 10});
  for (int r = 1; r <= 4; ++r) boxes.push_back({"tr" + std::to_string(r) + "ateCheck", kSingle, 7});
  for (const char* probe : {"Probe1", "Probe2"})
    for (const char* trap : {"HiTmpTrap", "LoTmpTrap", "HiHumTrap", "LoHumTrap"})
      boxes.push_back({std::string(probe) + trap, kSingle, 11});
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name + " " + std::to_string(b.index));
    GoToPage(b.page);
    // Taken before the clicks, so any enabled change on the page would fail the comparison.
    Names disabled = Disabled({b.page});
    for (int click = 0; click < 2; ++click) {  // on and off alike
      config().state.SettingsSaved = true;
      ASSERT_TRUE(person::Click(C<CheckBox>(b.name, b.index)));
      EXPECT_FALSE(config().state.SettingsSaved);
      EXPECT_EQ(Disabled({b.page}), disabled);
    }
  }
}

// --- Page 15 ---

constexpr const char* kLists[] = {"lstNetwork", "lstSystem", "lstSnmp", "lstDashwell"};

// A selection made from code raises the list's Click, which marks the settings changed.
TEST_F(OptionsTest, ChangingASelectionListMarksTheSettingsChanged) {
  for (const char* list : kLists) {
    config().state.SettingsSaved = true;
    C<forms::ListBox>(list).SetSelected(1, false);
    EXPECT_FALSE(config().state.SettingsSaved) << list;
  }
}

// Records the selection changes and repaints of the four lists, in order.
class ListLog : public forms::Observer {
 public:
  // Registers on construction and unregisters on destruction, so a log built inside the loop
  // records a single SelectAll click.
  explicit ListLog(forms::App& app) : app_(app) { app_.AddObserver(this); }
  ~ListLog() override { app_.RemoveObserver(this); }
  void ControlChanged(forms::Control& c, forms::Prop prop) override {
    if (c.kind() != forms::Kind::kListBox) return;
    if (prop == forms::Prop::kSelection) events.push_back("select " + c.name());
    if (prop == forms::Prop::kRefresh) events.push_back("refresh " + c.name());
  }
  std::vector<std::string> events;

 private:
  forms::App& app_;
};

TEST_F(OptionsTest, SelectAllChangesItsListsAndRedrawsThemAfterwards) {
  GoToPage(15);
  // Four buttons on four tabs, sixteen combinations.
  for (int element = 0; element <= 3; ++element) {
    for (int tab = 1; tab <= 4; ++tab) {
      SCOPED_TRACE("SelectAll(" + std::to_string(element) + ") on tab " + std::to_string(tab));
      ASSERT_TRUE(person::SelectTab(C<forms::TabStrip>("tbsOptions"), tab));
      // Alternating selection means that both selecting and deselecting change items.
      for (const char* list : kLists) {  // every other item selected
        auto& box = C<forms::ListBox>(list);
        for (int i = 0; i < box.ListCount(); ++i) box.SetSelected(i, i % 2 == 0);
      }
      // The saved state alternates over the combinations, showing that SelectAll restores whatever
      // value it found even though each list's Click clears it.
      bool saved = (element + tab) % 2 == 0;
      config().state.SettingsSaved = saved;
      ListLog log(*app_);
      ASSERT_TRUE(person::Click(C<forms::CommandButton>("SelectAll", element)));
      bool all_lists = element == 0 || element == 2;
      bool select = element == 0 || element == 1;
      std::vector<std::string> refreshes;
      for (int l = 0; l < 4; ++l) {
        auto& box = C<forms::ListBox>(kLists[l]);
        // For example, element 3 on tab 2 deselects lstSystem alone, while element 2 deselects all
        // four lists.
        bool changed = all_lists || l == tab - 1;
        for (int i = 0; i < box.ListCount(); ++i)
          EXPECT_EQ(box.Selected(i), changed ? select : i % 2 == 0) << kLists[l] << " item " << i;
        if (changed) refreshes.push_back(std::string("refresh ") + kLists[l]);
      }
      EXPECT_EQ(config().state.SettingsSaved, saved);
      // The repaints come after every selection change, one per changed list, in list order.
      auto first_refresh = std::find_if(log.events.begin(), log.events.end(),
                                        [](const std::string& e) { return e.rfind("refresh", 0) == 0; });
      EXPECT_EQ(std::vector<std::string>(first_refresh, log.events.end()), refreshes);
      EXPECT_FALSE(log.events.empty());
    }
  }
}

TEST_F(OptionsTest, NetworkItemsThatNeedAWarningAreSystemAddressesBootpAndFtpServer) {
  auto& list = C<forms::ListBox>("lstNetwork");
  // All items are cleared first, so that each pass below has exactly one item selected.
  for (int i = 0; i < list.ListCount(); ++i) list.SetSelected(i, false);
  EXPECT_EQ(IsNetworkItemSelected(config()), 0);
  for (int item = 0; item < list.ListCount(); ++item) {
    list.SetSelected(item, true);
    // Items 0 to 3 and item 8 are the entries of kWarnedNetworkItems.
    bool warned = item <= 3 || item == 8;
    EXPECT_EQ(IsNetworkItemSelected(config()), warned ? 1 : 0) << list.List(item);
    list.SetSelected(item, false);
  }
  // IsNetworkItemSelected reads lstNetwork alone.
  C<forms::ListBox>("lstSystem").SetSelected(0, true);  // other lists do not count
  EXPECT_EQ(IsNetworkItemSelected(config()), 0);
}

}  // namespace
}  // namespace tessary::wizard::testing
