// What a player pays for and what a level resumes as, on the real game scene: a coin continue
// cut short by a kill is owed and granted on the next Play; the skip and the free-coins video
// land whole; a board emptied as the clock runs out is a win; Extra Time, the stars and a
// restart from pause resume (or not) as the player left them; a lost board is never saved.
#include <unistd.h>

#include <filesystem>

#include "ads/AdsManager.h"
#include "app/GameSceneFixture.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"
#include "levels/LevelHelper.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/SaveLoadManager.h"
#include "progression/ChestClaim.h"
#include "progression/ProfileJournal.h"
#include "progression/WonStars.h"
#include "common/Constant.h"
#include "screens/CoinPart.h"
#include "screens/StateFail.h"
#include "screens/StateTimeUp.h"
#include "services/DeviceClock.h"
#include "services/TimeFromEventHelper.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;
namespace N = ScreenNames;

class PaidAndResumed : public GameSceneFixture {
 protected:
  void SetUp() override {
    UseInstantLocalAds();
    DeviceClock::Freeze(DateTime::FromUnixSeconds(1.8e9));
    GameSceneFixture::SetUp();
    h->StepFrames(2);
    StepUntil([] { return RemoteConfigMgr::isFinish; }, 6.f);
    Tune();
  }
  // Remote values as the tests assume them (the start-up's read sets its own).
  void Tune() {
    RemoteConfigMgr::optionLimitVideoContinue = 2;  // the coin part: coin continue and free coins
    RemoteConfigMgr::enableSkip = 0;
  }
  void TearDown() override {
    eng::Prefs::SetBeforeWrite({});
    DeviceClock::Release();
    GameSceneFixture::TearDown();
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  // The store's files as a kill now would leave them, in a folder of their own.
  fs::path Cut() {
    const fs::path store = eng::Prefs::file();
    const fs::path dir = base / ("cut-" + std::to_string(cuts++));
    fs::create_directories(dir);
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(store.string() + suffix))
        fs::copy_file(store.string() + suffix, dir / (std::string(eng::Prefs::kFileName) + suffix));
    return dir;
  }
  // Every cut a kill just before a profile write would leave while `act` runs.
  std::vector<fs::path> CutsDuring(const std::function<void()>& act) {
    std::vector<fs::path> out;
    eng::Prefs::SetBeforeWrite([&] { out.push_back(Cut()); });
    act();
    eng::Prefs::SetBeforeWrite({});
    return out;
  }
  // The profile of a cut as the next start reads it (a journal left behind played forward).
  void ReadCut(const fs::path& dir) {
    ASSERT_TRUE(eng::Prefs::OpenCopy(dir));
    ProfileJournal::Recover();
  }
  // Back to the running game's own store after reading cuts.
  void BackToTheGame(const fs::path& live) { ASSERT_TRUE(eng::Prefs::Open(live)); }
  // The game started again on a cut, as after a kill: the start-up's recovery, then the scene.
  void RestartOn(const fs::path& dir) {
    parts = {};
    h.reset();
    eng::Prefs::Close();
    h = std::make_unique<GameHarness>();
    ASSERT_TRUE(eng::Prefs::Open(dir));
    ChestClaim::Recover();
    WonStars::Recover();
    eng::Input::SetScreenSize({1080, 1920});
    parts = GameScene::Build(h->scene());
    h->StepFrames(2);
    SettleScreens();
    StepUntil([] { return RemoteConfigMgr::isFinish; }, 6.f);
    Tune();
  }
  void PressHomePlay() {
    SettleScreens();
    ASSERT_TRUE(Press(std::string(N::Home) + "/Panel/Play"));
    SettleScreens();
  }
  // Leaves only the first kind's three on the board.
  std::vector<DragableObject*> LastThree() {
    std::vector<DragableObject*>& list = board().DragableObjects();
    std::vector<DragableObject*> last;
    for (DragableObject* o : list)
      if (o->Index() == list.front()->Index() && last.size() < 3) last.push_back(o);
    for (DragableObject* o : list)
      if (std::count(last.begin(), last.end(), o) == 0) o->gameObject().SetActive(false);
    list = last;
    return last;
  }
  void LoseByTimeUp() {
    clock().remainTime = 0.1f;
    h->Step(0.3f);
    SettleScreens();
  }

  // Cuts outlive the harness (a restart on one replaces it).
  fs::path base = fs::temp_directory_path() / ("tt-cuts-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  int cuts = 0;
  static constexpr const char* kCoinContinue = "TimeUp/Panel/CoinPart/ButtonCoinContinue";
};

// A kill at any write of a coin continue leaves the coins untaken and no continue, or the
// coins taken and the lost level saved as owed its continue: never the coins gone for nothing.
// Killed in the count-down, the next Play resumes the level with its continue: the tray made
// room on (a full tray) or the clock at a minute (time up), the coins taken once.
TEST_F(PaidAndResumed, ACoinContinueCutShortByAKillIsOwedAndGrantedOnThePlayAfter) {
  for (const bool fullTray : {true, false}) {
    SCOPED_TRACE(fullTray ? "full tray" : "time up");
    if (!fullTray) RestartOn(Cut());
    eng::Prefs::SetInt(GameData::KEY_DIAMOND, 150);
    PlayLevel(16);
    clock().remainTime = 10.f;
    const size_t objects = board().DragableObjects().size();
    if (fullTray) {
      FillTray();
    } else {
      tray().Add(DistinctKinds(2));  // a time-up continue leaves the tray as it is
      h->Step(0.3f);
      LoseByTimeUp();
    }
    SettleScreens();
    ASSERT_EQ(Top(), N::TimeUp);
    const size_t inTray = tray().Blocks().size();
    const fs::path live = eng::Prefs::file().parent_path();
    fs::path duringCount;
    const std::vector<fs::path> writes = CutsDuring([&] {
      ASSERT_TRUE(Press(kCoinContinue));
      h->Step(0.1f);  // the count-down runs
      duringCount = Cut();
      h->Step(0.6f);
      SettleScreens();
      h->Step(0.5f);
    });
    ASSERT_FALSE(sm().IsPopupShowing(N::TimeUp));
    EXPECT_EQ(GameData::GetGem(), 50);
    EXPECT_FALSE(GameData::HasSaveGame());  // granted: nothing owed any more
    ASSERT_GE(writes.size(), 2u);
    for (size_t i = 0; i < writes.size(); ++i) {
      SCOPED_TRACE(i);
      ReadCut(writes[i]);
      const bool owed = GameData::HasSaveGame() && GameData::GetGameData().find("\"continueOwed\":true") != std::string::npos;
      if (GameData::GetGem() == 150) {
        EXPECT_FALSE(GameData::HasSaveGame());
      } else if (i + 1 < writes.size()) {
        EXPECT_TRUE(GameData::GetGem() == 50 && owed) << GameData::GetGem();
      }
    }
    BackToTheGame(live);

    RestartOn(duringCount);
    EXPECT_EQ(GameData::GetGem(), 50);
    PressHomePlay();
    EXPECT_EQ(sm().CurrentStateName(), N::Game);
    EXPECT_FALSE(sm().IsPopupShowing(N::BoosterSelect));
    h->Step(0.5f);
    EXPECT_FALSE(sm().IsPopupShowing(N::TimeUp));
    EXPECT_FALSE(gm().DisableTouch());
    EXPECT_FALSE(board().IsOutOfBox());
    EXPECT_GE(clock().RemainTime(), 59.f);
    EXPECT_FLOAT_EQ(clock().MAXTime(), 60.f);
    EXPECT_EQ(board().DragableObjects().size() + tray().Blocks().size(), objects);
    EXPECT_EQ(tray().Blocks().size(), fullTray ? 0u : inTray);
    EXPECT_FALSE(GameData::HasSaveGame());  // the continue was granted once
    EXPECT_EQ(GameData::GetGem(), 50);
  }
}

// The last three tapped in the clock's final moments merge after it ran out: the board is
// empty, so the level is won, not offered a continue on a board with nothing left to play.
TEST_F(PaidAndResumed, TheLastThreeMergingAsTheClockRunsOutWinTheLevel) {
  PlayLevel(5);
  board().AddObjectToBoxManager(false, LastThree());
  clock().remainTime = 0.05f;
  StepUntil([&] { return board().IsComplete(); }, 3.f);
  EXPECT_TRUE(board().IsComplete());
  EXPECT_FALSE(clock().IsTimeUp());
  EXPECT_FALSE(sm().IsPopupShowing(N::TimeUp));
  EXPECT_EQ(GameData::GetCurrentLevel(), 6);
}

// A level played with Extra Time has more time than its maximum; paused, taken home and
// played again it resumes with that time and its stars, the booster not spent twice.
TEST_F(PaidAndResumed, ALevelWithExtraTimeResumesWithItsTimeAndStars) {
  eng::Prefs::SetInt(GameData::KEY_TIME_BOOSTER, 2);
  eng::Prefs::SetInt(GameData::KEY_LEVEL, StateBoosterSelection::kTimeUnlockLevelIndex);
  PressHomePlay();
  ASSERT_TRUE(Press(std::string(N::BoosterSelect) + "/Panel/Boosters/" + StateBoosterSelection::kTimeButton));
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  h->Step(4.f);
  ASSERT_GT(clock().RemainTime(), clock().MAXTime());
  screen().StarCount = 7;
  const size_t objects = board().DragableObjects().size();
  ASSERT_TRUE(Press("Game/SafeArea/TopBar/TRButton/Pause"));
  const float left = clock().RemainTime();
  RestartOn(Cut());  // killed while paused
  PressHomePlay();
  EXPECT_FALSE(sm().IsPopupShowing(N::BoosterSelect));  // resumed, not a fresh level
  EXPECT_FLOAT_EQ(clock().RemainTime(), left);
  EXPECT_EQ(board().DragableObjects().size(), objects);
  EXPECT_EQ(screen().StarCount, 7);
  EXPECT_EQ(screen().StarQuanlity->text(), "7");
  EXPECT_EQ(GameData::GetTimeBooster(), 1);
}

// Saved while Extra Time's minute is still on its way in (the clock held for it, then counting
// up), the snapshot holds the minute the booster paid for.
TEST_F(PaidAndResumed, ASnapshotTakenWhileExtraTimeArrivesHoldsItsMinute) {
  eng::Prefs::SetInt(GameData::KEY_TIME_BOOSTER, 2);
  eng::Prefs::SetInt(GameData::KEY_LEVEL, StateBoosterSelection::kTimeUnlockLevelIndex);
  PressHomePlay();
  ASSERT_TRUE(Press(std::string(N::BoosterSelect) + "/Panel/Boosters/" + StateBoosterSelection::kTimeButton));
  PressPlay();
  StepUntil([&] { return clock().IsAddingTime(); }, 30.f);
  ASSERT_TRUE(clock().IsAddingTime());
  const float withMinute = clock().RemainTime() + GameManager::kExtraTimeSeconds;
  for (int moment = 0; moment < 2; ++moment) {
    SCOPED_TRACE(moment == 0 ? "held" : "counting up");
    if (moment == 1) StepUntil([&] { return clock().RemainTime() > withMinute - 50.f; }, 5.f);
    ASSERT_TRUE(clock().IsAddingTime());
    parts.saves->UpdateGameData();
    parts.saves->InitGameData();
    LevelSnapshot snap;
    std::string why;
    ASSERT_TRUE(SaveLoadManager::FromJson(parts.saves->currentGameData(), snap, why)) << why;
    EXPECT_NEAR(snap.remainTime, withMinute, 0.05f);
  }
}

// Sent to the background while a Hint's take flies to the tray, the level saves with those
// objects in the tray: a sound snapshot, kinds in threes.
TEST_F(PaidAndResumed, ASnapshotDuringAHintsFlightHoldsTheObjectsOnTheirWay) {
  PlayLevel(5);
  PickThreeOfAKind();
  ASSERT_EQ(board().handingOff().size(), 3u);
  gm().OnApplicationPause(true);
  gm().OnApplicationPause(false);
  ASSERT_TRUE(GameData::HasSaveGame());
  parts.saves->InitGameData();
  LevelSnapshot snap;
  std::string why;
  ASSERT_TRUE(SaveLoadManager::FromJson(parts.saves->currentGameData(), snap, why)) << why;
  EXPECT_EQ(std::count_if(snap.dragableObjs.begin(), snap.dragableObjs.end(), [](auto& o) { return o.onBox; }), 3);
}

// Resumed after a kill, the tray's objects go back into the tray in their order and the
// board's to where they lay.
TEST_F(PaidAndResumed, AResumedLevelPutsTheTrayAndTheBoardBackAsTheyWere) {
  PlayLevel(5);
  tray().Add(DistinctKinds(2));
  h->Step(1.f);
  std::vector<int> trayKinds;
  for (const DragableObject* o : tray().Blocks()) trayKinds.push_back(o->Index());
  std::vector<glm::vec3> onBoard;
  std::vector<glm::quat> turned;
  for (const DragableObject* o : board().DragableObjects()) {
    onBoard.push_back(o->transform().position());
    turned.push_back(o->transform().rotation());
  }
  ASSERT_TRUE(Press("Game/SafeArea/TopBar/TRButton/Pause"));
  RestartOn(Cut());
  ASSERT_TRUE(Press(std::string(N::Home) + "/Panel/Play"));
  std::vector<int> restoredKinds;
  for (const DragableObject* o : tray().Blocks()) restoredKinds.push_back(o->Index());
  EXPECT_EQ(restoredKinds, trayKinds);
  ASSERT_EQ(board().DragableObjects().size(), onBoard.size());
  for (size_t i = 0; i < onBoard.size(); ++i) {
    const eng::Transform& t = board().DragableObjects()[i]->transform();
    EXPECT_LT(glm::distance(t.position(), onBoard[i]), 0.2f) << i;
    EXPECT_GT(std::abs(glm::dot(t.rotation(), turned[i])), 0.99f) << i;
  }
}

// A lost board is no level in play: sent to the background while "Out of Space!" or "Time's
// Up!" shows, nothing is saved, and after a kill Play starts the level afresh through the
// booster selection (the loss stands, as when the player declines).
TEST_F(PaidAndResumed, ALostBoardIsNeverSavedAndPlayStartsItAfresh) {
  for (const bool fullTray : {true, false}) {
    SCOPED_TRACE(fullTray ? "full tray" : "time up");
    PlayLevel(16);
    if (fullTray) FillTray();
    else LoseByTimeUp();
    SettleScreens();
    ASSERT_EQ(Top(), N::TimeUp);
    gm().OnApplicationPause(true);
    gm().OnApplicationPause(false);
    EXPECT_FALSE(GameData::HasSaveGame());
    RestartOn(Cut());
    PressHomePlay();
    EXPECT_EQ(Top(), N::BoosterSelect);
    RestartOn(Cut());
  }
}

// Pause, then Restart: the old board is abandoned at once, so a kill before the new level
// starts does not resume it.
TEST_F(PaidAndResumed, RestartFromPauseForgetsTheOldBoard) {
  PlayLevel(5);
  ASSERT_TRUE(Press("Game/SafeArea/TopBar/TRButton/Pause"));
  ASSERT_TRUE(GameData::HasSaveGame());
  SettleScreens();
  ASSERT_TRUE(Press("Pause/Panel/Restart"));
  EXPECT_FALSE(GameData::HasSaveGame());
  SettleScreens();
  EXPECT_EQ(Top(), N::BoosterSelect);
}

// A skip by coins pays and moves on in one change: every kill leaves the coins and the level
// together. Exactly the price is enough.
TEST_F(PaidAndResumed, ASkipByCoinsLandsWholeAndExactlyThePriceIsEnough) {
  RemoteConfigMgr::enableSkip = 2;
  RemoteConfigMgr::minLevelFailCount = 1;
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 9);
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, StateFail::COIN_TO_SKIP);
  sm().LoadPopup(N::Fail);
  SettleScreens();
  ASSERT_EQ(Top(), N::Fail);
  const fs::path live = eng::Prefs::file().parent_path();
  const std::vector<fs::path> writes = CutsDuring([&] { ASSERT_TRUE(Press("Fail/Panel/Skip")); });
  EXPECT_EQ(GameData::GetGem(), 0);
  EXPECT_EQ(GameData::GetCurrentLevel(), 10);
  StepUntil([&] { return Top() == N::BoosterSelect; }, 3.f);
  EXPECT_EQ(Top(), N::BoosterSelect);  // not the shop
  SettleScreens();
  EXPECT_FALSE(sm().IsPopupShowing(N::Fail));
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(i);
    ReadCut(writes[i]);
    const int coins = GameData::GetGem(), level = GameData::GetCurrentLevel();
    EXPECT_TRUE((coins == StateFail::COIN_TO_SKIP && level == 9) || (coins == 0 && level == 10)) << coins << " " << level;
  }
  BackToTheGame(live);
}

// The free-coins video's coins, the day's stamp and the day's count land together.
TEST_F(PaidAndResumed, FreeCoinsFromTheVideoLandWithTheDaysCount) {
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, 5);
  eng::Prefs::SetInt(StateTimeUp::kVideoCoinCountKey, Constant::VIDEO_COIN_PER_DAY - 1);  // the day's last
  TimeFromEventHelper::OnEventExecute(TimeFromEventHelper::kVideoCoin);
  sm().LoadPopup(N::TimeUp);
  SettleScreens();
  StepUntil([&] { return AdsManager::I()->IsRewardAvailable(); }, 20.f);
  h->Step(0.6f);
  ASSERT_TRUE(Press("TimeUp/Panel/CoinPart/VideoReward"));
  StepUntil([&] { return h->scene().Find("AdOverlay/Close") != nullptr; }, 5.f);
  h->Step(2.5f);
  const fs::path live = eng::Prefs::file().parent_path();
  const std::vector<fs::path> writes = CutsDuring([&] {
    ASSERT_TRUE(Press("AdOverlay/Close"));
    h->Step(0.5f);
  });
  EXPECT_EQ(GameData::GetGem(), 15);
  ASSERT_FALSE(writes.empty());
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(i);
    ReadCut(writes[i]);
    const int coins = GameData::GetGem(), count = eng::Prefs::GetInt(StateTimeUp::kVideoCoinCountKey);
    EXPECT_TRUE((coins == 5 && count == 9) || (coins == 15 && count == 10)) << coins << " " << count;
  }
  BackToTheGame(live);
}

// A video answer that comes after the popup gave up on it (the video closed early, the game
// resumed) is dropped: it neither continues the level nor pays the coins.
TEST_F(PaidAndResumed, AVideoAnswerAfterThePopupGaveUpIsDropped) {
  struct Case {
    int option;
    const char* button;
  } cases[] = {{1, "TimeUp/Panel/FreePart/VideoContinue"}, {2, "TimeUp/Panel/CoinPart/VideoReward"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    RemoteConfigMgr::optionLimitVideoContinue = c.option;
    eng::Prefs::SetInt(GameData::KEY_DIAMOND, 5);
    sm().LoadPopup(N::TimeUp);
    SettleScreens();
    StepUntil([&] { return AdsManager::I()->IsRewardAvailable(); }, 20.f);
    h->Step(0.6f);
    // A first video closed early: from then on the adapter reports a video as showing at
    // once, so the popup waits for an answer and gives up on it when the game resumes.
    ASSERT_TRUE(Press(c.button));
    StepUntil([&] { return h->scene().Find("AdOverlay/Close") != nullptr; }, 5.f);
    ASSERT_TRUE(Press("AdOverlay/Close"));
    h->Step(0.5f);
    SettleScreens();
    StepUntil([&] { return AdsManager::I()->IsRewardAvailable(); }, 20.f);
    h->Step(StateTimeUp::kNoThanksDelay);
    ASSERT_TRUE(Press(c.button));
    StepUntil([&] { return h->scene().Find("AdOverlay/Close") != nullptr; }, 5.f);
    h->Step(1.f);
    AdsManager::ResumeGame();  // as if the video had closed without a word
    h->Step(RewardVideoWatch::kGrace + 1.5f);
    EXPECT_FALSE(AdsManager::IsGamePausedForAd());
    ASSERT_TRUE(Press("AdOverlay/Close"));  // then its reward arrives after all
    h->Step(0.5f);
    SettleScreens();
    EXPECT_EQ(Top(), N::TimeUp);
    EXPECT_EQ(GameData::GetGem(), 5);
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateTimeUp::FREE_CONTINUE));
    sm().ExitPopUpAll();
    h->Step(0.6f);
  }
}

}  // namespace
}  // namespace tt::test
