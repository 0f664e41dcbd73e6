// Page toggles and the option and selection handlers of the main form: the check boxes that keep
// their page's dependent fields usable only while they mean something, the access options of the
// SNMP rows, the path options of the Select Configuration page, the authentication mode, the
// contact zones, and the buttons and lists of the settings-selection page.
//
// A change made by the person counts as a change of the settings: these handlers clear
// SettingsSaved (the path options and SelectAll excepted). They also run when code sets a value,
// for instance while the pages are filled from a record, since the forms model raises Click then.
#include <array>
#include <chrono>
#include <iterator>
#include <ctime>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

using forms::CheckBox;
using forms::Event;

// A control of the main form by name and element number.
struct Ref {
  const char* name;
  int index = kSingle;
};

forms::Control& Named(const ConfigForm& f, const Ref& ref) {
  forms::Control* control = f.Find(ref.name, ref.index);
  if (control == nullptr) throw std::logic_error(std::string("no control ") + ref.name);
  return *control;
}

void SetEnabled(ConfigForm& f, std::span<const Ref> refs, bool on) {
  for (const Ref& ref : refs) Named(f, ref).SetEnabled(on);
}

// A trap receiver of page 7: its frame, its trap generation box and the five controls that follow
// that box (labels, community, NMS address, authentication traps).
struct Receiver {
  const char* frame;
  const char* generation;
  std::array<Ref, 5> details;
};
const Receiver kReceivers[] = {
    {"tr1Frame", "tr1teCheck", {{{"tr1Label1"}, {"tr1Label2"}, {"tr1cnText"}, {"tr1nmsText"}, {"tr1ateCheck"}}}},
    {"tr2Frame", "tr2teCheck", {{{"tr2Label1"}, {"tr2Label2"}, {"tr2cnText"}, {"tr2nmsText"}, {"tr2ateCheck"}}}},
    {"tr3Frame", "tr3teCheck", {{{"tr3Label1"}, {"tr3Label2"}, {"tr3cnText"}, {"tr3nmsText"}, {"tr3ateCheck"}}}},
    {"tr4Frame", "tr4teCheck", {{{"tr4Label1"}, {"tr4Label2"}, {"tr4cnText"}, {"tr4nmsText"}, {"tr4ateCheck"}}}},
};

// The access-control rows of page 6 are control arrays with elements 1 to 4.
constexpr int kAccessRows = 4;
constexpr const char* kAccessRowControls[] = {"acFrame",  "acLabel1",  "acLabel2",   "acLabel3",  "accnText",
                                              "acnmsText", "acreOption", "acweOption", "acnaOption"};
// What "No Access" makes unusable; the access type stays choosable.
constexpr const char* kAccessRowDetails[] = {"acLabel1", "acLabel2", "accnText", "acnmsText"};

template <size_t N>
void SetRowEnabled(ConfigForm& f, const char* const (&names)[N], int row, bool on) {
  for (const char* name : names) Named(f, {name, row}).SetEnabled(on);
}

void FillFromPcClock(ConfigForm& f);
void WarnFtpServerOff(ConfigForm& f);

// A check box and the controls that follow it. The dependents are usable while the box holds
// exactly 1, or, for an inverse box, while it holds anything else. `after_on` and `after_off` run
// once the dependents have switched.
struct Toggle {
  const char* box;
  bool inverse;
  std::span<const Ref> dependents;
  void (*after_on)(ConfigForm&) = nullptr;
  void (*after_off)(ConfigForm&) = nullptr;
};

const Ref kAddressFields[] = {{"IPText"}, {"MaskText"}, {"GatewayText"},
                              {"TCPIPLabel1"}, {"TCPIPLabel2"}, {"TCPIPLabel3"}};
const Ref kTelnetPort[] = {{"TelnetPortText"}, {"lblTelnetPort"}};
const Ref kHttpPort[] = {{"HttpPort"}, {"lblHttpPort"}};
const Ref kFtpServerPort[] = {{"FtpServerPort"}, {"lblFtpServPort"}};
const Ref kDateAndTime[] = {{"SysTime"}, {"lblTime"}, {"FullDate"}, {"lblFullDate"}};

const Toggle kToggles[] = {
    {"BootpCheck", true, kAddressFields},
    {"TelnetCheck", false, kTelnetPort},
    {"HttpActive", false, kHttpPort},
    {"FtpServerActive", false, kFtpServerPort, nullptr, WarnFtpServerOff},
    {"setCurDateTime", true, kDateAndTime, FillFromPcClock},
    {"tr1teCheck", false, kReceivers[0].details},
    {"tr2teCheck", false, kReceivers[1].details},
    {"tr3teCheck", false, kReceivers[2].details},
    {"tr4teCheck", false, kReceivers[3].details},
};

// Check boxes whose click changes nothing on the page but the settings' saved state.
constexpr const char* kMarkOnly[] = {
    "tr1ateCheck",     "tr2ateCheck",     "tr3ateCheck",     "tr4ateCheck",
    "Probe1HiTmpTrap", "Probe1LoTmpTrap", "Probe1HiHumTrap", "Probe1LoHumTrap",
    "Probe2HiTmpTrap", "Probe2LoTmpTrap", "Probe2HiHumTrap", "Probe2LoHumTrap",
};

// The selection lists of page 15, in tab order (tab 1 is the first).
constexpr const char* kSelectionLists[] = {"lstNetwork", "lstSystem", "lstSnmp", "lstDashwell"};

// The lstNetwork items whose sending to several cards at once needs a warning: System IP, Subnet
// Mask, Default Gateway, BOOTP and FTP Server Access.
constexpr int kWarnedNetworkItems[] = {0, 1, 2, 3, 8};

// The path options of page 1 and whether each makes the firmware version choosable.
struct PathOption {
  const char* name;
  bool version;
};
constexpr PathOption kPathOptions[] = {{"AdapterOption", false}, {"FileOption", false}, {"NewFileCheck", true}};

// The MD5 phrase boxes of both accounts and their labels, in the order they switch.
const Ref kPhraseFields[] = {{"txtMD5Auth", 0}, {"Label", 8}, {"txtMD5Auth", 1}, {"Label", 11}};

constexpr const char* kFtpServerWarning =
    "Warning:  Disabling the FTP Server Access will prevent you from \r\n"
    "\tusing this configuration Wizard for future remote downloads.";

void SettingsChanged(ConfigForm& f) { f.state.SettingsSaved = false; }

void Toggle_Click(ConfigForm& f, const Toggle& toggle) {
  SettingsChanged(f);
  bool on = f.Get<CheckBox>(toggle.box).value() == CheckBox::kChecked;
  SetEnabled(f, toggle.dependents, on != toggle.inverse);
  if (on && toggle.after_on != nullptr) toggle.after_on(f);
  if (!on && toggle.after_off != nullptr) toggle.after_off(f);
}

// Time and date of the PC clock, taken once, into the boxes of page 8; the date then goes through
// the date check, which writes its normalised form back.
void FillFromPcClock(ConfigForm& f) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return;
  char time[32] = "";
  char date[32] = "";
  if (std::strftime(time, sizeof time, "%H:%M:%S", &local) == 0) time[0] = '\0';
  if (std::strftime(date, sizeof date, "%m/%d/%Y", &local) == 0) date[0] = '\0';
  f.Get<forms::TextBox>("SysTime").SetText(time);
  auto& full_date = f.Get<forms::TextBox>("FullDate");
  full_date.SetText(date);
  CheckDate(f, std::string(full_date.text()));
}

void WarnFtpServerOff(ConfigForm& f) { f.app().MsgBox(kFtpServerWarning, forms::Buttons::kOk); }

void SNMPCheck_Click(ConfigForm& f) {
  SettingsChanged(f);
  int value = f.Get<CheckBox>("SNMPCheck").value();
  if (value != CheckBox::kChecked && value != CheckBox::kUnchecked) return;
  bool on = value == CheckBox::kChecked;
  for (int row = 1; row <= kAccessRows; ++row) SetRowEnabled(f, kAccessRowControls, row, on);
  for (const Receiver& receiver : kReceivers) {
    f.Get<forms::Frame>(receiver.frame).SetEnabled(on);
    f.Get<CheckBox>(receiver.generation).SetEnabled(on);
    SetEnabled(f, receiver.details, on);
  }
  if (!on) return;
  // Back to the state of each receiver and row.
  for (const Receiver& receiver : kReceivers)
    if (f.Get<CheckBox>(receiver.generation).value() == CheckBox::kUnchecked)
      SetEnabled(f, receiver.details, false);
  for (int row = 1; row <= kAccessRows; ++row)
    if (f.Get<forms::OptionButton>("acnaOption", row).value()) SetRowEnabled(f, kAccessRowDetails, row, false);
}

// An access option of row `row` was clicked: when it is the chosen one, the row's community and
// NMS address are usable for "Read" and "Write" and not for "No Access".
void AccessOption_Click(ConfigForm& f, const char* option, int row, bool details_usable) {
  SettingsChanged(f);
  if (f.Get<forms::OptionButton>(option, row).value()) SetRowEnabled(f, kAccessRowDetails, row, details_usable);
}

void chkMD5Auth_Click(ConfigForm& f) {
  const std::string& mode = f.Get<forms::ComboBox>("chkMD5Auth").text();
  if (mode == "Basic") {
    SetEnabled(f, kPhraseFields, false);
  } else if (mode == "MD5") {
    SetEnabled(f, kPhraseFields, true);
  }
  SettingsChanged(f);
}

// Select buttons of page 15: elements 0 and 1 select, 2 and 3 deselect; 0 and 2 act on every list,
// 1 and 3 on the list of the chosen tab. Selecting is not a change of the settings themselves,
// although each list's own Click marks one.
void SelectAll_Click(ConfigForm& f, int index) {
  bool select = index == 0 || index == 1;
  std::vector<forms::ListBox*> lists;
  if (index == 0 || index == 2) {
    for (const char* name : kSelectionLists) lists.push_back(&f.Get<forms::ListBox>(name));
  } else {
    int tab = f.Get<forms::TabStrip>("tbsOptions").selected();
    if (tab >= 1 && tab <= static_cast<int>(std::size(kSelectionLists)))
      lists.push_back(&f.Get<forms::ListBox>(kSelectionLists[tab - 1]));
  }
  bool saved = f.state.SettingsSaved;
  for (forms::ListBox* list : lists)
    for (int item = list->ListCount() - 1; item >= 0; --item) list->SetSelected(item, select);
  f.state.SettingsSaved = saved;
  for (forms::ListBox* list : lists) list->Refresh();
}

}  // namespace

int IsNetworkItemSelected(ConfigForm& f) {
  const auto& list = f.Get<forms::ListBox>("lstNetwork");
  for (int item : kWarnedNetworkItems)
    if (list.Selected(item)) return 1;
  return 0;
}

void AttachOptionHandlers(ConfigForm& f) {
  for (const Toggle& toggle : kToggles)
    f.Get<CheckBox>(toggle.box).On(Event::kClick, [&f, &toggle] { Toggle_Click(f, toggle); });
  f.Get<CheckBox>("SNMPCheck").On(Event::kClick, [&f] { SNMPCheck_Click(f); });
  for (const char* box : kMarkOnly) f.Get<CheckBox>(box).On(Event::kClick, [&f] { SettingsChanged(f); });
  f.Array<CheckBox>("ContactZone").On(Event::kClick, [&f](int) { SettingsChanged(f); });
  for (const char* list : kSelectionLists)
    f.Get<forms::ListBox>(list).On(Event::kClick, [&f] { SettingsChanged(f); });

  f.Array<forms::OptionButton>("acnaOption").On(Event::kClick, [&f](int row) {
    AccessOption_Click(f, "acnaOption", row, false);
  });
  f.Array<forms::OptionButton>("acreOption").On(Event::kClick, [&f](int row) {
    AccessOption_Click(f, "acreOption", row, true);
  });
  f.Array<forms::OptionButton>("acweOption").On(Event::kClick, [&f](int row) {
    AccessOption_Click(f, "acweOption", row, true);
  });

  for (const PathOption& option : kPathOptions)
    f.Get<forms::OptionButton>(option.name).On(Event::kClick, [&f, &option] {
      f.Get<forms::ComboBox>("Version").SetEnabled(option.version);
    });
  f.Get<forms::ComboBox>("chkMD5Auth").On(Event::kClick, [&f] { chkMD5Auth_Click(f); });
  f.Array<forms::CommandButton>("SelectAll").On(Event::kClick, [&f](int index) { SelectAll_Click(f, index); });
}

}  // namespace tessary::wizard
