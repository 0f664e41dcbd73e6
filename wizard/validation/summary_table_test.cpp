// The summary table before its first rebuild.
#include "validation/summary_table.h"

#include <gtest/gtest.h>

namespace tessary::wizard {
namespace {

TEST(SummaryTable, EveryCellIsEmptyAtStart) {
  SummaryTable table;
  for (const SummaryColumn* column :
       {&table.SummarySection, &table.SummaryCaption, &table.SummaryValue, &table.SummarySelect}) {
    ASSERT_EQ(column->size(), 101u);
    for (size_t row = 0; row < column->size(); ++row) EXPECT_EQ((*column)[row], "") << row;
  }
  // A send mark read before the first rebuild is the empty text, neither "YES" nor "NO ".
  EXPECT_EQ(table.SummarySelect[27], "");
  EXPECT_EQ(table.SummaryCommunityCount, 0);
  EXPECT_EQ(table.SummaryRow, 0);
  EXPECT_EQ(table.SummaryAccessTypeCount, 0);
}

}  // namespace
}  // namespace tessary::wizard
