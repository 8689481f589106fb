// Object packs around won levels: the unlock schedule over a table of levels, the progress
// display, the one "OutOfPack" report, and an unlocked pack's toys spawning in the next levels.
#include "progression/PackProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/GameLogicControllerFixture.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "progression/NewPackController.h"
#include "common/ScreenNames.h"

namespace tt {
namespace {

using eng::Prefs;

class PackProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    GameData::Events().TrackEvent = [this](std::string_view e) { events.emplace_back(e); };
    NewPackController::UpdateNewPackForOldUser();
  }
  // One won level as the game routes it: progress, the popup, and the popup's unlock.
  std::string Win(int levelIndex) {
    const std::string next = PackProgress::AfterWin();
    if (next == ScreenNames::NewPackProgress) return PackProgress::UnlockIfDue(levelIndex);
    EXPECT_EQ(next, ScreenNames::Clear);
    return {};
  }

  test::GameHarness h;
  std::vector<std::string> events;
};

TEST_F(PackProgressTest, UnlockScheduleOverANewPlayersLevels) {
  std::map<int, std::string> unlockedAt;  // level number -> pack
  for (int index = 0; index < 200; ++index)
    if (std::string pack = Win(index); !pack.empty()) unlockedAt[index + 1] = pack;
  const std::map<int, std::string> expected = {
      {2, "Pack01"},   {5, "Pack02"},   {10, "Pack03"},  {20, "Pack04"},  {30, "Pack05"},
      {40, "Pack06"},  {50, "Pack07"},  {60, "Pack08"},  {70, "Pack09"},  {80, "Pack10"},
      {90, "Pack11"},  {100, "Pack12"}, {110, "Pack13"}, {120, "Pack14"}};
  EXPECT_EQ(unlockedAt, expected);
  EXPECT_EQ(std::count(events.begin(), events.end(), NewPackController::kOutOfPackEvent), 1);
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 14);
  EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);  // stops counting
  EXPECT_EQ(Prefs::GetInt(NewPackController::nearestLevelUnlockPackKey), 119);
  EXPECT_EQ(PackProgress::AfterWin(), std::string(ScreenNames::Clear));
  EXPECT_EQ(PackProgress::NewestPack(), "Pack14");
}

TEST_F(PackProgressTest, ProgressDisplayGrowsByOneStepAndRoundsHalvesToEven) {
  EXPECT_EQ(PackProgress::Progress().to, 0.f);  // nothing won yet: "0%", empty bar
  EXPECT_EQ(PackProgress::PercentText(PackProgress::Progress().to), "0%");
  EXPECT_EQ(PackProgress::NewestPack(), "");
  Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, 1);  // the tutorial's win, of two
  EXPECT_FLOAT_EQ(PackProgress::Progress().from, 0.f);
  EXPECT_FLOAT_EQ(PackProgress::Progress().to, 0.5f);
  Prefs::SetInt(NewPackController::totalPackUnlockKey, 3);  // ten wins needed
  Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, 4);
  const auto f = PackProgress::Progress();
  EXPECT_FLOAT_EQ(f.from, 0.3f);
  EXPECT_FLOAT_EQ(f.to, 0.4f);
  EXPECT_EQ(PackProgress::PercentText(f.to), "40%");
  const std::pair<float, const char*> rounding[] = {
      {0.125f, "12%"}, {0.375f, "38%"}, {1.f / 3.f, "33%"}, {2.f / 3.f, "67%"}, {0.005f, "0%"}, {1.f, "100%"}};
  for (auto [fraction, text] : rounding) EXPECT_EQ(PackProgress::PercentText(fraction), text) << fraction;
}

TEST_F(PackProgressTest, LevelsNeededByPacksUnlocked) {
  Prefs::DeleteKey(NewPackController::totalPackUnlockKey);  // a profile from before packs
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 0);
  EXPECT_EQ(NewPackController::LevelsToUnlockNewPack(), 2);
  const std::pair<int, int> table[] = {{0, 2}, {1, 3}, {2, 5}, {3, 10}, {13, 10}, {19, 10}, {20, 20}, {25, 20}};
  for (auto [unlocked, need] : table) {
    Prefs::SetInt(NewPackController::totalPackUnlockKey, unlocked);
    EXPECT_EQ(NewPackController::LevelsToUnlockNewPack(), need) << unlocked;
  }
}

TEST_F(PackProgressTest, UnlockHappensOnlyWhenDueAndNeverPastTheLastPack) {
  Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, 1);
  EXPECT_EQ(PackProgress::UnlockIfDue(3), "");  // 1 of 2
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 0);
  Prefs::SetInt(NewPackController::totalPackUnlockKey, 14);
  Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, 25);
  EXPECT_EQ(PackProgress::UnlockIfDue(3), "");
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 14);
  EXPECT_TRUE(events.empty());
}

// The catalogue side: after the unlock the new pack's templates are the featured kinds of
// the following levels, for ten level indexes, then they join the main list.
class PackUnlockOnBoard : public test::BoardSceneFixture {};

TEST_F(PackUnlockOnBoard, UnlockedPackSpawnsFirstInTheFollowingLevels) {
  ASSERT_TRUE(Prefs::Open(h.saveDir()));
  Build();
  const size_t baseSize = loader->GetPrefabs().size();
  Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, 2);
  ASSERT_EQ(PackProgress::UnlockIfDue(1), "Pack01");
  const auto pack = loader->LoadPack("Pack01");
  ASSERT_EQ(loader->GetTempPrefabs(), pack);

  loader->CheckAndMergePrefabsAndTempPrefabs(2);  // the next level starts
  Spawn(3);
  for (const DragableObject* o : board->DragableObjects())
    EXPECT_NE(std::find(pack.begin(), pack.end(), pools->GetPrefab(&o->gameObject())), pack.end());

  loader->CheckAndMergePrefabsAndTempPrefabs(11);  // ten level indexes after: still featured
  EXPECT_EQ(loader->GetTempPrefabs(), pack);
  loader->CheckAndMergePrefabsAndTempPrefabs(12);
  EXPECT_TRUE(loader->GetTempPrefabs().empty());
  EXPECT_EQ(loader->GetPrefabs().size(), baseSize + pack.size());
}

}  // namespace
}  // namespace tt
