// The requester table's procedures and every call into Tarnwell after start-up.
#include "network/bootp_server.h"

#include <array>
#include <chrono>
#include <cstring>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

constexpr auto kPollWindow = std::chrono::milliseconds(100);
constexpr char kCrLf[] = "\r\n";

// A text the library wrote into a buffer, read no further than the buffer.
template <size_t N>
std::string BufferText(const std::array<char, N>& buffer) {
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

BootpTable& Requesters() {
  static BootpTable table;
  return table;
}

void InitBootpTable(ConfigForm&) {
  Requesters().Reset();
  TARNWELL(StartUp)();
}

void SetOfferFlags(ConfigForm&, bool value) { Requesters().SetOffers(value); }

int PollBootpRequests(ConfigForm& f, int& newEntry) {
  BootpTable& table = Requesters();
  auto& list = f.Get<forms::ComboBox>("BootpMacAddr");
  // The monotonic clock: a window that starts just before midnight still ends.
  auto end = std::chrono::steady_clock::now() + kPollWindow;
  int result = 0;
  do {
    std::array<char, TARNWELL_MESSAGE_SIZE + 1> message{};
    std::array<char, TARNWELL_HWADDR_TEXT_SIZE + 1> mac{};
    int32_t polled = TARNWELL(Poll)(message.data(), mac.data());
    if (polled == 1) {
      // The timer waits while the message is up, so that a failing socket shows one box at a time.
      auto& timer = f.Get<forms::Timer>("UpdateTimer");
      bool was_running = timer.enabled();
      timer.SetEnabled(false);
      f.app().MsgBox(BufferText(message));
      if (f.loaded()) timer.SetEnabled(was_running);
      return 1;
    }
    if (polled != 0) {
      result = 1;
      continue;
    }
    std::string text = BufferText(mac);
    if (!BootpTable::IsOurCard(text) || table.Find(text) >= 0 || table.Full()) {
      // Another maker's device, a card known already, or no room: its request is not kept.
      result = 1;
      continue;
    }
    uint8_t slot = 0;
    TARNWELL(SavePacketBuff)(&slot);
    table.slot() = slot;
    int entry = table.Add(text, slot, list.ListCount());
    // Added at the end, so the card a person chose keeps its position and stays chosen.
    list.AddItem("Card " + std::to_string(entry + 1) + ": " + table[entry].CardMac);
    ShowFirstBootpCard(f, entry);
    newEntry = entry;
    result = 0;
  } while (std::chrono::steady_clock::now() < end);
  return result;
}

int OfferNextCard(ConfigForm&) {
  BootpTable& table = Requesters();
  int entry = table.NewestOffer();
  if (entry < 0) return 1;
  table.offered() = entry;
  return 0;
}

int OfferedBootpEntry() {
  BootpTable& table = Requesters();
  return table.Live(table.offered()) ? table.offered() : -1;
}

int TaggedBootpEntry(ConfigForm& f) {
  int entry = EntryFromTag(f.Get<forms::ComboBox>("BootpMacAddr").tag());
  return Requesters().Live(entry) ? entry : -1;
}

bool UsableBootpAddress(const std::string& text) { return CheckIpAddress(text) == 0 && !Check_AddressZero(text); }

std::string ReplyLog(int entry, bool withDescription, const std::string& note) {
  const Requester& r = Requesters()[entry];
  std::string log = "Successfully sent to Card " + std::to_string(entry + 1) + ": " + kCrLf;
  log += "MAC Address: " + r.CardMac + kCrLf;
  log += "System IP:  " + DecimalAddress(r.CardIp) + kCrLf;
  log += "Subnet Mask:  " + DecimalAddress(r.CardMask) + kCrLf;
  log += "Default Gateway:  " + DecimalAddress(r.CardGateway) + kCrLf;
  if (withDescription) {
    log += "Name: " + r.CardName + kCrLf;
    log += "Contact: " + r.CardContact + kCrLf;
    log += "Location: " + r.CardLocation + kCrLf;
  }
  if (!note.empty()) log += note + kCrLf;
  return log + std::string(42, '-') + kCrLf;
}

int SendBootpReplyToCard(ConfigForm& f, int row, std::string& log) {
  BootpTable& table = Requesters();
  if (!table.Live(row)) {
    f.app().MsgBox("No unconfigured Management Card is selected.");
    return 1;
  }
  Requester& card = table[row];
  // Only addresses that pass the page's checks reach a card: never an answer of 0.0.0.0.
  struct Address {
    const char* label;
    const std::string& text;
  };
  for (const Address& a : {Address{"System IP address", card.CardIp}, Address{"Subnet Mask", card.CardMask},
                           Address{"Default Gateway", card.CardGateway}}) {
    if (UsableBootpAddress(a.text)) continue;
    f.app().MsgBox("Card " + std::to_string(row + 1) + " was not answered: its " + a.label + " (" + a.text +
                   ") is not a valid address.");
    return 1;
  }
  // Addresses go out as plain decimal: "010.0.0.5" is 10.0.0.5 to the card, the ping and the log.
  std::string ip = DecimalAddress(card.CardIp);
  std::string gateway = DecimalAddress(card.CardGateway);
  std::string mask = DecimalAddress(card.CardMask);
  std::array<char, TARNWELL_MESSAGE_SIZE + 1> message{};
  if (TARNWELL(SendBootpReply)(message.data(), ip.c_str(), gateway.c_str(), mask.c_str(), card.PacketIndex) != 0) {
    f.app().MsgBox(BufferText(message));
    return 1;
  }
  log = ReplyLog(row, f.Get<forms::CheckBox>("SendDescription").value() == forms::CheckBox::kChecked);
  // The card leaves page 23's list at its current position; the cards behind it move up.
  auto& list = f.Get<forms::ComboBox>("BootpMacAddr");
  int position = card.CardListIndex;
  table.Answered(row);
  if (position >= 0 && position < list.ListCount()) list.RemoveItem(position);
  KeepBootpChoice(f);
  return 0;
}

void ShowFoundCount(ConfigForm& f, int n) {
  f.Get<forms::Label>("Label", 57).SetCaption("Found " + std::to_string(n) +
                                              (n == 1 ? " unconfigured Management Card..."
                                                      : " unconfigured Management Cards..."));
}

}  // namespace tessary::wizard
