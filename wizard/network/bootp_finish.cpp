// Finish on page 26: answers the chosen card, gives it its description over FTP when asked, and
// returns to the card list.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <vector>

#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "network/bootp_server.h"
#include "records/records.h"

namespace tessary::wizard {

namespace {

using forms::CheckBox;
using forms::CommandButton;
using forms::ComboBox;
using forms::ListBox;

constexpr const char* kSelectionLists[] = {"lstNetwork", "lstSystem", "lstSnmp", "lstDashwell"};
constexpr char kNoCardChosen[] =
    "No Management Card was configured: the card you chose is no longer waiting for its settings "
    "(it has been configured or has left the list).\r\n\r\n"
    "Click < Back, select an unconfigured Card from the list first and check its TCP/IP settings.";

// Close and Help stay off while Finish runs: its waits keep events flowing.
class ShellButtonsOff {
 public:
  explicit ShellButtonsOff(ConfigForm& f) : f_(f) {
    for (const char* name : {"CloseButton", "HelpButton"}) {
      auto& button = f.Get<CommandButton>(name);
      if (button.enabled()) {
        button.SetEnabled(false);
        switched_.push_back(name);
      }
    }
  }
  ~ShellButtonsOff() {
    if (!f_.loaded()) return;
    for (const char* name : switched_) f_.Get<CommandButton>(name).SetEnabled(true);
  }

 private:
  ConfigForm& f_;
  std::vector<const char*> switched_;
};

bool FileWritten(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// Writes the description-only configuration file: every selection of page 15 off, the SNMP
// identification of the card set. The person's selections, the saved state and the records held
// by Merrion are put back afterwards, so a later save or transfer sees the pages as they were.
bool WriteDescriptionFile(ConfigForm& f, int entry, std::string path) {
  std::vector<std::vector<bool>> selections;
  for (const char* name : kSelectionLists) {
    auto& list = f.Get<ListBox>(name);
    std::vector<bool> chosen;
    for (int i = 0; i < list.ListCount(); ++i) chosen.push_back(list.Selected(i));
    selections.push_back(std::move(chosen));
  }
  bool saved = f.state.SettingsSaved;
  auto subpackets = [&f] {
    SetSubpacketEnables(f.records, f.Get<ListBox>("lstNetwork"), f.Get<ListBox>("lstSystem"),
                        f.Get<ListBox>("lstSnmp"), f.Get<ListBox>("lstDashwell"));
  };

  f.Get<CommandButton>("SelectAll", 2).Raise(forms::Event::kClick);
  subpackets();
  SetAllSettings(f);
  const Requester& card = Requesters()[entry];
  SnmpMisc misc;
  misc.Instance = 0;
  misc.Enable = "XXXE";
  misc.Name = card.CardName;
  misc.Contact = card.CardContact;
  misc.Location = card.CardLocation;
  bool written = false;
  if (CallWithRecord(misc, MERRION(ZNIKSetSnmpMisc)) == 0) {
    std::remove(path.c_str());
    saveBinaryFile(f, path);
    written = FileWritten(path);
  }

  for (size_t l = 0; l < selections.size(); ++l) {
    auto& list = f.Get<ListBox>(kSelectionLists[l]);
    for (int i = 0; i < list.ListCount() && i < static_cast<int>(selections[l].size()); ++i)
      list.SetSelected(i, selections[l][i]);
  }
  subpackets();
  SetAllSettings(f);
  f.state.SettingsSaved = saved;
  return written;
}

}  // namespace

void FinishBootpPage(ConfigForm& f) {
  auto& timer = f.Get<forms::Timer>("UpdateTimer");
  auto& finish = f.Get<CommandButton>("FinishButton");
  timer.SetEnabled(false);
  ShellButtonsOff shell(f);
  int row = TaggedBootpEntry(f);
  if (row < 0) {
    // The card chosen on page 23 was answered or left the list meanwhile: what the pages hold was
    // typed for it, so no other card is answered with it.
    finish.SetEnabled(false);
    f.app().MsgBox(kNoCardChosen, forms::Buttons::kOk, forms::Icon::kExclamation);
    if (!f.loaded()) return;
    timer.SetEnabled(f.state.NetworkAvailable);
    return;
  }
  // The card is answered with what page 23 shows and checked on Next, whatever the answer dialog
  // wrote into its entry meanwhile.
  CopyBootpAddresses(f, row);
  Description_Change(f, 0);
  std::string log;
  if (SendBootpReplyToCard(f, row, log) != 0) {
    // The page stays for another try; the search goes on meanwhile.
    timer.SetEnabled(f.state.NetworkAvailable);
    return;
  }
  auto& back = f.Get<CommandButton>("BackButton");
  back.SetEnabled(false);
  finish.SetEnabled(false);
  f.Wait(0.5);
  if (!f.loaded()) return;

  const std::string address = DecimalAddress(Requesters()[row].CardIp);
  bool describe = f.Get<CheckBox>("SendDescription").value() == CheckBox::kChecked;
  if (describe) {
    std::string path = f.state.StartDirectory + "/tmpbtp.cfg";
    std::string failure;
    if (!WriteDescriptionFile(f, row, path)) {
      failure = "The description file tmpbtp.cfg could not be written.";
    } else if (FtpPutFile(f, address, path) != 0) {
      failure = "The description could not be sent to the Management Card at " + address + ".";
    }
    std::remove(path.c_str());
    if (!f.loaded()) return;
    if (!failure.empty()) {
      log = ReplyLog(row, false, failure);
      f.app().MsgBox(failure, forms::Buttons::kOk, forms::Icon::kExclamation);
    }
  }
  if (f.Get<CheckBox>("chkStartBrowser", 1).value() == CheckBox::kChecked) {
    if (describe) {
      f.SetMousePointer(forms::kPointerHourglass);
      f.app().MsgBox("Please wait while the Card reboots.", forms::Buttons::kOk, forms::Icon::kInformation);
      f.Wait(5);
      if (!f.loaded()) return;
      f.SetMousePointer(forms::kPointerDefault);
    }
    WebStartup(f, address);
  }
  auto& bootpLog = f.Get<forms::TextBox>("BootpLog");
  bootpLog.SetText(bootpLog.text() + log);
  finish.SetEnabled(false);
  auto& list = f.Get<ComboBox>("BootpMacAddr");
  ShowFoundCount(f, list.ListCount());
  back.SetEnabled(true);
  f.Get<CommandButton>("NextButton").SetEnabled(false);
  f.state.CurrentPage = 23;
  f.ShowPage(23);
  timer.SetEnabled(f.state.NetworkAvailable);
  // The answered card's choice is cleared; the cards left wait until the person chooses one.
  if (list.ListCount() == 0) EnableBootpList(f, false);
  list.SetTag("");
  list.SetText("");
  f.state.RemoteExpressMode = true;
}

}  // namespace tessary::wizard
