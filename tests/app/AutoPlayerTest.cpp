#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "app/GameScene.h"
#include "board/BoxManager.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "levels/RemoteConfigMgr.h"
#include "screens/GameState.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"
#include "engine/core/Input.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAdOverlay.h"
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

// With no general gap between ads, every level after the first starts behind the
// "StartNewLevel" interstitial, while the won board is still on screen: the player waits for
// the new board, plays it, and each line is the level it played.
TEST(AutoPlayerTest, LevelsStartedBehindAnInterstitialArePlayed) {
  GameHarness h;
  ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 1);
  const std::filesystem::path values = h.saveDir() / "remote.json";
  std::ofstream(values) << R"({"TimeBetween2IntersGeneral":0})";
  eng::Settings::SetString(eng::Settings::kRemoteValuesSource, values.string());
  eng::Input::SetScreenSize({540, 960});
  GameScene::Build(h.scene());
  AutoPlayer player(h.app(), h.scene(), 3);
  player.printLines = false;
  int levelStartAds = 0;
  bool timeUp = false;  // an expert clears these levels with most of their clock left
  const LocalAdOverlay* seen = nullptr;
  for (int frame = 0; frame < 60 * 900 && !player.done(); ++frame) {
    const StateManager* sm = StateManager::I();
    timeUp = timeUp || (sm && sm->TopPopup() && sm->TopPopup()->Name() == ScreenNames::TimeUp);
    const LocalAdNetwork* net = LocalAdNetwork::Find();
    const LocalAdOverlay* ad = net ? net->showingOverlay() : nullptr;
    if (ad && ad != seen && ad->placement() == "StartNewLevel") ++levelStartAds;
    seen = ad;
    player.Step();
  }
  ASSERT_EQ(player.lines().size(), 3u);
  ASSERT_GE(levelStartAds, 1);
  EXPECT_FALSE(timeUp);
  for (size_t i = 0; i < player.lines().size(); ++i) {
    const AutoPlayer::LevelLine& l = player.lines()[i];
    SCOPED_TRACE(AutoPlayer::Format(l));
    EXPECT_EQ(l.levelIndex, static_cast<int>(i) + 1);
    EXPECT_EQ(l.result, AutoPlayer::kCleared);
    EXPECT_GT(l.taps, 0);
    EXPECT_LT(l.secondsUsed, l.levelSeconds);
  }
  EXPECT_EQ(GameData::GetCurrentLevel(), 4);
  eng::Prefs::Close();
}

// A clock that runs out always gives a "time up" line, even when the player took the board
// for cleared a moment before (a win that never came).
TEST(AutoPlayerTest, ATimeUpIsAlwaysTheLinesResult) {
  GameHarness h;
  ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 3);
  eng::Input::SetScreenSize({540, 960});
  GameScene::Parts parts = GameScene::Build(h.scene());
  AutoPlayer player(h.app(), h.scene(), 1);
  player.printLines = false;
  GameLogicController& board = *parts.board.board;
  for (int i = 0; i < 60 * 60 && (parts.game->IsSpawning() || parts.game->DisableTouch() ||
                                  parts.states->CurrentStateName() != ScreenNames::Game);
       ++i)
    player.Step();
  board.SetIsComplete(true);
  player.Step();
  board.SetIsComplete(false);
  parts.clock->remainTime = 0.2f;
  for (int i = 0; i < 60 * 60 && !player.done(); ++i) player.Step();
  ASSERT_EQ(player.lines().size(), 1u);
  EXPECT_EQ(player.lines()[0].result, AutoPlayer::kTimeUp);
  eng::Prefs::Close();
}

// Every attempt runs out of time: the first loss is continued with the coins held (its line
// shows them spent), the next is declined, failed and retried as a restart of the same level.
TEST(AutoPlayerTest, ALostLevelIsContinuedWhileCoinsLastThenRetriedFromFail) {
  GameHarness h;
  ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 39);
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, RemoteConfigMgr::coinToContinue);
  eng::Prefs::SetInt(GameData::KEY_FREEZE, 0);  // nothing holds the clock
  eng::Prefs::SetInt(GameData::KEY_HINT, 0);
  eng::Input::SetScreenSize({540, 960});
  GameScene::Parts parts = GameScene::Build(h.scene());
  AutoPlayer player(h.app(), h.scene(), 3);
  player.printLines = false;
  for (int frame = 0; frame < 60 * 600 && !player.done(); ++frame) {
    ClockController& clock = *parts.clock;
    if (!parts.game->DisableTouch() && !parts.game->IsSpawning() && clock.RemainTime() > 1.f &&
        parts.states->CurrentStateName() == ScreenNames::Game)
      clock.remainTime = 0.3f;
    player.Step();
  }
  ASSERT_EQ(player.lines().size(), 3u);
  EXPECT_EQ(player.lines()[0].result, AutoPlayer::kTimeUp);
  EXPECT_EQ(player.lines()[0].coinsSpent, RemoteConfigMgr::coinToContinue);
  EXPECT_TRUE(player.lines()[0].continued);
  EXPECT_EQ(player.lines()[1].coinsSpent, 0);
  EXPECT_FALSE(player.lines()[1].continued);
  for (const AutoPlayer::LevelLine& l : player.lines()) EXPECT_EQ(l.levelIndex, 39);
  EXPECT_GE(GameData::GetLevelFailCount(), 1);
  eng::Prefs::Close();
}

// The tray waits for toys that no finger can reach (here every toy left is held above the
// top of the screen): the built-in player presses Hint, as a person would, rather than wait
// out the clock. Not while the tray is empty (nothing waits), nor while the toys are in reach
// and the tray has room.
TEST(AutoPlayerTest, ToysOutOfReachWithTheTrayWaitingMakeThePlayerPressHint) {
  GameHarness h;
  ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 39);
  eng::Prefs::SetInt(GameData::KEY_HINT, 3);
  eng::Input::SetScreenSize({540, 960});
  GameScene::Parts parts = GameScene::Build(h.scene());
  AutoPlayer player(h.app(), h.scene(), 1);
  player.printLines = false;
  GameLogicController& board = *parts.board.board;
  BoxManager& tray = *parts.board.box;
  auto inTray = [&] {
    int live = 0;
    for (const DragableObject* o : tray.Blocks()) live += o->WillDestroy() ? 0 : 1;
    return live;
  };
  std::vector<std::pair<DragableObject*, glm::vec3>> held;
  auto hide = [&] {
    for (DragableObject* o : board.DragableObjects()) {
      if (std::none_of(held.begin(), held.end(), [o](const auto& e) { return e.first == o; }))
        held.emplace_back(o, o->transform().position());
      o->DisableRig();
      o->transform().SetPosition({0.f, 1.f, 40.f});
    }
  };
  auto unhide = [&] {
    for (auto& [o, at] : held) {
      o->transform().SetPosition(at);
      o->EnableRig();
    }
    held.clear();
  };
  for (int i = 0; i < 60 * 60 && (parts.game->IsSpawning() || parts.game->DisableTouch() ||
                                  parts.states->CurrentStateName() != ScreenNames::Game);
       ++i)
    player.Step();
  const int hints = GameData::GetHint();
  for (int i = 0; i < 60 * 2; ++i) {
    hide();
    player.Step();
  }
  EXPECT_EQ(inTray(), 0);
  EXPECT_EQ(GameData::GetHint(), hints) << "nothing waits in the tray";
  unhide();

  // Toys in reach, a toy or two in the tray: the player taps on.
  for (int i = 0; i < 60 * 30 && inTray() == 0; ++i) player.Step();
  ASSERT_GT(inTray(), 0);
  for (int i = 0; i < 30 && inTray() < AutoPlayer::kStuckTrayObjects; ++i) player.Step();
  EXPECT_EQ(GameData::GetHint(), hints) << "the toys are in reach";

  for (int i = 0; i < 60 * 3 && GameData::GetHint() == hints; ++i) {
    hide();
    player.Step();
  }
  EXPECT_EQ(GameData::GetHint(), hints - 1) << "Hint pressed for the toys out of reach";
  eng::Prefs::Close();
}

TEST(AutoPlayerTest, LineFormat) {
  AutoPlayer::LevelLine l{7, AutoPlayer::kTrayFull, 41.54f, 95.f, 23, 1, 61, 100, 10, 1, 2, 3};
  EXPECT_EQ(AutoPlayer::Format(l),
            "autoplay: level 7 (Lv. 8), tray full, time 41.5 of 95 s, stars 23, boosters 1, taps 61, coins -100 +10, "
            "chests 1 (boosters 2), bought 3");
  l.continued = true;
  EXPECT_EQ(AutoPlayer::Format(l).substr(AutoPlayer::Format(l).size() - 19), "bought 3, continued");
}

}  // namespace
}  // namespace tt::test
