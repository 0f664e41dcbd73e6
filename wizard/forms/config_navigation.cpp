// Next and Back: the page table of the wizard's moves.
//
// Most moves share one shape: the page left, an optional page check, a condition on the page's
// choices, the page shown and the states of the buttons and the side picture. Those are rows of the
// tables below, walked by one function each; the steps that differ (reading a card, opening a file,
// the ping of a BOOTP address) are small functions named in the rows.
#include <string>

#include "app/gorlan.h"
#include "forms/attention_form.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "network/bootp_server.h"
#include "network/card_ping.h"
#include "pages/pages.h"
#include "records/records.h"

namespace tessary::wizard {

namespace {

using forms::CheckBox;
using forms::CommandButton;
using forms::OptionButton;
using forms::TextBox;

// A property a move sets, or leaves as it is.
enum Set : unsigned char { keep, off, on };
enum class DefaultButton : unsigned char { kKeep, kNext, kFinish };

struct ButtonStates {
  Set back = keep, next = keep, finish = keep;  // Enabled
  Set next_shown = keep, finish_shown = keep;   // Visible
  Set picture = keep;                           // the side picture
  DefaultButton default_button = DefaultButton::kKeep;
  const char* finish_caption = nullptr;
};

// The page shown by a move, what it sets, and its further steps (after the move).
struct Step {
  int to = 0;
  ButtonStates buttons;
  void (*after)(ConfigForm&) = nullptr;
};

// One row of Next's or Back's table. `before` runs first; false ends the click there (the function
// kept the page or made the move itself).
struct Row {
  int page = 0;
  int (*check)(ConfigForm&) = nullptr;  // page check: anything but 0 keeps the page
  bool (*when)(ConfigForm&) = nullptr;  // condition among the page's rows; null always holds
  bool (*before)(ConfigForm&) = nullptr;
  Step step = {};
};

constexpr const char* kFinishEarly = "&Finish >>";
constexpr const char* kFinishHint = "To finish configuration do the following and then click Finish:";
constexpr const char* kApplyHint = "To finish configuration do the following and then click Apply:";
// The help context of the express network page, carried by no frame.
constexpr int kExpressNetworkHelp = 7;

void Enable(ConfigForm& f, const char* name, Set s) {
  if (s != keep) f.Get<CommandButton>(name).SetEnabled(s == on);
}
void Show(ConfigForm& f, const char* name, Set s) {
  if (s != keep) f.Get<CommandButton>(name).SetVisible(s == on);
}

void SetHelpFrom(ConfigForm& f, int page) {
  f.Get<forms::CommonDialog>("OpenConfig").SetHelpContext(f.PageFrame(page).help_context());
}

// Enabling comes before disabling, so that a button losing the focus hands it to one that is on.
void Apply(ConfigForm& f, const ButtonStates& b) {
  auto& finish = f.Get<CommandButton>("FinishButton");
  if (b.finish_caption) finish.SetCaption(b.finish_caption);
  for (Set s : {on, off}) {
    if (b.finish_shown == s) Show(f, "FinishButton", s);
    if (b.finish == s) Enable(f, "FinishButton", s);
    if (b.back == s) Enable(f, "BackButton", s);
    if (b.next_shown == s) Show(f, "NextButton", s);
    if (b.next == s) Enable(f, "NextButton", s);
    if (b.picture == s) f.Get<forms::PictureBox>("PictureBox").SetVisible(s == on);
  }
  if (b.default_button == DefaultButton::kNext) f.Get<CommandButton>("NextButton").SetDefault(true);
  if (b.default_button == DefaultButton::kFinish) finish.SetDefault(true);
}

// The move: the new page shown, its help context, the buttons, then the page left hidden and the
// row's further steps.
void Go(ConfigForm& f, int from, const Step& step) {
  f.state.CurrentPage = step.to;
  f.PageFrame(step.to).SetVisible(true);
  SetHelpFrom(f, step.to);
  Apply(f, step.buttons);
  if (from != step.to) f.PageFrame(from).SetVisible(false);
  if (step.after) step.after(f);
}

// Runs the first row of `page` whose condition holds. False when the page has no row at all.
template <size_t N>
bool RunTable(ConfigForm& f, const Row (&rows)[N], int page) {
  bool listed = false;
  for (const Row& row : rows) {
    if (row.page != page) continue;
    if (!listed && row.check && row.check(f) != 0) return true;  // the check has told the person
    listed = true;
    if (row.when && !row.when(f)) continue;
    if (row.before && !row.before(f)) return true;
    Go(f, page, row.step);
    return true;
  }
  return listed;
}

bool Selected(ConfigForm& f, const char* name, int index = kSingle) {
  return f.Get<OptionButton>(name, index).value();
}
bool Express(ConfigForm& f) { return Selected(f, "UserType", 0); }
bool Custom(ConfigForm& f) { return Selected(f, "UserType", 1); }

bool AddressListFilled(ConfigForm& f) { return f.Get<forms::ListBox>("lstSendFtpIp").ListCount() > 0; }
void NextByAddressList(ConfigForm& f) { f.Get<CommandButton>("NextButton").SetEnabled(AddressListFilled(f)); }

// Page 20 allows Next only once both firmware images have passed their check.
void NextByFirmwareCheck(ConfigForm& f) {
  f.Get<CommandButton>("NextButton").SetEnabled(f.state.FirmwareFileState == 0 && f.state.FirmwareFileKind == 0);
}

// The remote-send fields remember their present texts as the values a wrong entry falls back to.
void RememberTransferLogin(ConfigForm& f) {
  sendUsername_GotFocus(f, 1);
  sendPassword_GotFocus(f, 1);
  sendPort_GotFocus(f, 1);
}

// The default address list, loaded only while AutoLoadIpList is set (nothing sets it).
void LoadDefaultAddressList(ConfigForm& f) {
  if (f.state.AutoLoadIpList) OpenFtpInfo(f, f.state.StartDirectory + "/Support/ftpinfo.csv");
}

// Runs the SNMP box's handler to bring the access fields in line, keeping the saved state.
void AlignSnmpFields(ConfigForm& f) {
  bool saved = f.state.SettingsSaved;
  f.Get<CheckBox>("SNMPCheck").Raise(forms::Event::kClick);
  f.state.SettingsSaved = saved;
}

void SetVersionLabel(ConfigForm& f) { f.state.VersionLabel = std::string("Management Card ") + "v1.0.0"; }

// Freezes the wizard while a card is read: the step labels hidden (all but the first), the buttons
// off.
void DisableWizardButtons(ConfigForm& f) {
  for (int i = 1; i <= 25; ++i)
    if (i != 24) f.Get<forms::Label>("F4Label", i).SetVisible(false);
  for (const char* name : {"HelpButton", "CloseButton", "BackButton", "NextButton", "FinishButton"})
    f.Get<CommandButton>(name).SetEnabled(false);
}

// --- Steps of Next ---

// Leaving the welcome page for the installation options: every record's buffers, the search
// timer by the network, the pages into the records.
bool LeaveWelcome(ConfigForm& f) {
  f.state.LeftWelcome = true;
  std::string all = "all";
  AllocateStructureMemory(f.records, all);
  SetOfferFlags(f, true);  // every unanswered card is offered again
  f.Get<forms::Timer>("UpdateTimer").SetEnabled(f.state.NetworkAvailable);
  f.state.RemoteExpressMode = false;
  SetAllSettings(f);
  return true;
}

// Remote express configuration: the welcome page leads to the BOOTP page, the mode kept.
bool LeaveWelcomeForBootp(ConfigForm& f) {
  f.state.LeftWelcome = true;
  SetOfferFlags(f, true);  // entering the wizard's BOOTP pages
  f.Get<forms::Timer>("UpdateTimer").SetEnabled(f.state.NetworkAvailable);
  return true;
}

void ShowBootpCheck(ConfigForm& f) { f.Get<CheckBox>("BootpCheck").SetVisible(true); }

// Page 1 with a configuration file: what the open leaves in LoadResult picks the page.
struct LoadedRow {
  int result;
  Step step = {};
};
const LoadedRow kFileLoaded[] = {
    {1, {3, {.finish = on, .finish_shown = on, .picture = on, .default_button = DefaultButton::kFinish},
         [](ConfigForm& f) {
           SetAllSettings(f);
           f.state.SettingsSaved = false;
         }}},
    {0, {22, {.next = off, .finish = off, .picture = off}}},
    // A binary file to send unchanged: straight to the address list.
    {2, {19, {.picture = on},
         [](ConfigForm& f) {
           RememberTransferLogin(f);
           LoadDefaultAddressList(f);
           NextByAddressList(f);
         }}},
};
const LoadedRow kDefaultsLoaded[] = {
    {1, {3, {.back = on, .finish = on, .finish_shown = on, .picture = on,
             .default_button = DefaultButton::kFinish},
         [](ConfigForm& f) {
           SetAllSettings(f);
           f.state.SettingsSaved = true;
         }}},
    {0, {22, {.next = off, .finish = off, .picture = off}}},
};

template <size_t N>
const Step* Loaded(const LoadedRow (&rows)[N], int result) {
  for (const LoadedRow& row : rows)
    if (row.result == result) return &row.step;
  return nullptr;
}

bool OpenFileNext(ConfigForm& f) {
  OpenConfigFile(f);
  f.Get<CommandButton>("BackButton").SetEnabled(true);
  if (const Step* step = Loaded(kFileLoaded, f.state.LoadResult)) {
    Go(f, 1, *step);
  } else {
    f.PageFrame(1).SetVisible(true);  // the open was cancelled: the page stays
  }
  return false;
}

bool NewFileNext(ConfigForm& f) {
  openDefaults(f);
  if (const Step* step = Loaded(kDefaultsLoaded, f.state.LoadResult)) Go(f, 1, *step);
  SetVersionLabel(f);
  return false;
}

// Page 2: the card is read while the wizard is frozen; page 4 shows the steps and the outcome.
bool ClearPcClock(ConfigForm& f) {
  f.Get<CheckBox>("setCurDateTime").SetValue(CheckBox::kUnchecked);
  return true;
}
void ReadCard(ConfigForm& f) {
  DisableWizardButtons(f);
  f.Wait(0.1);
  int result = GetSettings(f);
  f.Wait(0.1);
  SetVersionLabel(f);
  for (const char* name : {"HelpButton", "CloseButton", "BackButton"}) f.Get<CommandButton>(name).SetEnabled(true);
  if (result == 0) {
    f.Get<CommandButton>("NextButton").SetEnabled(true);
    f.Get<forms::Label>("F4Label", 19).SetVisible(true);
    f.Get<CommandButton>("FinishButton").SetEnabled(true);
  } else {
    f.Get<forms::Label>("F4Label", 20).SetVisible(true);
  }
}

void SetLabel59(ConfigForm& f, const char* text) { f.Get<forms::Label>("Label", 59).SetCaption(text); }

// Page 5: the remote-send fields start from the settings pages.
bool FillTransferFields(ConfigForm& f) {
  f.Get<TextBox>("sendIp").SetText(f.Get<TextBox>("IPText").text());
  f.Get<TextBox>("sendPort", 1).SetText(f.Get<TextBox>("FtpServerPort").text());
  f.Get<TextBox>("sendUsername", 1).SetText(f.Get<TextBox>("AdminUsername").text());
  f.Get<TextBox>("sendPassword", 1).SetText(f.Get<TextBox>("AdminPassword").text());
  return true;
}

int FilenameGiven(ConfigForm& f) { return IsEmptyText(f.Get<TextBox>("Filename").text()); }

bool PrepareSummary(ConfigForm& f) {
  f.state.CurrentPage = 5;
  SetSubpacketEnables(f.records, f.Get<forms::ListBox>("lstNetwork"), f.Get<forms::ListBox>("lstSystem"),
                      f.Get<forms::ListBox>("lstSnmp"), f.Get<forms::ListBox>("lstDashwell"));
  ShowSummary(f);
  return true;
}

// Page 16 over the network: the address list, unless network items are chosen for the transfer.
bool SendOverNetwork(ConfigForm& f) {
  RememberTransferLogin(f);
  f.state.CurrentPage = 19;
  f.PageFrame(19).SetTag("qeltemp.cfg");
  if (IsNetworkItemSelected(f) == 1) {
    // The Attention window completes the move to page 19 or goes back to page 15, so page 16
    // stays in view meanwhile.
    Attention& attention = f.gorlan().attention();
    attention.Show();
    attention.display();
  } else {
    Go(f, 16, {19, {.picture = on}});
    LoadDefaultAddressList(f);
  }
  NextByAddressList(f);
  return false;
}

// Page 19 to 18: the login the transfer uses, and the speed choice for a firmware upgrade only.
void DescribeTransfer(ConfigForm& f) {
  f.Get<forms::Label>("FTPSummary", 0).SetCaption("FTP Server Port:  " + f.Get<TextBox>("sendPort", 1).text());
  f.Get<forms::Label>("FTPSummary", 1)
      .SetCaption("Administrator Username:  " + f.Get<TextBox>("sendUsername", 1).text());
  f.Get<forms::Label>("FTPSummary", 2)
      .SetCaption("Administrator Password:  " + f.Get<TextBox>("sendPassword", 1).text());
  bool firmware = f.PageFrame(19).tag() == "firmware";
  bool speeds = false;
  if (!firmware && f.state.LoadResult != 2) {
    SetMultipleIpNetworkEnables(f);
  } else {
    speeds = f.state.LoadResult != 2;
  }
  for (int i : {0, 1}) f.Get<OptionButton>("TransmitionType", i).SetVisible(speeds);
}

// Page 20 to 19: the firmware images go to the address list.
void TransferFirmware(ConfigForm& f) {
  NextByAddressList(f);
  SetLabel59(f, kApplyHint);
  f.PageFrame(19).SetTag("firmware");
}

// Page 23: the new address must not answer before it is given to the card.
bool PingThenDescribe(ConfigForm& f) {
  struct Pointer {
    ConfigForm& f;
    ~Pointer() { f.SetMousePointer(forms::kPointerDefault); }
  } pointer{f};
  f.SetMousePointer(forms::kPointerHourglass);
  f.app().MsgBox("Checking if IP address is in use.");
  std::string address = f.Get<TextBox>("BootpTCPIP", 0).text();
  if (const std::string refusal = InUseRefusal(address, address); !refusal.empty()) {
    f.app().MsgBox(refusal);
    return false;
  }
  Go(f, 23, {26, {.back = on, .next = off, .finish = on, .finish_shown = on, .picture = on,
                  .finish_caption = "&Finish"}});
  Description_Change(f, 0);  // the description boxes into the card's entry
  return false;
}

// Page 24 locally: the network page in its express form.
void ExpressNetworkPage(ConfigForm& f) {
  auto& bootp = f.Get<CheckBox>("BootpCheck");
  bootp.SetVisible(false);
  bootp.SetValue(CheckBox::kUnchecked);
  for (const char* name : {"TCPIPLabel1", "IPText", "TCPIPLabel2", "MaskText", "TCPIPLabel3", "GatewayText"})
    f.Find(name)->SetEnabled(true);
  SetAllSettings(f);
  f.Get<forms::CommonDialog>("OpenConfig").SetHelpContext(kExpressNetworkHelp);
}

// Page 25: kept for completeness; nothing shows it, since its Next would skip page 23's checks.
void DescribeFromSearch(ConfigForm& f) {
  auto& send = f.Get<CheckBox>("SendDescription");
  send.SetValue(CheckBox::kUnchecked);
  send.Raise(forms::Event::kClick);
  f.state.RemoteExpressMode = false;
}

bool RemoteExpress(ConfigForm& f) { return f.state.RemoteExpressMode; }
bool Adapter(ConfigForm& f) { return Selected(f, "AdapterOption"); }
bool FileChosen(ConfigForm& f) { return Selected(f, "FileOption"); }
bool NewFile(ConfigForm& f) { return Selected(f, "NewFileCheck"); }
bool Firmware(ConfigForm& f) { return Selected(f, "optFirmwareUpgrade"); }
bool SendNetwork(ConfigForm& f) { return Selected(f, "sendNetwork"); }
bool Locally(ConfigForm& f) { return Selected(f, "UserType", 3); }
bool Remotely(ConfigForm& f) { return Selected(f, "UserType", 4); }

// Next, by the page left. A page without a row gets "Unknown frame number.".
const Row kNextRows[] = {
    {.page = 0, .when = RemoteExpress, .before = LeaveWelcomeForBootp,
     .step = {23, {.back = on, .finish = off, .finish_shown = on, .picture = off}, NextByBootpChoice}},
    {.page = 0, .before = LeaveWelcome,
     .step = {21, {.back = on, .next = on, .finish = off, .picture = on, .default_button = DefaultButton::kNext}}},
    {.page = 1, .when = Adapter,
     .step = {2, {.back = on, .finish = off, .picture = on, .default_button = DefaultButton::kNext}}},
    {.page = 1, .when = FileChosen, .before = OpenFileNext},
    {.page = 1, .when = NewFile, .before = NewFileNext},
    {.page = 1, .when = Firmware,
     .step = {20, {.back = on, .finish = off, .picture = on}, NextByFirmwareCheck}},
    {.page = 2, .before = ClearPcClock, .step = {4, {}, ReadCard}},
    {.page = 3, .check = Check_TCPIP, .when = Express,
     .step = {17, {.next = off, .finish = on, .next_shown = off, .finish_shown = on, .finish_caption = "&Finish"},
              [](ConfigForm& f) { SetLabel59(f, kFinishHint); }}},
    {.page = 3, .check = Check_TCPIP, .step = {13, {.back = on, .picture = on}}},
    {.page = 4,
     .step = {3, {.finish = on, .finish_shown = on},
              [](ConfigForm& f) {
                SetAllSettings(f);
                f.state.SettingsSaved = false;
              }}},
    {.page = 5, .before = FillTransferFields,
     .step = {16, {.next = on, .finish = off, .picture = on}}},
    {.page = 6, .check = Check_SnmpAccess, .step = {7, {}}},
    {.page = 7, .check = Check_SnmpReceiver, .step = {10, {.picture = on}}},
    {.page = 8, .check = Check_SnmpSystem, .step = {9, {}}},
    {.page = 9, .check = Check_System, .step = {6, {.picture = off}, AlignSnmpFields}},
    {.page = 10, .check = Check_DashwellContact, .step = {11, {.picture = on}}},
    {.page = 11, .check = Check_DashwellThreshold, .step = {15, {.finish = off, .picture = off}}},
    {.page = 12, .check = FilenameGiven, .step = {8, {}}},
    {.page = 13, .check = Check_Http, .step = {14, {.picture = on}}},
    {.page = 14, .check = Check_TftpFtp, .step = {12, {.picture = on}, ShowFileTransferInfo}},
    {.page = 15, .before = PrepareSummary, .step = {5, {}}},
    {.page = 16, .when = SendNetwork, .before = SendOverNetwork},
    {.page = 16,
     .step = {17, {.next = off, .finish = on, .finish_shown = on, .finish_caption = "&Apply"},
              [](ConfigForm& f) { SetLabel59(f, kApplyHint); }}},
    {.page = 19, .check = Check_FtpSetup,
     .step = {18, {.next = off, .finish = on, .finish_shown = on, .picture = off, .finish_caption = "&Apply"},
              DescribeTransfer}},
    {.page = 20, .step = {19, {.back = on, .picture = on, .finish_caption = "&Apply"}, TransferFirmware}},
    {.page = 21, .when = Express,
     .step = {24, {.back = on, .next = on, .finish = off, .finish_shown = off, .picture = on}}},
    {.page = 21, .when = Custom,
     .step = {1, {.back = on, .next = on, .finish = off, .finish_shown = on, .picture = off,
                  .default_button = DefaultButton::kNext, .finish_caption = kFinishEarly},
              ShowBootpCheck}},
    {.page = 23, .before = PingThenDescribe},
    {.page = 24, .when = Locally,
     .step = {3, {.back = on, .next = on, .finish = off, .next_shown = on, .finish_shown = off},
              ExpressNetworkPage}},
    {.page = 24, .when = Remotely,
     .step = {0, {.back = off, .finish = off, .next_shown = on, .finish_shown = off},
              [](ConfigForm& f) { f.state.RemoteExpressMode = true; }}},
    {.page = 25,
     .step = {26, {.back = on, .next = off, .finish = on, .finish_shown = on, .finish_caption = "&Finish"},
              DescribeFromSearch}},
};

// --- Steps of Back ---

// Page 3 of a custom configuration offers to save unsaved settings first; false stays.
bool OfferSave(ConfigForm& f) {
  if (f.state.SettingsSaved) return true;
  switch (f.app().MsgBox("Save the current settings?", forms::Buttons::kYesNoCancel)) {
    case forms::Answer::kYes:
      return SaveAfterOffer(f);  // a save that wrote nothing keeps the page
    case forms::Answer::kNo:
      return true;
    default:
      return false;
  }
}

bool FirmwareTransfer(ConfigForm& f) { return f.PageFrame(19).tag() == "firmware"; }
bool BinaryFileChosen(ConfigForm& f) { return f.state.LoadResult == 2; }
bool SerialTransferFailed(ConfigForm& f) { return f.PageFrame(22).tag() == "serial tran"; }
void ClearErrorTag(ConfigForm& f) { f.PageFrame(22).SetTag(""); }
bool LeaveBootpPage(ConfigForm& f) {
  f.state.RemoteExpressMode = false;
  return true;
}
// Back into the welcome page, after the welcome frame is shown: unanswered cards are offered again.
void BackToWelcome(ConfigForm& f) { SetOfferFlags(f, true); }

const Row kBackRows[] = {
    {.page = 1, .step = {21, {.back = on, .picture = on}}},
    {.page = 2, .step = {1, {.back = on, .finish = off, .default_button = DefaultButton::kNext}}},
    {.page = 3, .when = Custom, .before = OfferSave,
     .step = {1, {.back = on, .next = on, .finish = off, .default_button = DefaultButton::kNext}}},
    {.page = 3, .step = {24, {.next = on}}},
    {.page = 4, .step = {2, {.next = on, .finish = off}}},
    {.page = 5, .step = {15, {.next = on, .finish = off, .picture = off, .finish_caption = kFinishEarly}}},
    {.page = 6, .step = {9, {.picture = on}}},
    {.page = 7, .step = {6, {}}},
    {.page = 8, .step = {12, {.picture = on}}},
    {.page = 9, .step = {8, {.picture = on}}},
    {.page = 10, .step = {7, {.picture = off}, AlignSnmpFields}},
    {.page = 11, .step = {10, {.picture = on}}},
    {.page = 12, .step = {14, {.picture = on}}},
    {.page = 13, .step = {3, {}}},
    {.page = 14, .step = {13, {}}},
    {.page = 15, .step = {11, {.next = on, .finish = on, .picture = on, .finish_caption = kFinishEarly}}},
    {.page = 16, .step = {5, {.next = on, .finish = off, .picture = off}}},
    {.page = 17, .when = Custom, .step = {16, {.next = on, .finish = off, .finish_caption = kFinishEarly}}},
    {.page = 17, .when = Express,
     .step = {3, {.next = on, .finish = off, .next_shown = on, .finish_shown = off, .finish_caption = kFinishEarly}}},
    {.page = 18, .step = {19, {.next = on, .finish = off, .picture = on}}},
    {.page = 19, .when = FirmwareTransfer,
     .step = {20, {.finish = off, .picture = on, .finish_caption = kFinishEarly}, NextByFirmwareCheck}},
    {.page = 19, .when = BinaryFileChosen,
     .step = {1, {.next = on, .finish = off, .picture = on, .finish_caption = kFinishEarly}}},
    {.page = 19, .step = {16, {.next = on, .finish = off, .picture = on, .finish_caption = kFinishEarly}}},
    {.page = 20,
     .step = {1, {.back = on, .next = on, .default_button = DefaultButton::kNext, .finish_caption = kFinishEarly}}},
    {.page = 21, .step = {0, {.back = off}, BackToWelcome}},
    {.page = 22, .when = SerialTransferFailed, .step = {17, {.finish = on, .picture = on}, ClearErrorTag}},
    {.page = 22, .step = {1, {.next = on, .picture = on}, ClearErrorTag}},
    // The BOOTP pages are wide and hide the side picture; page 24 shows it again.
    {.page = 23, .before = LeaveBootpPage, .step = {24, {.back = on, .next = on, .picture = on}}},
    {.page = 24, .step = {0, {.back = off}, BackToWelcome}},
    {.page = 25, .before = LeaveBootpPage, .step = {24, {.back = on, .next = on, .picture = on}}},
    {.page = 26,
     .step = {23, {.back = on, .next = on, .finish = off, .finish_caption = kFinishEarly},
              [](ConfigForm& f) {
                f.state.RemoteExpressMode = true;
                NextByBootpChoice(f);  // off when the chosen card was answered meanwhile
              }}},
};

}  // namespace

void NextButton_Click(ConfigForm& f) {
  int page = f.state.CurrentPage;
  // A file chosen on an earlier visit must not steer this path (a .cfg would skip writing the
  // settings and send a stale file).
  if (page == 1) f.state.LoadResult = 1;
  if (page < 0 || page >= kPageCount || !RunTable(f, kNextRows, page)) f.app().MsgBox("Unknown frame number.");
}

void BackButton_Click(ConfigForm& f) {
  int page = f.state.CurrentPage;
  if (page >= 0 && page < kPageCount) RunTable(f, kBackRows, page);
}

void AttachNavigation(ConfigForm& f) {
  f.Get<CommandButton>("NextButton").On(forms::Event::kClick, [&f] { NextButton_Click(f); });
  f.Get<CommandButton>("BackButton").On(forms::Event::kClick, [&f] { BackButton_Click(f); });
}

}  // namespace tessary::wizard
