// The booster shop's records: the shipped asset, the title rule, and a table of malformed
// files that must each fall back to the right defaults with a warning naming the entry.
#include "progression/ShopBoosterData.h"

#include <gtest/gtest.h>

#include "board/ClockController.h"
#include "board/GameManager.h"
#include "board/MagnetManager.h"
#include "engine/core/Log.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

using eng::LogLevel;

// The log capture is in place before the first Instance() call here, so whatever that load reports
// is counted. The zero check covers warnings and errors together, because a bad entry logs a
// warning while an unusable document logs an error.
TEST(ShopBoosterDataTest, ShippedAssetHasEveryBoosterAndLoadsWithoutWarnings) {
  test::GameHarness h;
  test::LogCapture log;
  const ShopBoosterData& data = ShopBoosterData::Instance();
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(&data, &ShopBoosterData::Instance());  // read once, kept
  for (BoosterType t : {BoosterType::Hint, BoosterType::Freeze, BoosterType::Magnet, BoosterType::ExtraTime}) {
    // GetBoosterData returns null for a type without a record, so the assertion has to stop the
    // test before the fields are read.
    const BoosterData* d = data.GetBoosterData(t);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->boosterType, t);
    EXPECT_FALSE(d->BoosterDescritption.empty());
    // A refused price falls back to this same 90, so it is the zero warning count above that tells
    // a price read from the asset from a fallback.
    EXPECT_EQ(d->BoosterPrice, 90);
  }
  // The title carries a space whether the asset spells it "ExtraTime" or "Extra Time", since the
  // title rule gives the same result for both.
  EXPECT_EQ(data.GetBoosterData(BoosterType::ExtraTime)->BoosterName, "Extra Time");
  EXPECT_EQ(data.GetBoosterData(BoosterType::Freeze)->BoosterImage, "snowflake");
}

// The shop tells what each booster does: the figure in its text is the rule's own.
TEST(ShopBoosterDataTest, DescriptionsStateTheBoostersOwnFigures) {
  test::GameHarness h;
  struct Case {
    BoosterType type;
    const char* says;
    int figure;  // the rule's figure the text puts in words
    int expected;
  };
  // Each row ties a phrase to the constant the game rule uses. Should kMaxKinds become 6, the text
  // search would still find "up to five threes", but the figure check would fail with 6 against 5.
  // The casts drop any fraction, so only whole seconds are compared.
  const Case cases[] = {
      {BoosterType::Magnet, "up to five threes", MagnetManager::kMaxKinds, 5},
      {BoosterType::Freeze, "ten seconds", static_cast<int>(ClockController::kFreezeSeconds), 10},
      {BoosterType::ExtraTime, "a minute more", static_cast<int>(GameManager::kExtraTimeSeconds), 60},
  };
  for (const Case& c : cases) {
    const BoosterData* d = ShopBoosterData::Instance().GetBoosterData(c.type);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->BoosterDescritption.find(c.says), std::string::npos) << d->BoosterDescritption;
    EXPECT_EQ(c.figure, c.expected) << c.says << ": the rule changed, so must the text";
  }
}

// A space goes before a capital unless it opens the text or already follows a space. In "XY" the X
// comes first and stays, while the Y follows a letter, giving "X Y". Applying the rule to a
// finished title changes nothing, so names can pass through it again.
TEST(ShopBoosterDataTest, TitleRuleSpacesCapitalsThatDoNotFollowASpace) {
  EXPECT_EQ(ShopBoosterData::BoosterName("ExtraTime"), "Extra Time");
  EXPECT_EQ(ShopBoosterData::BoosterName("Extra Time"), "Extra Time");
  EXPECT_EQ(ShopBoosterData::BoosterName("Hint"), "Hint");
  EXPECT_EQ(ShopBoosterData::BoosterName("SuperBigHint"), "Super Big Hint");
  EXPECT_EQ(ShopBoosterData::BoosterName("XY"), "X Y");
  EXPECT_EQ(ShopBoosterData::BoosterName(""), "");
}

// Lookup by type stops at the earlier record: 120 is kept and the later 50 has no effect. With no
// records at all, PriceOf still answers with the default, whereas GetBoosterData returns null, so
// callers that want the record must check it.
TEST(ShopBoosterDataTest, FirstRecordOfATypeWins) {
  const auto data = ShopBoosterData::Parse(R"({"boosterDatas":[
      {"BoosterType":"Magnet","BoosterPrice":120},{"BoosterType":"Magnet","BoosterPrice":50}]})");
  EXPECT_EQ(data.PriceOf(BoosterType::Magnet), 120);
  EXPECT_EQ(ShopBoosterData().PriceOf(BoosterType::Magnet), 90);  // no record: the default price
  EXPECT_EQ(ShopBoosterData().GetBoosterData(BoosterType::Hint), nullptr);
}

// One row of the malformed table. The name becomes part of the generated test's name, so it must
// be unique and hold only letters, digits or underscores.
struct MalformedCase {
  const char* name;
  const char* json;
  // Expected Hint record after parsing.
  int price;
  // The title as stored after the spacing rule, not as written in the JSON.
  const char* title;
  const char* icon;
  const char* warning;  // text the log must contain ("" = an error line instead)
};

class ShopBoosterDataMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Parse reports trouble through the log and still returns a full set of records, so even text that
// is not JSON must yield a usable Hint. It works on the row's own string, which keeps the rows
// independent of the shared Instance().
TEST_P(ShopBoosterDataMalformed, FallsBackPerEntryAndSaysWhichOne) {
  const MalformedCase& c = GetParam();
  test::LogCapture log;
  const ShopBoosterData data = ShopBoosterData::Parse(c.json);
  const BoosterData* hint = data.GetBoosterData(BoosterType::Hint);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->BoosterPrice, c.price);
  EXPECT_EQ(hint->BoosterName, c.title);
  EXPECT_EQ(hint->BoosterImage, c.icon);
  // For UnknownTypeSkipped, the Bomb entry is dropped, Hint is kept at 70, and the three absent
  // boosters are filled in, which makes four.
  EXPECT_EQ(data.boosterDatas.size(), 4u);  // one record per booster, bad entries skipped
  // No row gives these three an entry, so they must hold the default price whatever happened to
  // Hint.
  for (BoosterType t : {BoosterType::Freeze, BoosterType::Magnet, BoosterType::ExtraTime})
    EXPECT_EQ(data.PriceOf(t), 90);
  // At least one match is asked for, not an exact count, because boosters absent from the list log
  // warnings of their own.
  if (*c.warning) EXPECT_GE(log.Count(LogLevel::Warning, c.warning), 1u) << c.name;
  else EXPECT_GE(log.Count(LogLevel::Error, "ShopBoosterData"), 1u) << c.name;
}

// Fallback works field by field: UnknownIcon loses its picture but keeps its price of 40. A price
// must be a whole, positive JSON number; 100000 is accepted, while 99999999999, too large for a
// 32-bit int, is refused. Entry numbers in the warnings count from zero and include skipped
// entries. A type must be given as text, so the number 0 is not read as an enum value.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopBoosterDataMalformed,
    ::testing::Values(
        MalformedCase{"NotJson", "{boosterDatas: [", 90, "Hint", "lightbulb", ""},
        MalformedCase{"ListMissing", R"({"boosters":[]})", 90, "Hint", "lightbulb", ""},
        MalformedCase{"RootIsList", R"([{"BoosterType":"Hint","BoosterPrice":5}])", 90, "Hint", "lightbulb", ""},
        MalformedCase{"ZeroPrice", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterPrice":0}]})", 90, "Hint",
                      "lightbulb", "entry 0 (Hint): BoosterPrice"},
        MalformedCase{"NegativePrice", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterPrice":-90}]})", 90,
                      "Hint", "lightbulb", "entry 0 (Hint): BoosterPrice"},
        MalformedCase{"HugePrice", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterPrice":99999999999}]})", 90,
                      "Hint", "lightbulb", "BoosterPrice"},
        MalformedCase{"FractionPrice", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterPrice":12.5}]})", 90,
                      "Hint", "lightbulb", "BoosterPrice"},
        MalformedCase{"TextPrice", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterPrice":"90"}]})", 90, "Hint",
                      "lightbulb", "BoosterPrice"},
        MalformedCase{"MaxPriceIsKept", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterPrice":100000}]})",
                      100000, "Hint", "lightbulb", "no entry for Freeze"},
        MalformedCase{"UnknownIcon",
                      R"({"boosterDatas":[{"BoosterType":"Hint","BoosterImage":"no-such-icon","BoosterPrice":40}]})",
                      40, "Hint", "lightbulb", "entry 0 (Hint): BoosterImage names no icon"},
        MalformedCase{"NameNotText", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterName":7}]})", 90, "Hint",
                      "lightbulb", "entry 0 (Hint): BoosterName"},
        MalformedCase{"NameIsSpaced", R"({"boosterDatas":[{"BoosterType":"Hint","BoosterName":"MegaHint"}]})", 90,
                      "Mega Hint", "lightbulb", "no entry for Magnet"},
        MalformedCase{"UnknownTypeSkipped",
                      R"({"boosterDatas":[{"BoosterType":"Bomb","BoosterPrice":1},{"BoosterType":"Hint","BoosterPrice":70}]})",
                      70, "Hint", "lightbulb", "entry 0: no BoosterType"},
        MalformedCase{"TypeAsNumber", R"({"boosterDatas":[{"BoosterType":0,"BoosterPrice":1}]})", 90, "Hint",
                      "lightbulb", "entry 0: no BoosterType"},
        MalformedCase{"EntryNotObject", R"({"boosterDatas":[12,{"BoosterType":"Hint","BoosterPrice":60}]})", 60,
                      "Hint", "lightbulb", "entry 0: no BoosterType"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt
