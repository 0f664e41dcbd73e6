/*
 * Handles the address-list page of ConfigForm: card addresses are typed into or removed from the
 * lstSendFtpIp list, and the list is loaded from or saved to a .csv file together with the shared
 * FTP port, user name and password. Loading reads the whole file through ReadWhole and
 * ParseAddressList and checks the port and login fields before anything on the page changes.
 * Saving checks the same fields before the save dialog opens and writes through
 * WriteFileAtomically. The handlers enable NextButton when an address is added or loaded and
 * disable it when the list empties. AttachAddressListHandlers connects the four buttons and the
 * address box's key presses to these functions.
 */
#include "network/address_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/config_paths.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "validation/field_controls.h"
#include "network/address_list_file.h"

namespace tessary::wizard {

namespace {

using forms::CommandButton;
using forms::ListBox;
using forms::TextBox;

// Common-dialog filter: the description shown to the person, a bar, then the file pattern.
constexpr const char* kCsvFilter = "IP Address Files (*.csv)|*.csv";
// ASCII carriage return, the code a key-press handler receives for Enter.
constexpr int kEnterKey = 13;

void Say(ConfigForm& f, const std::string& text) { f.app().MsgBox(text); }
void Warn(ConfigForm& f, const std::string& text) {
  f.app().MsgBox(text, forms::Buttons::kOk, forms::Icon::kExclamation);
}

ListBox& List(ConfigForm& f) { return f.Get<ListBox>("lstSendFtpIp"); }
// Next is possible only while at least one address is listed.
void NextByList(ConfigForm& f) { f.Get<CommandButton>("NextButton").SetEnabled(List(f).ListCount() > 0); }

// The login field check shared by loading and saving: empty, or holding what a login cannot carry.
bool LoginRefused(const std::string& text) { return IsEmptyText(text) == 1 || HasLoginBreak(text); }

// The message of the first of port, user name and password that is refused; "" when all pass.
std::string RefusedField(const std::string& port, const std::string& user, const std::string& password) {
  // The fields are checked in this order and only the first refused one is reported. For example,
  // a bad port together with an empty user name shows only the port message.
  if (!PortAccepted(port)) return "Invalid FTP Server Port!";
  if (LoginRefused(user)) return "Invalid input for User Name!";
  if (LoginRefused(password)) return "Invalid input for Password!";
  return "";
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // When errno is 0, the message for ENOENT is shown.
    error = std::strerror(errno ? errno : ENOENT);
    return false;
  }
  std::ostringstream text;
  char buffer[65536];
  // The file is read in 64 KiB blocks. The last partial block makes read() fail, but gcount() is
  // still above 0, so that block is written too.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.write(buffer, in.gcount());
    // Reading stops as soon as the text passes kMaxAddressListBytes, so at most one block beyond
    // the limit is ever held.
    if (static_cast<size_t>(text.tellp()) > kMaxAddressListBytes) {
      error = "The file is too large for a list of addresses";
      return false;
    }
  }
  // bad() separates a read error from the normal end of file, which also sets failbit.
  if (in.bad()) {
    error = std::strerror(errno ? errno : EIO);
    return false;
  }
  bytes = text.str();
  return true;
}

}  // namespace

void AddIp_Click(ConfigForm& f) {
  const std::string address = f.Get<TextBox>("sendIp").text();
  if (CheckIpAddress(address) != 0) {
    Say(f, "Invalid IP address!");
    return;
  }
  ListBox& list = List(f);
  // When the list is full, the add is dropped without a message.
  if (static_cast<size_t>(list.ListCount()) >= kMaxListedAddresses) return;
  list.AddItem(address);
  // The new entry is added unselected.
  list.SetSelected(list.ListCount() - 1, false);
  f.Get<CommandButton>("NextButton").SetEnabled(true);
}

void RemoveIp_Click(ConfigForm& f) {
  ListBox& list = List(f);
  // Walks from the end, so removing an item does not shift the indexes that are still to be
  // checked.
  for (int i = list.ListCount() - 1; i >= 0; --i)
    if (list.Selected(i)) list.RemoveItem(i);
  if (list.ListCount() == 0) f.Get<CommandButton>("NextButton").SetEnabled(false);
}

// The whole file is read and checked before anything on the page changes, so a damaged file leaves
// the list and the three fields as they were.
int OpenFtpInfo(ConfigForm& f, const std::string& Filename) {
  std::string bytes, error;
  if (!ReadWhole(Filename, bytes, error)) {
    Warn(f, error);
    return 1;
  }
  AddressListFile file;
  // A wrong header and a file of fewer than eight fields get the same message.
  switch (ParseAddressList(bytes, &file)) {
    case ListReadResult::kBadHeader:
    case ListReadResult::kShort:
      Say(f, "Invalid FTP Server IP address file.");
      return 1;
    case ListReadResult::kRead:
      break;
  }
  // A refused port or login rejects the whole file, before the list is cleared.
  if (std::string refused = RefusedField(file.port, file.user, file.password); !refused.empty()) {
    Say(f, refused);
    return 1;
  }
  ListBox& list = List(f);
  list.Clear();
  // An address counts as invalid when it fails CheckIpAddress or arrives after the list is full.
  size_t valid = 0, invalid = 0;
  auto add = [&](const std::string& address) {
    if (CheckIpAddress(address) == 0 && static_cast<size_t>(list.ListCount()) < kMaxListedAddresses) {
      list.AddItem(address);
      ++valid;
    } else {
      ++invalid;
    }
  };
  add(file.first_address);
  f.Get<TextBox>("sendPort", 1).SetText(file.port);
  f.Get<TextBox>("sendUsername", 1).SetText(file.user);
  f.Get<TextBox>("sendPassword", 1).SetText(file.password);
  for (const std::string& address : file.more_addresses) add(address);
  // A blank first address is not skipped and counts as invalid. Example: a blank first address and
  // three valid later ones report "3 of 4".
  if (invalid > 0) {
    Warn(f, "The number of valid IP addresses read in are: " + std::to_string(valid) + " of " +
                std::to_string(valid + invalid));
  }
  return 0;
}

void LoadIp_Click(ConfigForm& f) {
  auto& dialog = f.Get<forms::CommonDialog>("OpenConfig");
  dialog.dialog_title = "Open a List of Device IP Addresses";
  dialog.filter = kCsvFilter;
  dialog.file_name.clear();
  dialog.flags = forms::kFlagHideReadOnly;
  dialog.cancel_error = true;
  // Any nonzero result from the dialog leaves the page as it is.
  if (dialog.ShowOpen() != 0) return;
  OpenFtpInfo(f, dialog.file_name);
  // Runs even when the load was refused; in that case the old list, and Next with it, stays as it
  // was.
  NextByList(f);
}

void SaveIp_Click(ConfigForm& f) {
  const std::string port = f.Get<TextBox>("sendPort", 1).text();
  const std::string user = f.Get<TextBox>("sendUsername", 1).text();
  const std::string password = f.Get<TextBox>("sendPassword", 1).text();
  // The check runs before the dialog opens, so a file is never written with values that loading
  // would refuse.
  if (std::string refused = RefusedField(port, user, password); !refused.empty()) {
    Say(f, refused);
    return;
  }
  auto& dialog = f.Get<forms::CommonDialog>("SaveConfig");
  dialog.dialog_title = "Save a List of Device IP Addresses";
  dialog.filter = kCsvFilter;
  dialog.file_name.clear();
  dialog.flags = forms::kFlagOverwritePrompt | forms::kFlagHideReadOnly;
  dialog.cancel_error = true;
  if (dialog.ShowSave() != 0) return;
  std::vector<std::string> entries;
  ListBox& list = List(f);
  // Entries are saved in list order, and the first one goes on the record with the port and login.
  for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
  std::string error;
  if (!WriteFileAtomically(dialog.file_name, AddressListText(entries, port, user, password), error))
    Warn(f, error);
}

void AttachAddressListHandlers(ConfigForm& f) {
  f.Get<CommandButton>("AddIp").On(forms::Event::kClick, [&f] { AddIp_Click(f); });
  f.Get<CommandButton>("RemoveIp").On(forms::Event::kClick, [&f] { RemoveIp_Click(f); });
  f.Get<CommandButton>("LoadIp").On(forms::Event::kClick, [&f] { LoadIp_Click(f); });
  f.Get<CommandButton>("SaveIp").On(forms::Event::kClick, [&f] { SaveIp_Click(f); });
  // Enter in the address box adds the address instead of moving the wizard on.
  // The box keeps the field rule of every settings box: no control characters.
  f.Get<TextBox>("sendIp").OnKeyPress([&f](int& ascii) {
    // Each key press takes the default role from NextButton, so Enter reaches this handler instead
    // of moving the wizard on.
    f.Get<CommandButton>("NextButton").SetDefault(false);
    if (ascii == kEnterKey) {
      AddIp_Click(f);
    } else {
      FilterFieldKey(ascii);
    }
  });
}

}  // namespace tessary::wizard
