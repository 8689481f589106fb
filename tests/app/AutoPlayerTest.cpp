#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "engine/core/Input.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

// The built-in player on the real game scene: from home, through the booster selection and
// the level's own pointer path, level after level, one line each.
TEST(AutoPlayerTest, PlaysLevelsThroughTheScreensOneLineEach) {
  GameHarness h;
  ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 1);
  eng::Input::SetScreenSize({540, 960});
  GameScene::Build(h.scene());
  AutoPlayer player(h.app(), h.scene(), 3);
  player.printLines = false;
  EXPECT_EQ(player.Run(nullptr), 0);
  ASSERT_EQ(player.lines().size(), 3u);
  int expectedLevel = 1;
  for (const AutoPlayer::LevelLine& l : player.lines()) {
    SCOPED_TRACE(AutoPlayer::Format(l));
    EXPECT_EQ(l.levelIndex, expectedLevel);
    EXPECT_GT(l.taps, 0);
    EXPECT_GT(l.levelSeconds, 0.f);
    EXPECT_GE(l.secondsUsed, 0.f);
    EXPECT_LE(l.secondsUsed, l.levelSeconds);
    if (l.result == AutoPlayer::kCleared) {
      EXPECT_GT(l.stars, 0);
      ++expectedLevel;
    } else {
      EXPECT_TRUE(l.result == AutoPlayer::kTrayFull || l.result == AutoPlayer::kTimeUp) << l.result;
    }
  }
  EXPECT_EQ(GameData::GetCurrentLevel(), expectedLevel);
  eng::Prefs::Close();
}

TEST(AutoPlayerTest, LineFormat) {
  AutoPlayer::LevelLine l{7, AutoPlayer::kTrayFull, 41.54f, 95.f, 23, 1, 61, 90, 12, 1, 2, 3};
  EXPECT_EQ(AutoPlayer::Format(l),
            "autoplay: level 7 (Lv. 8), tray full, time 41.5 of 95 s, stars 23, boosters 1, taps 61, coins -90 +12, "
            "chests 1 (boosters 2), bought 3");
}

}  // namespace
}  // namespace tt::test
