// Restart reduction table: parsing, ordering and the threshold lookup.
#include <gtest/gtest.h>

#include "levels/LevelFailSupporter.h"

namespace tt {
namespace {

// A row applies when more than twice its threshold is left, and the first such row wins: 41 > 2 x
// 20 gives 4, while 40 falls to the 15 row and gives 2.
TEST(LevelFailSupporter, DefaultTableThresholds) {
  LevelFailSupporter::Init("20,4|15,2|10,1");
  const std::pair<int, int> cases[] = {{45, 4}, {41, 4}, {40, 2}, {31, 2}, {30, 1}, {21, 1}, {20, 0}, {0, 0}};
  for (auto [left, fewer] : cases) EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(left), fewer) << left;
}

TEST(LevelFailSupporter, SortsLargestThresholdFirstKeepingTextOrderOnTies) {
  LevelFailSupporter::Init("5,1|30,3|5,9");
  const auto& rows = LevelFailSupporter::SupportLevelFailDatas();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].ToString(), "[30,3]");
  EXPECT_EQ(rows[1].ToString(), "[5,1]");
  EXPECT_EQ(rows[2].ToString(), "[5,9]");
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(61), 3);
  // Both 5 rows fit, as 11 > 10, so the earlier one in the text answers; an unstable sort could
  // give 9.
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(11), 1);
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(10), 0);
}

TEST(LevelFailSupporter, InitReplacesAndSkipsUnreadableRows) {
  LevelFailSupporter::Init("20,4");
  // Only 3,2 survives, and 7 > 2 x 3 gives 2.
  LevelFailSupporter::Init("x,1|3,2|99999999999,1|");
  ASSERT_EQ(LevelFailSupporter::SupportLevelFailDatas().size(), 1u);
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(7), 2);
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(INT32_MAX), 2);  // no overflow in 2 x remain
}

}  // namespace
}  // namespace tt
