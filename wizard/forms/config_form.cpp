// The main form: its controls, start-up and the switch of the network-dependent choices.
#include "forms/config_form.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstring>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/procedures.h"
#include "pages/pages.h"

namespace tessary::wizard {

using forms::Kind;

namespace {

// Controls of the main form outside the pages: the side picture, the button row, timers and sound.
constexpr int kButtonWidth = 96;
// All buttons share the row's top edge and one width, and each has a fixed left edge, so the whole
// row moves with kButtonRowTop.
constexpr int kButtonTop = kButtonRowTop;
// Image2 lies inside PictureBox, at its origin, and fills the side strip. Build makes a click on
// it open help, as the Help button does.
const ControlSpec kSideRows[] = {
    {.kind = Kind::kPictureBox, .name = "PictureBox", .rect = kSidePicture},
    {.kind = Kind::kImage, .name = "Image2", .container = "PictureBox", .rect = {0, 0, 152, 384},
     .tool_tip = "Tessary help"},
};
// Back starts disabled and Next is the default button. TarnwellStartup starts disabled; Form_Load
// enables it only after the libraries have started and passed their version checks.
const ControlSpec kButtonRows[] = {
    {.kind = Kind::kCommandButton, .name = "BackButton", .rect = {232, kButtonTop, kButtonWidth, kButtonHeight},
     .caption = "< &Back", .flags = kDisabled},
    {.kind = Kind::kCommandButton, .name = "NextButton", .rect = {332, kButtonTop, kButtonWidth, kButtonHeight},
     .caption = "&Next >", .flags = kDefault},
    {.kind = Kind::kCommandButton, .name = "FinishButton", .rect = {432, kButtonTop, kButtonWidth, kButtonHeight},
     .caption = "&Finish >>"},
    {.kind = Kind::kCommandButton, .name = "CloseButton", .rect = {536, kButtonTop, kButtonWidth, kButtonHeight},
     .caption = "&Close"},
    {.kind = Kind::kCommandButton, .name = "HelpButton", .rect = {8, kButtonTop, kButtonWidth, kButtonHeight},
     .caption = "&Help"},
    {.kind = Kind::kTimer, .name = "TarnwellStartup", .flags = kDisabled, .interval = 1000},
    {.kind = Kind::kTimer, .name = "UpdateTimer", .interval = 2500},
    {.kind = Kind::kTimer, .name = "TextTimer", .interval = 6000},
    {.kind = Kind::kAudio, .name = "Audio"},
    // Scratch box: a value written into it and read back ends at its first NUL.
    {.kind = Kind::kTextBox, .name = "Temp", .rect = {0, 0, 8, 8}, .flags = kHidden},
};

// What a library's version export is compared with and where its text is shown.
struct VersionCheck {
  // The library whose version export is read. The file name appears both in the label text and in
  // the mismatch message.
  Library& (*library)();
  const char* file_name;
  // This text is compared, ignoring case, with whatever read writes into the buffer.
  const char* expected;
  const char* label;
  int label_index;
  // The function writes terminated text into the buffer it is given. CheckDllVersions ignores its
  // return value.
  int (*read)(char*);
};

// Each wrapper adapts one library's export to the common read signature, so that kVersionChecks
// can hold plain function pointers.
int ReadMerrionVersion(char* buffer) { return MERRION(ZNIKGetDllVersion)(buffer); }
int ReadQuilletVersion(char* buffer) { return QUILLET(QuilletGetDllVersion)(buffer); }
int ReadTarnwellVersion(char* buffer) { return TARNWELL(GetTarnwellVersion)(buffer); }

// CheckDllVersions checks every row, even after a mismatch, so each wrong library gets its own
// message.
const VersionCheck kVersionChecks[] = {
    {Merrion, "libmerrion.so", "v1.5.1", "lblDllVer", 0, ReadMerrionVersion},
    {Quillet, "libquillet.so", "v1.0.0", "lblIniDllVer", 1, ReadQuilletVersion},
    {Tarnwell, "libtarnwell.so", "v1.0.0", "lblBootpDllVer", kSingle, ReadTarnwellVersion},
};

// Two texts are equal only when they have the same length and every pair of characters matches
// after lowercasing. Casting to unsigned char keeps tolower's argument in range. Example: "V1.5.1"
// matches "v1.5.1", but "v1.5.10" does not.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// When getcwd fails, for example on a path longer than PATH_MAX, this returns "." so that callers
// always get a base path.
std::string CurrentDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? std::string(path) : std::string(".");
}

// Controls whose Enabled or Visible follows the network's availability, in the order they switch.
struct NetworkSwitch {
  // name and index are the keys passed to Find. visible selects whether the network state drives
  // the control's Visible or its Enabled.
  const char* name;
  int index;
  bool visible;  // Visible, else Enabled
};
// Every control listed here must exist on the form, because LocalNetworkStatus uses Find's result
// directly.
const NetworkSwitch kNetworkSwitches[] = {
    {"UserType", 4, false},  {"Animation3", kSingle, true}, {"Frame1", kSingle, true},
    {"Label", 83, true},     {"Label", 86, true},           {"sendNetwork", kSingle, false},
    {"Label", 43, false},    {"optFirmwareUpgrade", kSingle, false},
    {"Label", 77, false},    {"Label1", 3, false},
};

}  // namespace

// The controls are made in Build. The constructor only keeps the Gorlan reference.
ConfigForm::ConfigForm(forms::App& app, Gorlan& gorlan) : TableForm(app, "ConfigForm"), gorlan_(gorlan) {}

// All page frames share their PageSpec's frame name. They are told apart by the page number, which
// Build uses as the index.
forms::Frame& ConfigForm::PageFrame(int page) const {
  return Get<forms::Frame>(Page(page).frame, page);
}

// Every other frame is hidden, not just the previous one, so no earlier frame stays in view. Wide
// pages hide the side picture.
void ConfigForm::ShowPage(int page) {
  for (int p = 0; p < kPageCount; ++p) PageFrame(p).SetVisible(p == page);
  Get<forms::PictureBox>("PictureBox").SetVisible(!Page(page).wide);
}

// Controls are added in this order: the side controls, then each page's frame with its controls,
// then the buttons. Handlers are attached last, because Get looks up controls that must already
// exist. Only page 0's frame starts visible.
void ConfigForm::Build() {
  ResetTables();
  SetCaption("Tessary");
  SetSize(kFormWidth, kFormHeight);
  AddRows(kSideRows);
  Get<forms::Image>("Image2").SetPicture(ProgramFolder() + "/media/side.png");
  for (int p = 0; p < kPageCount; ++p) {
    const PageSpec& page = Page(p);
    ControlSpec frame{.kind = Kind::kFrame, .name = page.frame, .index = p,
                      .rect = page.wide ? kWideFrame : kNarrowFrame, .caption = page.caption,
                      .flags = p == 0 ? 0u : kHidden, .help_context = page.help_context};
    AddRows(page.controls, AddRow(frame));
  }
  AddRows(kButtonRows);

  OnLoad([this] { Form_Load(); });
  OnResize([this] { Form_Resize(); });
  OnKeyDown([this](int& key, int shift) { Form_KeyDown(key, shift); });
  OnQueryUnload([this] { return Form_QueryUnload(); });
  Get<forms::CommandButton>("CloseButton").On(forms::Event::kClick, [this] { CloseButton_Click(); });
  Get<forms::CommandButton>("HelpButton").On(forms::Event::kClick, [this] { HelpButton_Click(); });
  Get<forms::Image>("Image2").On(forms::Event::kClick, [this] { HelpButton_Click(); });
  Get<forms::Timer>("TarnwellStartup").On(forms::Event::kTimer, [this] { TarnwellStartup_Timer(); });
  Get<forms::TabStrip>("tbsOptions").On(forms::Event::kClick, [this] { tbsOptions_Click(); });
  // The sound device type is set while the form is being built, before any handler runs.
  Get<forms::Audio>("Audio").device_type = "Waveaudio";
  Get<forms::Label>("AboutLink").On(forms::Event::kClick, [this] { ShowAbout(); });
  AttachFieldHandlers(*this);
  AttachOptionHandlers(*this);
  AttachNavigation(*this);
  AttachFileHandlers(*this);
  AttachFinish(*this);
  AttachBootpHandlers(*this);
  AttachRemoteHandlers(*this);
}

// The form is shown and the network choices are switched off before the libraries start. Any
// start-up failure sets start_failed_, unloads everything and returns, so the set-up after the try
// block runs only when every library started and matched its version.
void ConfigForm::Form_Load() {
  state.LoginUserName = "rvt";
  state.LoginPassword = "rvt";
  Show();
  state.StartDirectory = CurrentDirectory();
  auto& next = Get<forms::CommandButton>("NextButton");
  next.SetVisible(true);
  next.SetFocus();
  Get<forms::CommandButton>("FinishButton").SetVisible(false);
  LocalNetworkStatus(false);
  try {
    // A return of 1 from initialization is treated as failure.
    if (MERRION(ZNIKInitialize)(0) == 1) {
      start_failed_ = true;
      UnloadAll();
      return;
    }
    QUILLET(InitZNIKStructures)();
    state.AutoLoadIpList = 0;
    if (CheckDllVersions() == 1) {
      start_failed_ = true;
      UnloadAll();
      return;
    }
  } catch (const BindingError& error) {
    app().MsgBox(error.what(), forms::Buttons::kOk, forms::Icon::kCritical);
    start_failed_ = true;
    UnloadAll();
    return;
  }
  InitializeErrorInfo(ErrInfo);
  Get<forms::CommonDialog>("OpenConfig").SetHelpContext(PageFrame(0).help_context());
  state.FirmwareFileKind = 1;
  state.CurrentPage = 0;
  state.FirmwareFileState = 1;
  // Every item of the four lists is selected, so all groups of settings start chosen.
  for (const char* list : {"lstNetwork", "lstSnmp", "lstDashwell", "lstSystem"}) {
    auto& box = Get<forms::ListBox>(list);
    for (int i = box.ListCount() - 1; i >= 0; --i) box.SetSelected(i, true);
  }
  Get<forms::Label>("GuiVersion").SetCaption(kGuiVersion);
  state.RemoteExpressMode = false;
  InitBootpTable(*this);
  // Polling of the startup status begins only here, after the version checks.
  Get<forms::Timer>("TarnwellStartup").SetEnabled(true);
  auto& animation = Get<forms::Animation>("Animation3");
  animation.SetAutoPlay(true);
  animation.Open(state.StartDirectory + "/searchcard.avi");
  state.SettingsSaved = true;
  // Both path boxes read the directory again rather than copying StartDirectory.
  Get<forms::TextBox>("txtPlatPath").SetText(CurrentDirectory());
  Get<forms::TextBox>("txtApplPath").SetText(CurrentDirectory());
}

// Returns 0 when every library matches and 1 when any does not. A matching library still gets its
// label even when another library fails.
int ConfigForm::CheckDllVersions() {
  int result = 0;
  for (const VersionCheck& check : kVersionChecks) {
    // The library writes a terminated text; a roomy buffer keeps a wrong library from overrunning it.
    std::array<char, 256> buffer{};
    check.read(buffer.data());
    // The last byte is forced to a terminator, so strnlen stops at 255 even if the library filled
    // every byte.
    buffer.back() = '\0';
    std::string found(buffer.data(), strnlen(buffer.data(), buffer.size()));
    if (SameTextIgnoringCase(found, check.expected)) {
      Get<forms::Label>(check.label, check.label_index)
          .SetCaption(std::string(check.file_name) + " Version:  " + found);
    } else {
      app().MsgBox(std::string("Incorrect version of ") + check.file_name + "(expecting " + check.expected +
                   "):  " + found);
      result = 1;
    }
  }
  return result;
}

// True shows or enables the listed controls and starts UpdateTimer; false hides or disables them
// and stops it.
void ConfigForm::LocalNetworkStatus(bool En_Dis) {
  for (const NetworkSwitch& s : kNetworkSwitches) {
    forms::Control& c = *Find(s.name, s.index);
    if (s.visible) {
      c.SetVisible(En_Dis);
    } else {
      c.SetEnabled(En_Dis);
    }
  }
  state.NetworkAvailable = En_Dis;
  Get<forms::Timer>("UpdateTimer").SetEnabled(En_Dis);
  // Once the person has left the welcome page, the choices on the later pages are theirs: the
  // server coming up late only makes the network choices available.
  if (En_Dis && (state.LeftWelcome || state.CurrentPage != 0)) return;
  Get<forms::OptionButton>("sendNetwork").SetValue(En_Dis);
  Get<forms::OptionButton>("UserType", 4).SetValue(En_Dis);
  // Serial sending and a new file are selected whatever the network state.
  Get<forms::OptionButton>("sendSerial").SetValue(true);
  Get<forms::OptionButton>("NewFileCheck").SetValue(true);
  // Without the network, UserType 3 is chosen and firmware upgrade is cleared. With it, UserType 4
  // (set above) takes the place of 3.
  if (!En_Dis) {
    Get<forms::OptionButton>("UserType", 3).SetValue(true);
    Get<forms::OptionButton>("optFirmwareUpgrade").SetValue(false);
  } else {
    Get<forms::OptionButton>("UserType", 3).SetValue(false);
  }
}

// Runs every second while enabled. Any status other than 0 or 1 leaves the timer running, so the
// status is asked again.
void ConfigForm::TarnwellStartup_Timer() {
  // One byte beyond TARNWELL_MESSAGE_SIZE keeps the message terminated even when the library fills
  // the whole size.
  std::array<char, TARNWELL_MESSAGE_SIZE + 1> message{};
  int32_t status = TARNWELL(CheckStartUp)(message.data());
  message.back() = '\0';
  auto& timer = Get<forms::Timer>("TarnwellStartup");
  // Status 0 means the network came up, and status 1 means it cannot be reached, which is reported
  // with the library's message. Both stop the polling.
  if (status == 0) {
    LocalNetworkStatus(true);
    timer.SetEnabled(false);
  } else if (status == 1) {
    timer.SetEnabled(false);
    app().MsgBox(std::string("Unable to access the network.\r\n") + message.data());
  }
}

}  // namespace tessary::wizard
