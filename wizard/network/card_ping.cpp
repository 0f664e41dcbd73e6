/*
 * Runs a ping through qPing inside Waiting and sorts its result into answered, silent or not made.
 * InUseRefusal turns that reply into either "" or the sentence the wizard shows before an address
 * is given to a card. NotMadeWhy adds the system's socket error text when qPing reports that no
 * socket was available.
 */
#include "network/card_ping.h"

#include "app/binding.h"
#include "tessary/ping.h"

namespace tessary::wizard {

namespace {

constexpr int kReasonSize = 256;

std::string NotMadeWhy(int result) {
  if (result == kPingBadAddress) return "it is not an IPv4 address";
  // Any result other than a bad address or a missing socket is reported with its number; a result
  // of 7, for example, reads "the ping failed (7)".
  if (result != kPingNoSocket) return "the ping failed (" + std::to_string(result) + ")";
  char reason[kReasonSize] = {};
  // A zero return from qPingSocketError gives the sentence without a parenthesised reason.
  if (qPingSocketError(reason, kReasonSize) == 0) return "Tessary may not ping on this computer";
  return std::string("Tessary may not ping on this computer (") + reason + ")";
}

}  // namespace

PingOutcome PingAddress(const std::string& address, int count) {
  // The reason is kept for the thread that pinged: it is read in the same call.
  return Waiting([&address, count]() -> PingOutcome {
    const int result = qPing(address.c_str(), count);
    if (result == kPingAnswered) return {PingReply::kAnswered, ""};
    if (result == kPingNoAnswer) return {PingReply::kSilent, ""};
    return {PingReply::kNotMade, NotMadeWhy(result)};
  });
}

std::string InUseRefusal(const std::string& shown, const std::string& address) {
  const PingOutcome ping = PingAddress(address, 1);
  // Only silence clears the address. A ping that could not be made is refused like an answer, not
  // taken as a free address.
  if (ping.reply == PingReply::kSilent) return "";
  if (ping.reply == PingReply::kAnswered)
    return "The IP address entered (" + shown + ") is in use, please re-enter a new IP address.";
  return "The IP address entered (" + shown + ") could not be checked for use, so it was not given to the card: " +
         ping.why + ". See Help, \"Privileges this path needs\".";
}

}  // namespace tessary::wizard
