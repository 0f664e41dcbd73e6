// Asking whether something answers at an address before the wizard gives that address to a card or
// uploads to it. A ping that could not be made at all (the system allows this program no ICMP
// socket) is told apart from one that went unanswered, and never counts as "nobody there".
#pragma once

#include <string>

namespace tessary::wizard {

enum class PingReply { kAnswered, kSilent, kNotMade };

struct PingOutcome {
  PingReply reply = PingReply::kSilent;
  std::string why;  // kNotMade: why no ping could be made, as the end of a sentence
};

// qPing of `address` with `count` requests.
PingOutcome PingAddress(const std::string& address, int count);

// The in-use check of an address about to be given to a card: pings `address` once and returns ""
// only when nothing answered. Otherwise it returns the message that tells the person why the address
// is not given: it is in use, or it could not be checked and why. `shown` is the address as typed.
std::string InUseRefusal(const std::string& shown, const std::string& address);

}  // namespace tessary::wizard
