// State of the field checks: the comparison and error tables, the old values of the fields that
// keep theirs outside the records, and the count of refused zero addresses.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tessary::wizard {

inline constexpr int kTableEntries = 1001;

struct ValidationState {
  std::array<std::string, kTableEntries> CompareName, CompareSent, CompareCard;
  int32_t CompareCount = 0;
  std::array<std::string, kTableEntries> ErrorField, ErrorValue, ErrorDefault;
  int32_t ErrorCount = 0;
  int16_t ZeroAddressCount = 0;
  std::string OldAdminUsername, OldAdminPassword, OldAdminPhrase;
  std::string OldUserUsername, OldUserPassword, OldUserPhrase;
  std::string OldSendUsername, OldSendPassword, OldSendPort;
};

}  // namespace tessary::wizard
