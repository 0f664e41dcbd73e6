// The requester table: the unconfigured cards heard over BOOTP, what the person chose for each and
// where each stands in page 23's card list. Pure bookkeeping: nothing here calls the server library
// or touches a control, so every rule of the table is tested on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tessary::wizard {

inline constexpr int kRequesterCount = 101;  // entries 0 to 100
inline constexpr int kNotListed = 101;       // CardListIndex of a card that left the list
inline constexpr char kCardPrefix[] = "02-5A-3C";
inline constexpr size_t kMacTextLength = 17;
// Description texts travel in 256-byte record buffers; longer texts are cut here.
inline constexpr size_t kDescriptionMaxLength = 254;

struct Requester {
  std::string CardMac;
  std::string CardIp = "0.0.0.0";
  std::string CardMask = "0.0.0.0";
  std::string CardGateway = "0.0.0.0";
  std::string CardName = "Unknown";
  std::string CardContact = "Unknown";
  std::string CardLocation = "Unknown";
  int PacketIndex = 0;
  int CardListIndex = 0;
  bool Handled = true;  // answered, or an empty entry
  bool Offer = false;
  bool SendDescriptionFlag = false;
};

class BootpTable {
 public:
  void Reset();
  int CardCount() const { return count_; }
  Requester& operator[](int entry) { return entries_.at(static_cast<size_t>(entry)); }
  const Requester& operator[](int entry) const { return entries_.at(static_cast<size_t>(entry)); }
  // The slot variable that the server library fills.
  uint8_t& slot() { return slot_; }
  // The card offered last in the answer dialog (-1: none). Kept apart from the card list's choice,
  // so that an offer never moves the card a person chose on the BOOTP pages.
  int& offered() { return offered_; }

  // True when the text is one of the maker's cards.
  static bool IsOurCard(const std::string& mac);
  // The entry holding this card (first 17 characters compared), or -1.
  int Find(const std::string& mac) const;
  bool Full() const { return count_ >= kRequesterCount; }
  // Keeps a new card in the next entry at list position `listPosition`; -1 when the table is full.
  int Add(const std::string& mac, int packetIndex, int listPosition);
  // A found card that is not answered yet.
  bool Live(int entry) const;
  // Offer of every unanswered card := value.
  void SetOffers(bool value);
  // The newest card that may be offered, or -1.
  int NewestOffer() const;
  // The live card at this list position, or -1.
  int AtListPosition(int position) const;
  // Marks the card answered and moves the cards listed behind it up by one.
  void Answered(int entry);

 private:
  std::array<Requester, kRequesterCount> entries_{};
  int count_ = 0;
  uint8_t slot_ = 0;
  int offered_ = -1;
};

// The entry number a list's Tag names (decimal text, rounded), or -1 when it names none.
int EntryFromTag(const std::string& tag);
// A valid dotted-quad text written as plain decimal ("010.0.0.5" gives "10.0.0.5"); any other text
// is returned as it stands.
std::string DecimalAddress(const std::string& text);
// Cuts a description text to what a record buffer holds.
std::string CapDescription(const std::string& text);

}  // namespace tessary::wizard
