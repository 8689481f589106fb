// The level in play on the real game scene: the road from home, the clock, the ends of a level,
// the continue, the start index, the boosters and what follows a win.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/GameSceneFixture.h"
#include "audio/SoundLog.h"
#include "board/BoosterButton.h"
#include "board/ComboBar.h"
#include "board/EventManager.h"
#include "board/GameEvents.h"
#include "board/MagnetManager.h"
#include "board/WallManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levels/LevelHelper.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/SaveLoadManager.h"
#include "platform/RemoteConfigService.h"
#include "progression/ChestClaim.h"
#include "progression/NewPackController.h"
#include "progression/PackProgress.h"
#include "progression/ProfileJournal.h"
#include "progression/WonStars.h"
#include "screens/StateClear.h"

namespace tt::test {
namespace {

using LevelFlow = GameSceneFixture;

TEST_F(LevelFlow, HomePlayLeadsThroughTheBoosterSelectionIntoATimedLevel) {
  EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Home);
  PlayLevel(7);
  EXPECT_EQ(gm().CurrentLevelIndex(), 7);
  EXPECT_EQ(screen().TextLevel->text(), "Lv. 8");
  const float time = LevelHelper::GetTimeByLevel(7) + LevelHelper::GetBonusTime() + LevelHelper::GetTimeOffset(7);
  EXPECT_FLOAT_EQ(clock().MAXTime(), time);
  EXPECT_EQ(static_cast<int>(board().DragableObjects().size()), 3 * gm().ObjectCount());
  const float before = clock().RemainTime();
  h->Step(2.f);
  EXPECT_NEAR(clock().RemainTime(), before - 2.f, 0.05f);
  EXPECT_EQ(ClockController::Format(75.f), "01:15");
  EXPECT_EQ(ClockController::Format(4.99f), "00:04");
}

// A player who keeps failing gets more time: with 15 s for every two fails, four fails add
// 30 s to the level's clock.
TEST_F(LevelFlow, RepeatedFailsAddTheBonusTimeToTheClock) {
  StepUntil([] {
    RemoteConfigService::JoinWorker();
    return RemoteConfigMgr::isFinish;
  }, 5.f);
  ASSERT_TRUE(RemoteConfigMgr::isFinish);  // read: what follows is not overwritten
  RemoteConfigMgr::bonusTime = 15;
  RemoteConfigMgr::minLevelFailCount = 2;
  GameData::SetLevelFailCount(4);
  PlayLevel(7);
  EXPECT_FLOAT_EQ(clock().MAXTime(), LevelHelper::GetTimeByLevel(7) + LevelHelper::GetTimeOffset(7) + 30.f);
}

TEST_F(LevelFlow, ClockHoldsForASecondAfterInitAndStopsWhileInputIsBlocked) {
  PlayLevel(3);
  clock().Init(75.f, 75.f);
  h->Step(0.9f);
  EXPECT_EQ(clock().shownText(), "01:15");
  h->Step(1.2f);
  EXPECT_LT(clock().RemainTime(), 75.f);
  const float t = clock().RemainTime();
  gm().OnPause();
  h->Step(3.f);
  EXPECT_FLOAT_EQ(clock().RemainTime(), t);
  gm().OnResume();
  clock().StartFreeze();
  h->Step(9.f);
  EXPECT_FLOAT_EQ(clock().RemainTime(), t);  // ten seconds of play under the frost
  h->Step(2.f);
  EXPECT_LT(clock().RemainTime(), t);
}

// The last seconds tick once each as the display turns to 00:05, 00:04, ... 00:01; 00:06
// does not tick, and 00:00 is the time-up, not a tick.
TEST_F(LevelFlow, TheClockTicksFiveTimesInTheLastSeconds) {
  PlayLevel(3);
  const std::filesystem::path log = h->saveDir() / "sounds.tsv";
  ASSERT_TRUE(SoundLog::Open(log.string()));
  clock().remainTime = 7.5f;
  StepUntil([&] { return clock().IsTimeUp(); }, 10.f);
  ASSERT_TRUE(clock().IsTimeUp());
  SoundLog::Close();
  std::ifstream in(log);
  int ticks = 0;
  for (std::string line; std::getline(in, line);) ticks += line.find("\tClock\t") != std::string::npos;
  EXPECT_EQ(ticks, 5);
}

TEST_F(LevelFlow, TimeUpOpensTheTimeUpPopupBlocksInputAndClearsTheSnapshot) {
  PlayLevel(3);
  GameData::SaveGame("{\"match_3\":true}");
  clock().remainTime = 0.5f;
  h->Step(0.6f);
  EXPECT_TRUE(clock().IsTimeUp());
  EXPECT_TRUE(gm().DisableTouch());
  EXPECT_TRUE(gm().timeUpIsTimeOut);
  EXPECT_FALSE(GameData::HasSaveGame());
  SettleScreens();
  EXPECT_EQ(Top(), ScreenNames::TimeUp);
}

TEST_F(LevelFlow, FullTrayContinuedWithCoinsSendsTheTrayBackAndRestartsAShortClock) {
  PlayLevel(16);  // level number 17: 19 triples, seven kinds for the tray and more
  GameData::IncreaseGem(RemoteConfigMgr::coinToContinue, "test");
  const size_t onBoard = board().DragableObjects().size();
  clock().remainTime = 10.f;
  FillTray();
  EXPECT_TRUE(board().IsOutOfBox());
  SettleScreens();
  ASSERT_EQ(Top(), ScreenNames::TimeUp);
  ASSERT_TRUE(Press("TimeUp/Panel/FreePart/ButtonCoinContinueFreePart"));
  SettleScreens();
  h->Step(0.3f);  // the count down, then the continue
  EXPECT_EQ(GameData::GetGem(), 0);
  EXPECT_TRUE(tray().Blocks().empty());
  EXPECT_EQ(board().DragableObjects().size(), onBoard);  // the seven are back
  EXPECT_FALSE(board().IsOutOfBox());
  EXPECT_FALSE(gm().DisableTouch());
  EXPECT_FLOAT_EQ(clock().MAXTime(), 60.f);
}

TEST_F(LevelFlow, ContinueKeepsAClockOfFifteenSecondsOrMore) {
  PlayLevel(3);
  clock().Init(20.f, 90.f);
  gm().OnContinue();
  EXPECT_FLOAT_EQ(clock().RemainTime(), 20.f);
  EXPECT_FLOAT_EQ(clock().MAXTime(), 90.f);
  clock().Init(15.f, 90.f);  // fifteen is enough
  gm().OnContinue();
  EXPECT_FLOAT_EQ(clock().RemainTime(), 15.f);
  clock().Init(14.9f, 90.f);
  gm().OnContinue();
  EXPECT_FLOAT_EQ(clock().RemainTime(), 60.f);
}

TEST_F(LevelFlow, ContinueAfterTimeUpLeavesTheTrayAsItIs) {
  PlayLevel(3);
  std::vector<DragableObject*> two = DistinctKinds(2);
  tray().Add(two);
  clock().remainTime = 0.2f;
  h->Step(0.3f);
  ASSERT_TRUE(clock().IsTimeUp());
  gm().OnContinue();
  EXPECT_EQ(tray().Blocks().size(), 2u);
  EXPECT_FALSE(gm().DisableTouch());
}

TEST_F(LevelFlow, WithoutCoinsTheLostLevelIsRetriedAsARestart) {
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, 0);
  PlayLevel(16);
  const int startIndex = GameData::GetCurrentStartIndex();
  FillTray();
  SettleScreens();
  screen().StarCount = 0;
  h->Step(2.5f);  // "No thanks" shows after two seconds
  ASSERT_TRUE(Press("TimeUp/Panel/NoThanks"));
  SettleScreens();
  ASSERT_EQ(Top(), ScreenNames::Fail);
  ASSERT_TRUE(Press("Fail/Panel/Restart"));
  SettleScreens();
  ASSERT_EQ(Top(), ScreenNames::BoosterSelect);
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  EXPECT_EQ(gm().CurrentLevelIndex(), 16);
  EXPECT_EQ(GameData::GetCurrentStartIndex(), startIndex + gm().ObjectCount() / 2);
  EXPECT_FALSE(board().IsOutOfBox());
  EXPECT_TRUE(tray().Blocks().empty());
  h->Step(2.f);
  EXPECT_LT(clock().RemainTime(), clock().MAXTime());  // the clock runs again
}

TEST_F(LevelFlow, StartIndexMovesBy75PercentOnAWinAnd50OnARestart) {
  eng::Prefs::SetInt(GameData::KEY_START_INDEX, 10);
  GameManager::IncreaseStartIndex(40, GameManager::kRestartStartIndexShare);
  EXPECT_EQ(GameData::GetCurrentStartIndex(), 30);
  GameManager::IncreaseStartIndex(40, GameManager::kWinStartIndexShare);
  EXPECT_EQ(GameData::GetCurrentStartIndex(), 60);
  GameManager::IncreaseStartIndex(5, GameManager::kWinStartIndexShare);  // 3.75, cut to 3
  EXPECT_EQ(GameData::GetCurrentStartIndex(), 63);
}

TEST_F(LevelFlow, RestartReductionApplies) {
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 3);
  GameManager::ObjectCountToSubtract() = 1;
  StateBoosterSelection::OpenWhenRestart() = true;  // as the failed popup's restart leaves it
  sm().LoadPopup(ScreenNames::BoosterSelect);
  SettleScreens();
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  EXPECT_EQ(gm().ObjectCount(), LevelHelper::GetObjectCountByLevel(3) - 1);
}

// After the stars: level index 1 goes to the cleared screen, index 2 to the star multiplier.
TEST_F(LevelFlow, AfterTheStarsTheNextScreenDependsOnTheLevel) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    if (level == 2) {
      h = std::make_unique<GameHarness>();
      eng::Prefs::Close();
      Open(h->saveDir());
    }
    PlayLevel(level);
    clock().remainTime = 1.f;
    std::vector<DragableObject*> all = board().DragableObjects();
    board().DragableObjects().clear();
    tray().Add(std::vector<DragableObject*>(all.begin(), all.begin() + 3));
    for (auto* o : all) o->gameObject().SetActive(false);
    board().CheckClearedBoard();
    EXPECT_TRUE(board().IsComplete());
    EXPECT_EQ(GameData::GetCurrentLevel(), level + 1);
    StepUntil([&] { return !Top().empty(); }, 10.f);
    EXPECT_EQ(Top(), level == 1 ? ScreenNames::Clear : ScreenNames::StarMultiple);
  }
}

TEST_F(LevelFlow, StarsFromTheTimeLeftOnePerStartedFifteenSeconds) {
  PlayLevel(3);
  for (auto [seconds, stars] : std::vector<std::pair<float, int>>{{46.f, 4}, {45.f, 3}, {4.f, 1}}) {
    SCOPED_TRACE(seconds);
    screen().StarCount = 0;
    clock().remainTime = seconds;
    clock().OnClear();
    float lowest = seconds;  // the drain counts down to zero, never below it
    for (int frame = 0; frame < 180; ++frame) {
      h->StepFrames(1);
      lowest = std::min(lowest, clock().RemainTime());
    }
    EXPECT_EQ(lowest, 0.f);
    EXPECT_EQ(screen().StarCount, stars);
    EXPECT_EQ(clock().shownText(), "00:00");
  }
}

TEST_F(LevelFlow, MatchStarsFollowTheCombo) {
  PlayLevel(3);
  auto* combo = ComboBar::I();
  ASSERT_NE(combo, nullptr);
  for (auto [increases, stars] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {4, 4}}) {
    SCOPED_TRACE(increases);
    combo->ResetCombo();
    for (int i = 0; i < increases; ++i) combo->IncreaseCombo();
    screen().StarCount = 0;
    screen().OnMatch({0.f, 0.f, 0.f}, 0);
    h->Step(1.6f);
    EXPECT_EQ(screen().StarCount, stars);
  }
}

// A match brings a star to the counter on every level: one each on the tutorial and the
// level after it (the combo starts later), and by the combo from there on.
TEST_F(LevelFlow, AMatchBringsAStarOnEveryLevel) {
  for (int level : {0, 1, 3}) {
    SCOPED_TRACE(level);
    h = std::make_unique<GameHarness>();
    eng::Prefs::Close();
    Open(h->saveDir());
    PlayLevel(level);
    h->Step(1.f);
    const int before = screen().StarCount;
    PickThreeOfAKind();
    h->Step(2.f);
    ASSERT_FALSE(board().IsComplete());
    EXPECT_EQ(screen().StarCount, before + 1);
  }
}

TEST_F(LevelFlow, ComboWindowsShrinkAndARunOutBarResets) {
  PlayLevel(3);
  ComboBar& combo = *ComboBar::I();
  combo.IncreaseCombo();
  EXPECT_EQ(combo.ComboIndex(), 2);
  h->Step(7.5f);
  combo.IncreaseCombo();
  EXPECT_EQ(combo.ComboIndex(), 3);  // inside the 8 s window
  h->Step(7.2f);
  EXPECT_EQ(combo.ComboIndex(), 1);  // the 7 s window ran out
  EXPECT_FLOAT_EQ(ComboBar::GetComboDuration(1), 9.f);
  EXPECT_FLOAT_EQ(ComboBar::GetComboDuration(9), 3.f);
  EXPECT_FLOAT_EQ(ComboBar::GetComboDuration(10), 2.5f);
  combo.IncreaseCombo();
  ComboBar::PauseComboBar();
  h->Step(10.f);
  EXPECT_EQ(combo.ComboIndex(), 2);  // paused: the window does not run out
  ComboBar::ResumeComboBarWithDelay();
  h->Step(2.5f);
  EXPECT_EQ(combo.ComboIndex(), 2);
  h->Step(9.f);
  EXPECT_EQ(combo.ComboIndex(), 1);
}

// The hint completes the kind the tray holds most of (the first in tray order on a tie) with
// objects from the board; an empty tray gets three of a random board object's kind.
TEST_F(LevelFlow, HintCompletesTheTraysLeadingKind) {
  PlayLevel(6);
  std::vector<DragableObject*> kinds = DistinctKinds(2);
  // Two of the first kind and one of the second.
  DragableObject* second = nullptr;
  for (DragableObject* o : board().DragableObjects())
    if (o->Index() == kinds[0]->Index()) {
      second = o;
      break;
    }
  ASSERT_NE(second, nullptr);
  std::erase(board().DragableObjects(), second);
  tray().Add({kinds[0], second, kinds[1]});
  h->Step(0.3f);
  const size_t before = board().DragableObjects().size();
  gm().OnHint();
  EXPECT_EQ(board().DragableObjects().size(), before - 1);
  EXPECT_TRUE(gm().DisableTouch());
  h->Step(0.35f);
  EXPECT_FALSE(gm().DisableTouch());
  std::map<int, int> inTray;
  for (auto* o : tray().Blocks()) ++inTray[o->Index()];
  EXPECT_EQ(inTray[kinds[0]->Index()], 3);
  h->Step(1.f);
  EXPECT_EQ(tray().Blocks().size(), 1u);  // the three merged, the other kind stays

  const size_t beforeEmpty = board().DragableObjects().size();
  tray().Add(std::vector<DragableObject*>{});
  h->Step(1.f);
  gm().OnHint();  // one object in the tray: two of its kind come
  EXPECT_EQ(board().DragableObjects().size(), beforeEmpty - 2);
}

// From an empty tray the hint brings a whole three of one kind, which merges away.
TEST_F(LevelFlow, HintFromAnEmptyTrayBringsAWholeThree) {
  PlayLevel(6);
  ASSERT_TRUE(tray().Blocks().empty());
  const size_t before = board().DragableObjects().size();
  gm().OnHint();
  EXPECT_EQ(board().DragableObjects().size(), before - 3);
  h->Step(0.4f);
  ASSERT_EQ(tray().Blocks().size(), 3u);
  EXPECT_EQ(tray().Blocks()[0]->Index(), tray().Blocks()[2]->Index());
  h->Step(1.f);
  EXPECT_TRUE(tray().Blocks().empty());
}

TEST_F(LevelFlow, HintButtonUsesOneHintPerHalfSecond) {
  eng::Prefs::SetInt(GameData::KEY_HINT, 3);
  PlayLevel(6);
  h->Step(1.f);  // the boosters fade in
  ASSERT_TRUE(Press("Game/SafeArea/Boosters/Hint"));
  h->Step(0.1f);
  Press("Game/SafeArea/Boosters/Hint");
  EXPECT_EQ(GameData::GetHint(), 2);
  EXPECT_EQ(screen().ButtonHint->state(), BoosterUIState::Unlocked);
}

TEST_F(LevelFlow, BoosterButtonsAreLockedBelowTheirLevelAndShowStock) {
  eng::Prefs::SetInt(GameData::KEY_FREEZE, 0);
  eng::Prefs::SetInt(GameData::KEY_HINT, 2);
  PlayLevel(3);  // level number 4: hint opens at 5, freeze at 10
  EXPECT_EQ(screen().ButtonHint->state(), BoosterUIState::Locked);
  EXPECT_FALSE(screen().ButtonHint->Interactable());
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 4);
  screen().UpdateBoosterUI();
  EXPECT_EQ(screen().ButtonHint->state(), BoosterUIState::Unlocked);
  EXPECT_EQ(screen().ButtonHint->_textCount->text(), "2");
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 9);
  screen().UpdateBoosterUI();
  EXPECT_EQ(screen().ButtonFreeze->state(), BoosterUIState::OutOfStock);
  EXPECT_TRUE(screen().ButtonFreeze->Interactable());
}

TEST_F(LevelFlow, FreezeBelowLevelTenDoesNothingEvenWithStock) {
  eng::Prefs::SetInt(GameData::KEY_FREEZE, 3);
  PlayLevel(8);
  screen().OnFreezeTimeClicked();
  EXPECT_EQ(GameData::GetFreeze(), 3);
  EXPECT_FALSE(clock().IsFreeze());
}

TEST_F(LevelFlow, PauseSavesTheLevelAndBlocksItUntilResumed) {
  PlayLevel(5);
  h->Step(0.5f);
  ASSERT_TRUE(Press("Game/SafeArea/TopBar/TRButton/Pause"));
  EXPECT_TRUE(gm().DisableTouch());
  EXPECT_TRUE(GameData::HasSaveGame());
  SettleScreens();
  ASSERT_EQ(Top(), ScreenNames::Pause);
  ASSERT_TRUE(Press("Pause/Panel/Resume"));
  EXPECT_FALSE(gm().DisableTouch());
  h->Step(0.5f);  // the popup is gone once its exit has played
  eng::Input::FeedBack();  // the back key is the pause button
  h->StepFrames(2);
  EXPECT_TRUE(gm().DisableTouch());
}

// The last three picked, the board is empty and the win follows with "OnMatch" 0.4 s later:
// pause is refused in that moment (opened, the after-win popups stacked over it and it was
// left open on the home screen).
TEST_F(LevelFlow, PauseIsRefusedOnceTheBoardIsEmpty) {
  PlayLevel(5);
  std::vector<DragableObject*>& list = board().DragableObjects();
  std::vector<DragableObject*> last;
  for (DragableObject* o : list)
    if (o->Index() == list.front()->Index() && last.size() < 3) last.push_back(o);
  ASSERT_EQ(last.size(), 3u);
  for (DragableObject* o : list)
    if (std::count(last.begin(), last.end(), o) == 0) o->gameObject().SetActive(false);
  list = last;
  board().AddObjectToBoxManager(false, last);
  h->Step(0.3f);  // the three have left the tray; "OnMatch" is still to come
  ASSERT_FALSE(board().IsComplete());
  Press("Game/SafeArea/TopBar/TRButton/Pause");
  EXPECT_FALSE(sm().IsPopupShowing(ScreenNames::Pause));
  StepUntil([&] { return board().IsComplete(); }, 2.f);
  EXPECT_TRUE(board().IsComplete());
}

// The magnet takes five whole triples; on a level of five or fewer that is every object, and
// the empty board is a cleared level.
TEST_F(LevelFlow, MagnetTakingEveryObjectClearsTheLevel) {
  PlayLevel(8);
  // Leave two whole triples of two kinds on the board, as on a level of two triples.
  std::vector<DragableObject*>& list = board().DragableObjects();
  std::vector<DragableObject*> keep;
  for (DragableObject* o : DistinctKinds(2)) {
    keep.push_back(o);
    for (DragableObject* p : list)
      if (p->Index() == o->Index() && std::count(keep.begin(), keep.end(), p) == 0 &&
          std::count_if(keep.begin(), keep.end(), [&](auto* k) { return k->Index() == o->Index(); }) < 3)
        keep.push_back(p);
  }
  ASSERT_EQ(keep.size(), 6u);
  for (DragableObject* o : list)
    if (std::count(keep.begin(), keep.end(), o) == 0) o->gameObject().SetActive(false);
  list = keep;
  gm().SetIsSpawning(true);
  MagnetManager::I()->DoMagnetThing(0.f);
  EXPECT_TRUE(list.empty());
  StepUntil([&] { return board().IsComplete(); }, 5.f);
  EXPECT_TRUE(board().IsComplete());
  EXPECT_FALSE(gm().IsSpawning());
  EXPECT_EQ(GameData::GetCurrentLevel(), 9);
}

// The magnet's run: in from the left in 0.5 s, out from 1 s, gone at 1.5 s, when play opens.
TEST_F(LevelFlow, MagnetIsGoneAndPlayOpensOneAndAHalfSecondsAfterItStarts) {
  PlayLevel(8);
  MagnetManager& magnet = *MagnetManager::I();
  glm::vec3 leftLast = magnet.Magnet->transform().position();
  leftLast.x = MagnetManager::kEndX;  // where the last run left it
  magnet.Magnet->transform().SetPosition(leftLast);
  gm().SetIsSpawning(true);
  magnet.DoMagnetThing(0.f);
  EXPECT_FLOAT_EQ(magnet.Magnet->transform().position().x, MagnetManager::kStartX) << "it always comes from the left";
  h->Step(0.95f);
  EXPECT_NEAR(magnet.Magnet->transform().position().x, 0.f, 0.01f) << "in the middle until 1 s";
  h->Step(0.5f);
  EXPECT_TRUE(gm().IsSpawning());
  EXPECT_TRUE(magnet.Magnet->activeSelf());
  h->Step(0.1f);
  EXPECT_FALSE(gm().IsSpawning());
  EXPECT_FALSE(magnet.Magnet->activeSelf());
}

TEST_F(LevelFlow, MagnetTakesTheFirstFiveKindsThreeEach) {
  PlayLevel(8);
  const auto taken = MagnetManager::Choose(board().DragableObjects());
  std::map<int, int> kinds;
  for (auto* o : taken) ++kinds[o->Index()];
  EXPECT_EQ(kinds.size(), static_cast<size_t>(MagnetManager::kMaxKinds));
  for (auto& [k, n] : kinds) EXPECT_EQ(n, 3);
  std::vector<int> firstKinds;
  for (auto* o : board().DragableObjects())
    if (std::find(firstKinds.begin(), firstKinds.end(), o->Index()) == firstKinds.end() && firstKinds.size() < 5)
      firstKinds.push_back(o->Index());
  for (int k : firstKinds) EXPECT_EQ(kinds[k], 3);
}

TEST_F(LevelFlow, ADamagedSnapshotGivesAFreshLevel) {
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 5);
  GameData::SaveGame(R"({"match_3":true,"remainTime":20,"maxTime":60,"objectCount":2,)"
                     R"("dragableObjs":[{"index":0},{"index":1}]})");
  const int startIndex = GameData::GetCurrentStartIndex();
  SettleScreens();
  ASSERT_TRUE(Press("Home/Panel/Play"));
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  EXPECT_FALSE(GameData::HasSaveGame());
  EXPECT_EQ(GameData::GetCurrentStartIndex(), startIndex);  // a fresh start, not a restart
  EXPECT_EQ(gm().ObjectCount(), LevelHelper::GetObjectCountByLevel(5));
  EXPECT_EQ(static_cast<int>(board().DragableObjects().size()), 3 * gm().ObjectCount());
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// A notch on a tall phone: the in-level screen's safe-area panel is the one the walls and the
// collected row measure, so the top wall comes down below the notch.
class NotchedPhone : public GameSceneFixture {
 protected:
  void SetUp() override {}
  void Build(float notch, glm::ivec2 screen = {1080, 2340}) {
    eng::Canvas::SetSafeAreaTopInset(notch);
    ASSERT_TRUE(eng::Prefs::Open(h->saveDir()));
    eng::Input::SetScreenSize(screen);
    parts = GameScene::Build(h->scene());
    h->StepFrames(2);
  }
};

// Narrower than 9:16 the tray shrinks by the screen's factor, and the level works with the
// same factor; wider screens keep the tray at its size.
TEST_F(NotchedPhone, OnATallPhoneTheTrayShrinksByTheScreensFactor) {
  struct Case {
    glm::ivec2 screen;
    float factor;
  };
  float standard = 0.f;
  for (const Case& c : {Case{{1080, 1920}, 1.f}, Case{{1080, 2340}, (1080.f / 2340.f) / 0.5625f},
                        Case{{1536, 2048}, 1.f}}) {
    SCOPED_TRACE(c.screen.y);
    h = std::make_unique<GameHarness>();
    eng::Prefs::Close();
    Build(0.f, c.screen);
    h->StepFrames(2);
    const float scale = parts.board.box->transform().localScale().x;
    if (standard == 0.f) standard = scale;
    EXPECT_NEAR(scale, standard * c.factor, 1e-4f);
    EXPECT_NEAR(parts.board.box->ratioScale(), c.factor, 1e-4f);
    EXPECT_NEAR(parts.game->ratioScale(), c.factor, 1e-4f);
  }
}

TEST_F(NotchedPhone, WallsFollowTheInLevelScreensSafeArea) {
  Build(0.f);
  const float open = parts.board.walls->TopLimit();
  EXPECT_FALSE(parts.board.walls->SafeAreaDiffers());
  h = std::make_unique<GameHarness>();
  eng::Prefs::Close();
  Build(120.f);
  EXPECT_EQ(parts.board.walls->SafeAreaPanelRef(), parts.inLevel->safeArea);
  EXPECT_TRUE(parts.board.walls->SafeAreaDiffers());
  EXPECT_LT(parts.board.walls->TopLimit(), open);
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// Extra Time chosen in the booster selection: spent at the start, the clock rises by 60 s once
// the spawn is over and the screen's flight has landed.
TEST_F(LevelFlow, ExtraTimeChosenBeforeTheLevelAddsAMinute) {
  eng::Prefs::SetInt(GameData::KEY_TIME_BOOSTER, 2);
  eng::Prefs::SetInt(GameData::KEY_LEVEL, StateBoosterSelection::kTimeUnlockLevelIndex);
  SettleScreens();
  ASSERT_TRUE(Press("Home/Panel/Play"));
  SettleScreens();
  ASSERT_TRUE(Press(std::string(ScreenNames::BoosterSelect) + "/Panel/Boosters/" + StateBoosterSelection::kTimeButton));
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  const float max = clock().MAXTime();
  h->Step(3.f);
  EXPECT_EQ(GameData::GetTimeBooster(), 1);
  EXPECT_GT(clock().RemainTime(), max + 55.f);
  EXPECT_FALSE(clock().IsAddingTime());
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(LevelFlow, ClockTextAndBarShowTheTimeLeft) {
  PlayLevel(3);
  clock().Init(30.f, 60.f);
  EXPECT_EQ(clock().TimeText->text(), "00:30");
  EXPECT_NEAR(clock().TimeFill->fillAmount, 0.5f, 1e-4f);
  EXPECT_EQ(ClockController::Format(3725.f), "02:05");  // minutes of the hour
  EXPECT_EQ(ClockController::Format(-3.f), "00:00");
}

TEST_F(LevelFlow, FreezeShowsTheFrostAndLocksItsButtonUntilItThaws) {
  eng::Prefs::SetInt(GameData::KEY_FREEZE, 2);
  PlayLevel(9);
  h->Step(1.f);
  ASSERT_TRUE(Press("Game/SafeArea/Boosters/Freeze"));
  EXPECT_TRUE(clock().IsFreeze());
  EXPECT_EQ(GameData::GetFreeze(), 1);
  ASSERT_FALSE(clock().FreezeImages.empty());
  EXPECT_TRUE(clock().FreezeImages[0]->gameObject().activeSelf());
  EXPECT_FALSE(screen().ButtonFreeze->Interactable());
  // The frost fades in to the veil it was built as, and the board stays in view under it.
  h->Step(0.5f);
  const float frost = clock().FreezeImages[0]->color.a;
  EXPECT_NEAR(frost, clock().FrostAlpha(*clock().FreezeImages[0]), 1e-3f);
  EXPECT_GT(frost, 0.1f);
  EXPECT_LT(frost, 0.5f);
  screen().OnFreezeTimeClicked();  // again while frozen: nothing
  EXPECT_EQ(GameData::GetFreeze(), 1);
  h->Step(10.5f);
  EXPECT_FALSE(clock().IsFreeze());
  EXPECT_FALSE(clock().FreezeImages[0]->gameObject().activeSelf());
  EXPECT_TRUE(screen().ButtonFreeze->Interactable());
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(LevelFlow, OlderFormatSnapshotIsDroppedAndAFreshLevelStarts) {
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 5);
  GameData::SaveGame(R"({"remainTime":30,"maxTime":60,"objectCount":1,"dragableObjs":[{"index":0}]})");
  gm().OnPlayClicked();
  EXPECT_FALSE(GameData::HasSaveGame());
  EXPECT_TRUE(gm().IsStarted());
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  EXPECT_EQ(static_cast<int>(board().DragableObjects().size()), 3 * LevelHelper::GetObjectCountByLevel(5));
}

TEST_F(LevelFlow, RestoringClearsTheEndedFlagsAndUnblocksInput) {
  PlayLevel(5);
  h->Step(0.5f);
  gm().OnPause();
  parts.saves->CheckAndSaveGame();
  ASSERT_TRUE(GameData::HasSaveGame());
  const size_t objects = board().DragableObjects().size();
  board().SetIsComplete(true);
  board().SetIsOutOfBox(true);
  gm().timeUpIsTimeOut = true;
  gm().OnPlayClicked();
  EXPECT_FALSE(gm().timeUpIsTimeOut);
  EXPECT_FALSE(board().IsComplete());
  EXPECT_FALSE(board().IsOutOfBox());
  EXPECT_FALSE(gm().DisableTouch());
  EXPECT_FALSE(gm().IsSpawning());
  EXPECT_EQ(board().DragableObjects().size(), objects);
  EXPECT_EQ(board().PairCount(), static_cast<int>((objects + 2) / 3));
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(LevelFlow, ComboWindowTableAndText) {
  const float windows[] = {9.f, 8.f, 7.f, 6.f, 5.f, 4.5f, 4.f, 3.5f, 3.f, 2.5f, 2.5f};
  for (int n = 1; n <= 11; ++n) EXPECT_FLOAT_EQ(ComboBar::GetComboDuration(n), windows[n - 1]) << n;
  EXPECT_FLOAT_EQ(ComboBar::GetComboDuration(0), 2.5f);
  PlayLevel(3);
  ComboBar& combo = *ComboBar::I();
  combo.IncreaseCombo();
  combo.IncreaseCombo();
  EXPECT_EQ(combo.ComboText->text(), "X3 COMBO");
  combo.ResetCombo();
  EXPECT_EQ(combo.ComboText->text(), "X1 COMBO");
}

// Closing a booster shop with the bar half full at count 4 drains the rest in 0.5 x 6 = 3 s.
TEST_F(LevelFlow, ForcedResumeDrainsWhatIsLeftOfTheWindow) {
  PlayLevel(3);
  ComboBar& combo = *ComboBar::I();
  for (int i = 0; i < 3; ++i) combo.IncreaseCombo();
  ASSERT_EQ(combo.ComboIndex(), 4);
  h->Step(3.1f);  // 0.1 s fill, then half of the 6 s drain
  ComboBar::PauseComboBar();
  EXPECT_NEAR(combo.ComboBackground->fillAmount, 0.5f, 0.02f);
  h->Step(5.f);
  EXPECT_EQ(combo.ComboIndex(), 4);
  combo.ForceResumeCombo();
  h->Step(2.8f);
  EXPECT_EQ(combo.ComboIndex(), 4);
  h->Step(0.5f);
  EXPECT_EQ(combo.ComboIndex(), 1);
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// Won, cleared screen, next: the next level starts clean and answers the finger.
TEST_F(LevelFlow, AfterAWinTheNextLevelPlays) {
  PlayLevel(1);
  std::vector<DragableObject*> all = board().DragableObjects();
  board().DragableObjects().clear();
  for (auto* o : all) o->gameObject().SetActive(false);
  board().CheckClearedBoard();
  ASSERT_TRUE(board().IsComplete());
  StepUntil([&] { return Top() == ScreenNames::Clear && !sm().IsBusy(); }, 10.f);
  eng::Prefs::SetInt(StateClear::kRatedKey, 1);  // no rating request between the two
  h->Step(1.5f);                                 // the pack bar holds touches while it runs
  ASSERT_TRUE(Press(std::string(ScreenNames::Clear) + "/Panel/" + StateClear::kNextButton));
  SettleScreens();
  ASSERT_EQ(Top(), ScreenNames::BoosterSelect);
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty() && !sm().IsBusy(); }, 30.f);
  h->Step(1.5f);
  EXPECT_EQ(gm().CurrentLevelIndex(), 2);
  EXPECT_FALSE(board().IsComplete());
  EXPECT_FALSE(gm().DisableTouch());
  StateManager& states = sm();
  EXPECT_FALSE(states.ShieldOn());
  // A tap through the real pointer path reaches the tray.
  DragableObject* target = nullptr;
  for (DragableObject* o : board().DragableObjects())
    if (o->transform().position().y < 1.5f) target = o;
  ASSERT_NE(target, nullptr);
  const glm::vec3 sp = gm().CameraMain()->WorldToScreenPoint(target->transform().position());
  eng::Input::FeedPointerDown({sp.x, sp.y});
  h->StepFrames(2);
  eng::Input::FeedPointerUp({sp.x, sp.y});
  h->Step(0.3f);
  EXPECT_EQ(tray().Blocks().size(), 1u);
}

// A kill just before any write of a win (the store's files as they are at that moment, as
// the next start would find them) leaves the level still to play with its snapshot, or the
// level counted with the snapshot gone: never the snapshot gone and the win not counted.
TEST_F(LevelFlow, AKillAtAnyWriteOfAWinKeepsEitherTheLevelOrItsSnapshot) {
  namespace fs = std::filesystem;
  PlayLevel(5);
  h->Step(0.5f);
  ASSERT_TRUE(Press("Game/SafeArea/TopBar/TRButton/Pause"));  // saves the snapshot
  SettleScreens();
  ASSERT_TRUE(Press("Pause/Panel/Resume"));
  h->Step(0.5f);
  ASSERT_TRUE(GameData::HasSaveGame());
  GameData::SetLevelFailCount(3);
  const int startIndex = GameData::GetCurrentStartIndex();
  const fs::path store = eng::Prefs::file();
  std::vector<fs::path> kills;
  eng::Prefs::SetBeforeWrite([&] {
    const fs::path dir = h->saveDir() / ("kill-" + std::to_string(kills.size()));
    fs::create_directories(dir);
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(store.string() + suffix))
        fs::copy_file(store.string() + suffix, dir / (std::string(eng::Prefs::kFileName) + suffix));
    kills.push_back(dir);
  });
  std::vector<DragableObject*> all = board().DragableObjects();
  board().DragableObjects().clear();
  for (auto* o : all) o->gameObject().SetActive(false);
  board().CheckClearedBoard();
  eng::Prefs::SetBeforeWrite({});
  ASSERT_TRUE(board().IsComplete());
  ASSERT_GE(kills.size(), 2u);
  kills.push_back(store.parent_path());  // and after the last write
  for (size_t i = 0; i < kills.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(eng::Prefs::OpenCopy(kills[i]));
    ProfileJournal::Recover();
    const int level = GameData::GetCurrentLevel();
    const bool snapshot = GameData::HasSaveGame();
    EXPECT_TRUE((level == 5 && snapshot) || (level == 6 && !snapshot)) << "level index " << level << ", snapshot " << snapshot;
  }
  ASSERT_TRUE(eng::Prefs::Open(store.parent_path()));
  // The win itself: failures forgotten, the start index on by three quarters of the triples.
  EXPECT_EQ(GameData::GetLevelFailCount(), 0);
  EXPECT_EQ(GameData::GetCurrentStartIndex(), startIndex + gm().ObjectCount() * 3 / 4);
}

// A kill at any write from a win to its pack step (the clock's stars counting, the multiplier
// popup open, its claim, the pack progress) neither loses the level's stars nor banks them
// twice, and counts the pack step once: the next start banks what was still owed, x1.
TEST_F(LevelFlow, AKillAnywhereAfterAWinBanksItsStarsAndPackStepOnce) {
  namespace fs = std::filesystem;
  PlayLevel(5);
  clock().remainTime = 20.f;  // two stars from the clock, landing after the win's change
  ASSERT_TRUE(NewPackController::HasPackToUnlock());
  const int chest = GameData::GetStarChestProgress();
  const int pack = NewPackController::GetLevelProgressUnlockPack();
  const fs::path store = eng::Prefs::file();
  struct Cut {
    fs::path dir;
    int shown;   // the star counter at the cut
    bool final;  // the counting was over: every star is owed
  };
  std::vector<Cut> cuts;
  bool counted = false;
  auto cut = [&] {
    const fs::path dir = h->saveDir() / ("cut-" + std::to_string(cuts.size()));
    fs::create_directories(dir);
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(store.string() + suffix))
        fs::copy_file(store.string() + suffix, dir / (std::string(eng::Prefs::kFileName) + suffix));
    cuts.push_back({dir, screen().StarCount, counted});
  };
  eng::Prefs::SetBeforeWrite(cut);
  std::vector<DragableObject*> all = board().DragableObjects();
  board().DragableObjects().clear();
  for (auto* o : all) o->gameObject().SetActive(false);
  board().CheckClearedBoard();
  StepUntil([&] { return Top() == ScreenNames::StarMultiple && !sm().IsBusy(); }, 15.f);
  ASSERT_EQ(Top(), ScreenNames::StarMultiple);
  counted = true;
  h->Step(1.f);
  cut();  // killed while the popup waits for its claim
  ASSERT_TRUE(Press("StarMultiple/Panel/ButtonClaim"));
  StepUntil([&] { return !sm().IsBusy() && Top() != ScreenNames::StarMultiple && !Top().empty(); }, 10.f);
  eng::Prefs::SetBeforeWrite({});
  const int stars = screen().StarCount;
  ASSERT_GE(stars, 2);
  ASSERT_EQ(GameData::GetStarChestProgress(), chest + stars);
  cuts.push_back({store.parent_path(), stars, true});  // and after the last write
  for (size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(eng::Prefs::OpenCopy(cuts[i].dir));
    ChestClaim::Recover();
    WonStars::Recover();
    const int banked = GameData::GetStarChestProgress() - chest;
    const int packStep = NewPackController::GetLevelProgressUnlockPack() - pack;
    EXPECT_FALSE(eng::Prefs::HasKey(WonStars::kPendingKey));
    EXPECT_FALSE(eng::Prefs::HasKey(PackProgress::kPendingKey));
    if (GameData::GetCurrentLevel() == 5) {  // cut before the win: the level is played again
      EXPECT_EQ(banked, 0);
      EXPECT_EQ(packStep, 0);
      continue;
    }
    EXPECT_EQ(packStep, 1);
    if (cuts[i].final) EXPECT_EQ(banked, stars);
    // While the clock counts, the star that has just landed may not be stored yet.
    else EXPECT_TRUE(banked >= cuts[i].shown - 1 && banked <= stars) << banked << " of " << cuts[i].shown;
  }
  ASSERT_TRUE(eng::Prefs::Open(store.parent_path()));
}

}  // namespace
}  // namespace tt::test
