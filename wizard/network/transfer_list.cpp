// The remote transfer to every card of the address list: the settings file, an opened .cfg, or the
// two firmware images with the cards' reboot between them; the response log's header and lines;
// Finish (Apply) on the transfer page; and the exclusion of per-card network settings for a list.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "network/address_list.h"
#include "network/address_list_file.h"
#include "network/firmware_images.h"
#include "network/transfer_ftp.h"
#include "network/transfer_list.h"
#include "network/transfer_logs.h"

namespace tessary::wizard {

namespace {

using forms::CommandButton;
using forms::ListBox;
using forms::TextBox;

constexpr const char* kSettingsFile = "qeltemp.cfg";
constexpr const char* kFirmwareTag = "firmware";
constexpr int kNormalRebootSeconds = 35;
constexpr int kListRebootSeconds = 40;
// Network field ids a list of cards must not share: System IP, mask, gateway, BOOTP, FTP access.
constexpr int kPerCardNetworkIds[] = {0, 1, 2, 3, 11};
constexpr int kPerCardNetworkItems[] = {0, 1, 2, 3, 8};

std::string Field(ConfigForm& f, const char* name) { return f.Get<TextBox>(name, 1).text(); }

// Cut after `width` characters or padded with blanks to it.
std::string Fixed(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string NowText(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = {};
  std::strftime(text, sizeof text, format, &local);
  return text;
}

void AppendLog(ConfigForm& f, const std::string& text) {
  auto& log = f.Get<TextBox>("txtResponse");
  log.SetText(log.text() + text);
}

void WriteResponseHeader(ConfigForm& f) {
  const std::string rule(66, '-');
  std::string header = f.Get<TextBox>("txtResponse").text().empty() ? "" : "\r\n\r\n";
  header += "FTP Port: " + Field(f, "sendPort") + "\r\n" + "User Name: " + Fixed(Field(f, "sendUsername"), 10) +
            "\t\t\t\tDate:  " + NowText("%x") + "\r\n" + "Password: " + Fixed(Field(f, "sendPassword"), 10) +
            "\t\t\t\tTime:  " + NowText("%X");
  header += "\r\n" + rule + "\r\nIP Address\t Response Information......\r\n" + rule;
  AppendLog(f, header);
}

// Sends one file to card `i` and logs the outcome; the status word.
std::string SendToCard(ConfigForm& f, int i, const std::string& file, const std::string& kind,
                       const std::string& shown_file) {
  const std::string address = f.Get<ListBox>("lstSendFtpIp").List(i);
  const std::string status =
      FtpTransferFile(f, address, Field(f, "sendPort"), file, Field(f, "sendUsername"), Field(f, "sendPassword"));
  std::string line;
  FtpResultText(address + "  \t", status, shown_file, kind, line);
  AppendLog(f, line);
  return status;
}

// The cards' reboot, shown on the transfer page: `seconds` from `start_ms` on the monotonic clock,
// so that a wait across midnight ends.
void RebootWait(ConfigForm& f, int seconds, int64_t start_ms) {
  ShowCheckingFile(f, true);
  auto& bar = f.Get<forms::ProgressBar>("RebootBar");
  auto& label = f.Get<forms::Label>("RebootLabel");
  const int64_t length_ms = int64_t{seconds} * 1000;
  for (int64_t now = f.app().NowMs(); now < start_ms + length_ms && f.loaded(); now = f.app().NowMs()) {
    const double value = std::clamp(double(now - start_ms) / double(length_ms) * 100.0, 0.0, 100.0);
    bar.SetValue(static_cast<int>(value));
    if (value > 25 && value < 70) {
      label.SetCaption("Writing to Flash...");
    } else if (value > 70) {
      label.SetCaption("Rebooting...");
    }
    f.Wait(1);
    f.app().DoEvents();
  }
  if (f.loaded()) ShowCheckingFile(f, false);
}

void FirmwareAtMaximumSpeed(ConfigForm& f, int cards, const std::string& plat, const std::string& appl) {
  const int64_t start = f.app().NowMs();
  WriteResponseHeader(f);
  int accepted = 0;
  for (int i = 0; i < cards; ++i)
    if (SendToCard(f, i, plat, kFirmwareTag, plat) == kFtpSuccess) ++accepted;
  if (accepted == 0) return;
  RebootWait(f, kListRebootSeconds, start);
  for (int i = 0; i < cards; ++i) SendToCard(f, i, appl, kFirmwareTag, appl);
}

void FirmwareAtNormalSpeed(ConfigForm& f, int cards, const std::string& plat, const std::string& appl) {
  WriteResponseHeader(f);
  for (int i = 0; i < cards; ++i) {
    if (SendToCard(f, i, plat, kFirmwareTag, plat) != kFtpSuccess) continue;
    RebootWait(f, kNormalRebootSeconds, f.app().NowMs());
    SendToCard(f, i, appl, kFirmwareTag, appl);
  }
}

bool FileExists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

// The settings file written afresh from the pages; false (with a message shown) when it could not
// be, so that no file of an earlier run is sent in its place.
bool WriteSettingsFile(ConfigForm& f) {
  std::remove(kSettingsFile);
  SetSubpacketEnables(f.records, f.Get<ListBox>("lstNetwork"), f.Get<ListBox>("lstSystem"),
                      f.Get<ListBox>("lstSnmp"), f.Get<ListBox>("lstDashwell"));
  if (f.Get<ListBox>("lstSendFtpIp").ListCount() >= 2) ExcludePerCardNetworkSettings(f.records.NetworkRecord.Enable);
  if (SetAllSettings(f) != 0) {
    f.app().MsgBox("The settings could not be prepared. Nothing was sent.", forms::Buttons::kOk,
                   forms::Icon::kExclamation);
    return false;
  }
  std::string name = kSettingsFile;
  saveBinaryFile(f, name);
  // A failed write has told the person why.
  return FileExists(kSettingsFile);
}

}  // namespace

void ExcludePerCardNetworkSettings(std::string& enable) {
  if (enable.find_first_not_of('E') == std::string::npos) return;  // an empty record stays empty
  for (int id : kPerCardNetworkIds)
    if (static_cast<size_t>(id) < enable.size()) enable[id] = 'O';
}

void TransferToCardList(ConfigForm& f) {
  for (const auto& [name, message] : {std::pair{"sendUsername", "Invalid input for User Name!"},
                                      std::pair{"sendPassword", "Invalid input for Password!"}}) {
    if (HasLoginBreak(Field(f, name))) {
      f.app().MsgBox(message);
      return;
    }
  }
  const std::string tag = f.PageFrame(19).tag();
  const int cards = f.Get<ListBox>("lstSendFtpIp").ListCount();
  const std::string plat = f.Get<TextBox>("txtPlatPath").text();
  const std::string appl = f.Get<TextBox>("txtApplPath").text();
  if (tag != kFirmwareTag) {
    WriteResponseHeader(f);
    for (int i = 0; i < cards; ++i) SendToCard(f, i, tag, "config", appl);
  } else {
    // The files may have changed since they were chosen.
    if (!FirmwareImagesStillValid(f)) return;
    if (f.Get<forms::OptionButton>("TransmitionType", 1).value()) {
      FirmwareAtMaximumSpeed(f, cards, plat, appl);
    } else if (f.Get<forms::OptionButton>("TransmitionType", 0).value()) {
      FirmwareAtNormalSpeed(f, cards, plat, appl);
    }
  }
  if (f.loaded()) f.app().MsgBox("File transfer complete.", forms::Buttons::kOk, forms::Icon::kInformation);
}

void FinishTransferPage(ConfigForm& f) {
  const char* const page_buttons[] = {"BackButton", "CloseButton", "HelpButton"};
  f.Get<CommandButton>("FinishButton").SetEnabled(false);
  for (const char* name : page_buttons) f.Get<CommandButton>(name).SetEnabled(false);
  f.SetMousePointer(forms::kPointerHourglass);
  struct Restore {
    ConfigForm& f;
    const char* const (&names)[3];
    ~Restore() {
      if (!f.loaded()) return;
      f.SetMousePointer(forms::kPointerDefault);
      for (const char* name : names) f.Get<CommandButton>(name).SetEnabled(true);
    }
  } restore{f, page_buttons};
  const std::string tag = f.PageFrame(19).tag();
  if (tag == kSettingsFile && !WriteSettingsFile(f)) return;
  TransferToCardList(f);
}

void SetMultipleIpNetworkEnables(ConfigForm& f) {
  auto& network = f.Get<ListBox>("lstNetwork");
  bool selected = false;
  for (int item : kPerCardNetworkItems) selected = selected || network.Selected(item);
  if (f.Get<ListBox>("lstSendFtpIp").ListCount() < 2 || !selected) return;
  SetSubpacketEnables(f.records, network, f.Get<ListBox>("lstSystem"), f.Get<ListBox>("lstSnmp"),
                      f.Get<ListBox>("lstDashwell"));
  std::string enable = f.records.NetworkRecord.Enable;
  std::string name = "Network";
  AllocateStructureMemory(f.records, name);
  ExcludePerCardNetworkSettings(enable);
  f.records.NetworkRecord.Enable = enable;
  f.app().MsgBox("The TCP/IP settings and the FTP server access will NOT be transfered to these IP addresses.",
                 forms::Buttons::kOk, forms::Icon::kNone, "Notice!");
}

void AttachRemoteHandlers(ConfigForm& f) {
  AttachAddressListHandlers(f);
  AttachFirmwareHandlers(f);
  AttachLogButtons(f);
}

}  // namespace tessary::wizard
