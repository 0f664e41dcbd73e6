// The summary table: the wizard's one flat list of the configuration on its pages. Row r (1 to 82)
// describes row r - 1 of the field table; row 0 is the heading; rows 83 to 100 are spare. The
// summary page's rebuild fills it; the .ini and .csv writers and the field check read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tessary::wizard {

inline constexpr size_t kSummaryRows = 101;
using SummaryColumn = std::array<std::string, kSummaryRows>;

struct SummaryTable {
  SummaryColumn SummarySection;  // section name on the first row of each section
  SummaryColumn SummaryCaption;  // the field's caption
  SummaryColumn SummaryValue;    // the field's value as text
  SummaryColumn SummarySelect;   // send mark: "YES" or "NO "
  // Counters of the access-control rows; the rebuild sets them to 0 and advances them by 2.
  int16_t SummaryCommunityCount = 0;
  int16_t SummaryRow = 0;
  int16_t SummaryAccessTypeCount = 0;
};

}  // namespace tessary::wizard
