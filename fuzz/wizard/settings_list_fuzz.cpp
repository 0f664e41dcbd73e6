// Arbitrary bytes read as a settings list: the reader writes rows 0 to 82 of the table only, and
// only when it accepts the whole list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/settings_list.h"

namespace {

tessary::wizard::SummaryTable Sentinel() {
  tessary::wizard::SummaryTable t;
  for (size_t row = 0; row < tessary::wizard::kSummaryRows; ++row) {
    t.SummarySection[row] = "s";
    t.SummaryCaption[row] = "c";
    t.SummaryValue[row] = "v";
    t.SummarySelect[row] = "m";
  }
  return t;
}

// Send marks come back in the table's case only for the three known marks, so a round trip
// compares them apart.
bool SameRows(const tessary::wizard::SummaryTable& a, const tessary::wizard::SummaryTable& b, size_t from,
              bool with_marks = true) {
  for (size_t row = from; row < tessary::wizard::kSummaryRows; ++row) {
    if (a.SummarySection[row] != b.SummarySection[row] || a.SummaryCaption[row] != b.SummaryCaption[row] ||
        a.SummaryValue[row] != b.SummaryValue[row] || (with_marks && a.SummarySelect[row] != b.SummarySelect[row])) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::wizard;
  static const SummaryTable before = Sentinel();
  SummaryTable table = before;
  SettingsListResult result =
      ReadSettingsList(std::string_view(reinterpret_cast<const char*>(data), size), table);
  const size_t untouched_from = result == SettingsListResult::kRead ? kSettingsListRows : 0;
  if (!SameRows(table, before, untouched_from)) std::abort();
  // What was read is written back as a list that reads to the same table.
  if (result == SettingsListResult::kRead) {
    SummaryTable again = before;
    if (ReadSettingsList(SettingsListText(table), again) != SettingsListResult::kRead) std::abort();
    if (!SameRows(again, table, 0, false)) std::abort();
  }
  return 0;
}
