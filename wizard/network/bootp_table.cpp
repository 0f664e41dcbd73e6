/*
 * Keeps the cards heard over BOOTP in a fixed array filled from entry 0 upward, with count_
 * entries used so far. Handled marks an entry as answered (or never used), and Live is the test
 * that every other lookup builds on. CardListIndex mirrors each card's position in the card list,
 * and Answered shifts those positions to match a removed list item. The free functions parse a
 * list Tag into an entry number, rewrite dotted-quad texts as plain decimal and cut description
 * texts.
 */
#include "network/bootp_table.h"

#include <cmath>
#include <cstdlib>

namespace tessary::wizard {

void BootpTable::Reset() {
  entries_.fill(Requester{});
  count_ = 0;
  slot_ = 0;
  offered_ = -1;
}

bool BootpTable::IsOurCard(const std::string& mac) { return mac.compare(0, 8, kCardPrefix) == 0; }

int BootpTable::Find(const std::string& mac) const {
  std::string key = mac.substr(0, kMacTextLength);
  for (int e = count_ - 1; e >= 0; --e)
    if (entries_[e].CardMac.substr(0, kMacTextLength) == key) return e;
  return -1;
}

int BootpTable::Add(const std::string& mac, int packetIndex, int listPosition) {
  if (Full()) return -1;
  // count_ only grows, so an entry is never reused before Reset and entry numbers stay stable.
  int e = count_++;
  Requester& r = entries_[e];
  r.CardMac = mac.substr(0, kMacTextLength);
  r.PacketIndex = packetIndex;
  // Name, contact, location and the send flag are not set here; they keep what the entry held,
  // which is the default after Reset.
  r.CardIp = r.CardGateway = r.CardMask = "0.0.0.0";
  r.Handled = false;
  r.CardListIndex = listPosition;
  r.Offer = true;
  return e;
}

bool BootpTable::Live(int entry) const { return entry >= 0 && entry < count_ && !entries_[entry].Handled; }

void BootpTable::SetOffers(bool value) {
  for (int e = 0; e < count_; ++e)
    if (!entries_[e].Handled) entries_[e].Offer = value;
}

int BootpTable::NewestOffer() const {
  for (int e = count_ - 1; e >= 0; --e)
    if (entries_[e].Offer && !entries_[e].Handled) return e;
  return -1;
}

int BootpTable::AtListPosition(int position) const {
  if (position < 0) return -1;
  for (int e = 0; e < count_; ++e)
    if (!entries_[e].Handled && entries_[e].CardListIndex == position) return e;
  return -1;
}

void BootpTable::Answered(int entry) {
  // A second call for the same entry returns here, so the cards behind it move up only once.
  if (!Live(entry)) return;
  Requester& answered = entries_[entry];
  int position = answered.CardListIndex;
  answered.Handled = true;
  answered.Offer = false;
  answered.CardListIndex = kNotListed;
  // Only cards still listed behind it move up; answered ones stay off the list.
  for (int e = 0; e < count_; ++e) {
    Requester& r = entries_[e];
    // With cards at positions 0 to 3, answering the one at 1 moves the cards at 2 and 3 to 1 and
    // 2.
    if (!r.Handled && r.CardListIndex > position && r.CardListIndex != kNotListed) --r.CardListIndex;
  }
}

int EntryFromTag(const std::string& tag) {
  if (tag.empty() || tag.size() > 12) return -1;
  char* end = nullptr;
  double value = std::strtod(tag.c_str(), &end);
  if (end == tag.c_str() || *end != '\0' || !std::isfinite(value)) return -1;
  // "2.6" rounds to 3; the range check comes after rounding, so "100.4" still names entry 100.
  double rounded = std::nearbyint(value);
  if (rounded < 0 || rounded >= kRequesterCount) return -1;
  return static_cast<int>(rounded);
}

std::string DecimalAddress(const std::string& text) {
  std::string out;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return text;
      ++at;
      out += '.';
    }
    size_t start = at;
    unsigned value = 0;
    // At most three digits are read for each part; a fourth digit makes the check below return the
    // text unchanged.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3) {
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
      ++at;
    }
    if (at == start || value > 255 || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return text;
    out += std::to_string(value);
  }
  // Trailing characters such as a space leave the text as it stands.
  return at == text.size() ? out : text;
}

std::string CapDescription(const std::string& text) { return text.substr(0, kDescriptionMaxLength); }

}  // namespace tessary::wizard
