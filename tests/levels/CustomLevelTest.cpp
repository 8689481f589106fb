// Level-table rule language: condition keys, list reading, resolution and rejection.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "levels/CustomLevel.h"
#include "levels/CustomLevelCondition_Creator.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

struct KeyCase {
  const char* key;
  int level;
  bool applies;
  int64_t index;  // checked only when it applies
};

// Each key form numbers its own matches. odd gives 3 for level 7, hard gives 30 / 10 - 1 = 2, %3
// gives 9 / 3 - 1 = 2, from5 gives 9 - 5 = 4 and to30 gives 30 - 1 = 29, while level returns the
// number itself. A plain number may carry spaces and a plus sign. from and to ignore case, but Odd
// does not match.
TEST(CustomLevelCondition, KeysSelectLevelsAndIndexThem) {
  const KeyCase cases[] = {
      {"odd", 7, true, 3},      {"odd", 8, false, 0},     {"Odd", 7, false, 0},   {"even", 8, true, 3},
      {"even", 2, true, 0},     {"hard", 10, true, 0},    {"hard", 30, true, 2},  {"hard", 15, false, 0},
      {"12", 12, true, 0},      {" +12 ", 12, true, 0},   {"12", 13, false, 0},   {"%3", 3, true, 0},
      {"%3", 9, true, 2},       {"%3", 10, false, 0},     {"%0", 10, false, 0},   {"%", 10, false, 0},
      {"from5", 5, true, 0},    {"From5", 9, true, 4},    {"FROM5", 4, false, 0}, {"x from5", 9, false, 0},
      {"to30", 30, true, 29},   {"To30", 31, false, 0},   {"TO30", 1, true, 0},   {"level", 7, true, 7},
      {"bogus", 7, false, 0},   {"99999999999", 7, false, 0},
  };
  for (const auto& c : cases) {
    // CreateFrom must return a condition even for a key it cannot read, because the result is used
    // with no null check; bogus, % and %0 simply do not apply.
    auto cond = CustomLevelCondition_Creator::CreateFrom(c.key);
    EXPECT_EQ(cond->IsCorrectCondition(c.level), c.applies) << c.key << " @" << c.level;
    if (c.applies) {
      EXPECT_EQ(cond->GetIndexByLevel(c.level), c.index) << c.key << " @" << c.level;
    }
  }
}

TEST(CustomLevelCondition, ExtremeValuesDoNotOverflow) {
  // INT_MIN % -1 traps in 32-bit arithmetic; from-1 at INT_MAX would overflow.
  EXPECT_TRUE(CustomLevelCondition_Creator::CreateFrom("%-1")->IsCorrectCondition(INT_MIN));
  // The start is -5, so the index is 2147483647 + 5 = 2147483652, which needs 64 bits; the
  // expected side is widened before its addition for the same reason.
  EXPECT_EQ(CustomLevelCondition_Creator::CreateFrom("from-5")->GetIndexByLevel(INT_MAX), int64_t{INT_MAX} + 5);
  EXPECT_FALSE(CustomLevelCondition_Creator::ParseInt32("+-5").has_value());
  // One past INT_MAX comes back empty instead of wrapping to a negative number.
  EXPECT_FALSE(CustomLevelCondition_Creator::ParseInt32("2147483648").has_value());
}

// The worked example: root counts cycle by level number; "hard" comes before from50.
constexpr const char* kExample = R"({"level":{"count":[30,30,36,39,42],"time":[300],
  "hard":{"count":[60,66],"time":[400,420]},"from50":{"count":[90],"time":[600]}}})";

// Children are tried in the order written, so level 50 takes hard, not from50: index 50 / 10 - 1 =
// 4, and 4 mod 2 = 0 gives 60. Sorting the keys would put from50 first and break that. Level 7
// matches no child and uses the root, where 7 mod 5 = 2 gives 36.
TEST(CustomLevel, ResolvesTheWorkedExample) {
  auto table = CustomLevel::FromText(kExample);
  ASSERT_TRUE(table);
  struct {
    int level, count, time;
  } expect[] = {{2, 36, 300}, {7, 36, 300}, {10, 60, 400}, {20, 66, 420}, {30, 60, 400}, {50, 60, 400}, {51, 90, 600}};
  for (const auto& e : expect) {
    const CustomLevel& rule = table->GetCustomLevel(e.level);
    EXPECT_EQ(rule.GetObjectCountByLevel(e.level), e.count) << e.level;
    EXPECT_EQ(rule.GetTimeByLevel(e.level), e.time) << e.level;
  }
}

// Strings split at commas, bars and semicolons, and nested arrays are flattened in order. Halves
// round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
TEST(CustomLevel, ReadsListsFromArraysStringsAndNumbers) {
  struct {
    const char* count;
    std::vector<int> expect;
  } cases[] = {
      {"[48, 51]", {48, 51}},      {"\"48, 51\"", {48, 51}},     {"\"48|51 ; 54\"", {48, 51, 54}},
      {"48", {48}},                {"[[1,2],[3]]", {1, 2, 3}},   {"[2.5, 3.5, 4.4, -1.6]", {2, 4, 4, -2}},
      {"[]", {}},                  {"\"\"", {}},
  };
  for (const auto& c : cases) {
    auto table = CustomLevel::FromText(std::string(R"({"level":{"count":)") + c.count + "}}");
    ASSERT_TRUE(table) << c.count;
    EXPECT_EQ(table->ObjectCounts, c.expect) << c.count;
  }
}

TEST(CustomLevel, OneEntryListAnswersEveryLevelAndEmptyListAnswersMinusOne) {
  auto table = CustomLevel::FromText(R"({"level":{"count":[42]}})");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetCustomLevel(99).GetObjectCountByLevel(99), 42);
  EXPECT_EQ(table->GetCustomLevel(99).GetTimeByLevel(99), -1);  // root keeps empty lists
}

// odd has no time at all and even has an empty one, and both count as empty. from1 is complete but
// is lost with its parent, while the table itself still loads.
TEST(CustomLevel, DropsChildWithAnEmptyListAndItsChildren) {
  test::LogCapture log;
  auto table = CustomLevel::FromText(
      R"({"level":{"count":[1],"time":[1],"odd":{"count":[5],"from1":{"count":[7],"time":[7]}},"even":{"count":[9],"time":[]}}})");
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->subCustomLevels.empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "CustomLevel odd rejected because ArrayTimes is empty"), 1u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "CustomLevel even rejected because ArrayTimes is empty"), 1u);
}

TEST(CustomLevel, FirstMatchingChildWinsAndNestedLevelIndexesByNumber) {
  auto table = CustomLevel::FromText(R"({"level":{"from10":{"count":[1],"time":[1],
      "to19":{"count":[10,11,12],"time":[5]}},"15":{"count":[99],"time":[99]},
      "odd":{"count":[1],"time":[1],"level":{"count":[0,1,2,3,4],"time":[1]}}}})");
  ASSERT_TRUE(table);
  // Level 15 is caught by from10/to19 before the more specific "15": to19 indexes n - 1.
  EXPECT_EQ(table->GetCustomLevel(15).GetObjectCountByLevel(15), 12);  // index 14 mod 3
  // Level 20 fails to19, so the search stops at the parent that did match.
  EXPECT_EQ(table->GetCustomLevel(20).GetObjectCountByLevel(20), 1);   // from10 itself
  EXPECT_EQ(table->GetCustomLevel(7).GetObjectCountByLevel(7), 2);     // odd -> level: index 7 mod 5
}

// One unreadable entry refuses the whole table, unlike an empty list, which costs only its own
// child. A space is no separator, so "48 51" is refused, and 1e300 does not fit an int.
TEST(CustomLevel, RejectsBadTablesWhole) {
  const char* bad[] = {
      "",
      "not json",
      "[1,2]",
      R"({"other":{"count":[1]}})",
      R"({"level":{"count":[48, "x"]}})",
      R"({"level":{"count":[1],"time":[1],"odd":{"count":"48 51","time":[1]}}})",
      R"({"level":{"count":[1e300]}})",
      R"({"level":{"count":[true]}})",
      R"({"level":{"count":[null]}})",
      R"({"level":{"count":[1],"odd":5}})",
      R"({"level":[30,36]})",
  };
  for (const char* text : bad) {
    std::string why;
    EXPECT_FALSE(CustomLevel::FromText(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(CustomLevel, RejectsNestingBeyondTheLimitWithoutCrashing) {
  std::string deep = R"({"level":)";
  for (int i = 0; i < 5000; ++i) deep += R"({"odd":)";
  // The innermost rule is complete and the braces balance, so depth is the only ground for
  // refusal: the empty lists further out would merely drop children.
  deep += R"({"count":[1],"time":[1]})";
  for (int i = 0; i < 5000; ++i) deep += "}";
  deep += "}";
  EXPECT_FALSE(CustomLevel::FromText(deep));

  std::string deepList = R"({"level":{"count":)" + std::string(5000, '[') + "1" + std::string(5000, ']') + "}}";
  EXPECT_FALSE(CustomLevel::FromText(deepList));
}

}  // namespace
}  // namespace tt
