// The road after a won level through the real game scene: the star multiplier (zones, the
// plain and the video claim, a skipped video), the level-cleared popup (the chest that hides
// Next, the pack bar, the rating rule, Home) and the game's buttons on every screen.
#include <string>
#include <vector>

#include "ads/AdsLimiter.h"
#include "app/AutoPlayer.h"
#include "ads/AdsManager.h"
#include "ads/AdsObjects.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "GameSceneFixture.h"
#include "platform/Haptics.h"
#include "persistence/SaveGameManager.h"
#include "platform/LocalAdNetwork.h"
#include "progression/NewPackController.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateClear.h"
#include "screens/StateStarMultiple.h"
#include "services/DeviceClock.h"
#include "services/TimeFromEventHelper.h"
#include "widgets/CustomBaseButton.h"

namespace tt::test {
namespace {

namespace N = ScreenNames;

const std::string kVideo = std::string(N::StarMultiple) + "/Panel/" + StateStarMultiple::kMultipleButton;
const std::string kClaim = std::string(N::StarMultiple) + "/Panel/" + StateStarMultiple::kClaimButton;
const std::string kNext = std::string(N::Clear) + "/Panel/" + StateClear::kNextButton;
const std::string kHome = std::string(N::Clear) + "/Panel/" + StateClear::kHomeButton;
const std::string kAdClose = std::string(LocalAdNetwork::kOverlayName) + "/Close";

class AfterWin : public GameSceneFixture {
 protected:
  // The local ad network with quick ads; closeEarly: the player closes every ad at once.
  void BringAds(bool closeEarly = false) {
    // The close-early player reacts after a second: the video must be longer to go unpaid.
    eng::SaveDir::Set(h->saveDir());
    eng::Settings::SetString(eng::Settings::kAdAppKey, "local-test-key");
    eng::Settings::SetNumber(eng::Settings::kAdLoadLatency, 0.1);
    eng::Settings::SetNumber(eng::Settings::kAdFillRate, 1.0);
    eng::Settings::SetNumber(eng::Settings::kAdRewardedSeconds, closeEarly ? 3.0 : 0.5);
    eng::Settings::SetNumber(eng::Settings::kAdInterstitialSeconds, 0.2);
    eng::Settings::SetBool(eng::Settings::kAdCloseEarly, closeEarly);
    AdsObjects::Build(h->scene());
    AdsManager::I()->Config.AdsFirstDelayTime = 0.5f;
    AdsManager::I()->RegisterSaveData();
    SaveGameManager::I().Load(true, false);
    StepUntil([] { return AdsManager::I() && AdsManager::I()->IsRewardAvailable(); }, 10.f);
  }

  // Wins level `levelIndex` as a player does: the last triple leaves the board.
  void Win(int levelIndex) {
    PlayLevel(levelIndex);
    std::vector<DragableObject*> all = board().DragableObjects();
    board().DragableObjects().clear();
    tray().Add(std::vector<DragableObject*>(all.begin(), all.begin() + 3));
    for (auto* o : all) o->gameObject().SetActive(false);
    board().CheckClearedBoard();
    StepUntil([&] { return !Top().empty() && !sm().IsBusy(); }, 15.f);
  }

  StateStarMultiple& multiplier() {
    return *dynamic_cast<StateStarMultiple*>(sm().FindPopupByName(N::StarMultiple));
  }
  StateClear& cleared() { return *dynamic_cast<StateClear*>(sm().FindPopupByName(N::Clear)); }

  // The multiplier with `stars` earned and the indicator held at x.
  void HoldIndicatorAt(int stars, float x) {
    screen().StarCount = stars;
    eng::Tweens::Pause(eng::TweenId(StateStarMultiple::kIndicatorTween));
    multiplier().Indicator->anchoredPosition.x = x;
  }
};

TEST(StarMultiplierZones, TheZoneUnderTheIndicatorOwnsItsLeftEdge) {
  const std::vector<float> levels{60.9f, 157.7f, 235.4f, 309.1f};
  struct Case {
    float x;
    int m;
  } cases[] = {{0.f, 5},      {-60.9f, 5},   {60.8f, 5},    {60.9f, 4},  {-61.f, 4},  {-157.7f, 4},
               {157.6f, 4},   {157.7f, 3},   {-157.8f, 3},  {-235.4f, 3}, {235.3f, 3}, {235.4f, 2},
               {-235.5f, 2},  {-267.f, 2},   {267.f, 2}};
  for (const Case& c : cases) EXPECT_EQ(StateStarMultiple::MultipleAt(c.x, levels), c.m) << c.x;
}

TEST_F(AfterWin, TwelveStarsAtTheCentreWithAVideoAddSixtyAndTheClearedPopupFollows) {
  BringAds();
  Win(2);
  ASSERT_EQ(Top(), N::StarMultiple);
  const int chest = GameData::GetStarChestProgress();
  h->Step(0.6f);  // the availability poll
  ASSERT_TRUE(multiplier().ButtonMultiple->IsInteractable());
  HoldIndicatorAt(12, 0.f);
  ASSERT_TRUE(Press(kVideo));
  ASSERT_TRUE(multiplier().videoPending());
  Press(kClaim);  // the plain claim waits for the video's answer
  EXPECT_EQ(GameData::GetStarChestProgress(), chest);
  EXPECT_FALSE(multiplier().didGetStars);
  h->Step(0.7f);  // the video runs to its reward
  ASSERT_TRUE(Press(kAdClose));
  StepUntil([&] { return Top() == N::Clear && !sm().IsBusy(); }, 5.f);
  EXPECT_EQ(GameData::GetStarChestProgress(), chest + 60);
  EXPECT_EQ(eng::Prefs::GetInt(StateStarMultiple::kStarMultipleCountKey, 0),
            StateStarMultiple::kStarMultipleCountAfterVideo);
  EXPECT_EQ(Top(), N::Clear);
  EXPECT_EQ(multiplier().TextStarQuanlity->text(), std::string(StateStarMultiple::kStarFormat) + "60");
  // Level number 4 next, the first level chest at 5: nothing waits, Next shows.
  EXPECT_TRUE(cleared().ButtonNext->gameObject().activeSelf());
  EXPECT_FALSE(cleared().TextReward->gameObject().activeSelf());
}

// A x3 video claim counts "starVideo3Count" and reports the milestones (before 2 to 5, or 9).
TEST_F(AfterWin, AThreeTimesVideoClaimIsCountedAndReported) {
  BringAds();
  std::vector<std::string> events;
  GameData::Events().TrackEvent = [&](std::string_view name) { events.emplace_back(name); };
  eng::Prefs::SetInt(StateStarMultiple::kStarVideo3CountKey, 2);
  Win(2);
  ASSERT_EQ(Top(), N::StarMultiple);
  const int chest = GameData::GetStarChestProgress();
  h->Step(0.6f);
  HoldIndicatorAt(10, 200.f);  // the x3 zone
  ASSERT_TRUE(Press(kVideo));
  h->Step(0.7f);
  ASSERT_TRUE(Press(kAdClose));
  StepUntil([&] { return Top() == N::Clear && !sm().IsBusy(); }, 5.f);
  EXPECT_EQ(GameData::GetStarChestProgress(), chest + 30);
  EXPECT_EQ(eng::Prefs::GetInt(StateStarMultiple::kStarVideo3CountKey, 0), 3);
  EXPECT_NE(std::find(events.begin(), events.end(), "ua_claim_star_video_3"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "StarVideo3_3"), events.end());
}

TEST(StarVideo3Milestones, OnlyAfterTwoToFiveOrNine) {
  for (int before = 0; before <= 11; ++before)
    EXPECT_EQ(StateStarMultiple::IsStarVideo3Milestone(before), (before >= 2 && before <= 5) || before == 9) << before;
}

TEST_F(AfterWin, APlainClaimAddsTheStarsAsTheyAreOnceAndCountsTheClaim) {
  Win(3);
  ASSERT_EQ(Top(), N::StarMultiple);
  const int chest = GameData::GetStarChestProgress();
  HoldIndicatorAt(12, 0.f);
  // Without the ads facade no video is on offer: the video button refuses.
  h->Step(0.6f);
  EXPECT_FALSE(multiplier().ButtonMultiple->IsInteractable());
  Press(kVideo);
  EXPECT_FALSE(multiplier().videoPending());
  ASSERT_TRUE(Press(kClaim));
  Press(kClaim);  // a second press while the popup leaves
  StepUntil([&] { return Top() == N::Clear && !sm().IsBusy(); }, 5.f);
  EXPECT_EQ(GameData::GetStarChestProgress(), chest + 12);
  EXPECT_EQ(eng::Prefs::GetInt(StateStarMultiple::kStarMultipleCountKey, 0), 1);
  // Level number 5 next: the first level chest is due at home, so Next hides.
  EXPECT_FALSE(cleared().ButtonNext->gameObject().activeSelf());
  EXPECT_TRUE(cleared().TextReward->gameObject().activeSelf());
}

TEST_F(AfterWin, TheStarChestStopsAtItsLimit) {
  Win(2);
  ASSERT_EQ(Top(), N::StarMultiple);
  GameData::IncreaseStarChestProgress(Constant::STAR_CHEST_REWARD_TIME - 5 - GameData::GetStarChestProgress());
  HoldIndicatorAt(12, 0.f);
  ASSERT_TRUE(Press(kClaim));
  StepUntil([&] { return Top() == N::Clear && !sm().IsBusy(); }, 5.f);
  EXPECT_EQ(GameData::GetStarChestProgress(), Constant::STAR_CHEST_REWARD_TIME);
  // A full star chest waits on the home screen: no Next, the reward text instead.
  EXPECT_FALSE(cleared().ButtonNext->gameObject().activeSelf());
  EXPECT_TRUE(cleared().TextReward->gameObject().activeSelf());
  EXPECT_FALSE(Press(kNext));
}

TEST_F(AfterWin, ASkippedVideoLeavesTheIndicatorSwingingAndThePopupOpen) {
  BringAds(/*closeEarly=*/true);
  Win(2);
  ASSERT_EQ(Top(), N::StarMultiple);
  const int chest = GameData::GetStarChestProgress();
  h->Step(0.6f);
  HoldIndicatorAt(12, 0.f);
  ASSERT_TRUE(Press(kVideo));
  StepUntil([&] { return !multiplier().videoPending(); }, 3.f);
  EXPECT_FALSE(multiplier().videoPending());
  const float x0 = multiplier().Indicator->anchoredPosition.x;
  h->Step(0.3f);
  EXPECT_NE(multiplier().Indicator->anchoredPosition.x, x0);
  EXPECT_EQ(Top(), N::StarMultiple);
  EXPECT_EQ(GameData::GetStarChestProgress(), chest);
  EXPECT_FALSE(multiplier().didGetStars);
  // The plain claim still works.
  ASSERT_TRUE(Press(kClaim));
  StepUntil([&] { return Top() == N::Clear && !sm().IsBusy(); }, 5.f);
  EXPECT_EQ(GameData::GetStarChestProgress(), chest + 12);
}

TEST_F(AfterWin, TheIndicatorSwingsAcrossItsRangeAndTheButtonFollowsTheZone) {
  Win(2);
  ASSERT_EQ(Top(), N::StarMultiple);
  float lo = 0.f, hi = 0.f;
  for (int i = 0; i < 90; ++i) {
    h->StepFrames(1);
    const float x = multiplier().Indicator->anchoredPosition.x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    EXPECT_EQ(multiplier().TextMultiple->text(), "Claim x" + std::to_string(multiplier().MultipleIndex()));
  }
  EXPECT_LT(lo, -250.f);
  EXPECT_GT(hi, 250.f);
  EXPECT_GE(lo, -267.f);
  EXPECT_LE(hi, 267.f);
}

TEST_F(AfterWin, NextAfterLevelTwoOpensTheRatingOncePerDayAndNeverOnceRated) {
  DeviceClock::Freeze(DateTime::FromUnixSeconds(1'800'000'000));
  Win(1);  // level number 2: no multiplier
  ASSERT_EQ(Top(), N::Clear);
  h->Step(1.5f);  // the pack bar
  ASSERT_TRUE(Press(kNext));
  SettleScreens();
  EXPECT_EQ(Top(), N::Rating);
  EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateClear::RATING_KEY));
  // The same day: never again; the next day, yes, unless the player rated.
  EXPECT_FALSE(StateClear::ShouldShowRating(1, 1));
  DeviceClock::Shift(TimeSpan(std::chrono::hours(24)));
  EXPECT_TRUE(StateClear::ShouldShowRating(1, 1));
  EXPECT_TRUE(StateClear::ShouldShowRating(7, 2));   // the second showing since the start
  EXPECT_FALSE(StateClear::ShouldShowRating(7, 1));
  EXPECT_FALSE(StateClear::ShouldShowRating(7, 3));
  eng::Prefs::SetInt(StateClear::kRatedKey, 1);
  EXPECT_FALSE(StateClear::ShouldShowRating(1, 1));
  DeviceClock::Release();
}

TEST_F(AfterWin, NextWithoutTheRatingLeadsToTheBoosterSelection) {
  eng::Prefs::SetInt(StateClear::kRatedKey, 1);
  Win(1);
  ASSERT_EQ(Top(), N::Clear);
  h->Step(1.5f);
  ASSERT_TRUE(Press(kNext));
  SettleScreens();
  EXPECT_EQ(Top(), N::BoosterSelect);
}

TEST_F(AfterWin, ThePackBarRunsFromTheLevelBeforeAndHoldsTouchesMeanwhile) {
  Win(0);  // the first pack needs 2 levels: this win is the first
  ASSERT_EQ(Top(), N::Clear);
  EXPECT_TRUE(cleared().HasPackToUnlockPart->activeSelf());
  EXPECT_FALSE(cleared().takesTouches());
  EXPECT_FALSE(Press(kNext) && Top() != N::Clear);
  h->Step(1.5f);
  EXPECT_EQ(cleared().ProgressText->text(), "50%");
  EXPECT_FLOAT_EQ(cleared().ProgressImage->fillAmount, 0.5f);
  EXPECT_TRUE(cleared().takesTouches());
}

TEST_F(AfterWin, AllPacksOutShowsTheNoPackPartAndZeroProgressShowsNothingRun) {
  eng::Prefs::SetInt(NewPackController::totalPackUnlockKey, static_cast<int>(NewPackController::packNames.size()));
  Win(0);
  ASSERT_EQ(Top(), N::Clear);
  EXPECT_FALSE(cleared().HasPackToUnlockPart->activeSelf());
  EXPECT_TRUE(cleared().NoPackToUnlockPart->activeSelf());
  EXPECT_TRUE(cleared().takesTouches());
}

TEST_F(AfterWin, HomeGoesHomeAndClearsTheBoard) {
  Win(0);
  ASSERT_EQ(Top(), N::Clear);
  h->Step(1.5f);
  ASSERT_TRUE(Press(kHome));
  SettleScreens();
  h->Step(0.5f);
  EXPECT_EQ(sm().CurrentStateName(), N::Home);
  EXPECT_EQ(Top(), "");
}

TEST_F(AfterWin, HomeAfterALaterLevelShowsTheWinHomeInterstitialFirst) {
  BringAds();
  StepUntil([] { return AdsManager::I()->IsInterstitialAvailabie(); }, 10.f);
  ASSERT_TRUE(AdsManager::I()->IsInterstitialAvailabie());
  Win(2);
  AdsLimiter::TimerForNextInterTime() = AdsLimiter::AdInterTime();  // the pacing allows one
  ASSERT_TRUE(Press(kClaim));
  StepUntil([&] { return Top() == N::Clear && !sm().IsBusy(); }, 5.f);
  h->Step(1.5f);
  ASSERT_TRUE(Press(kHome));
  StepUntil([&] { return h->scene().Find(LocalAdNetwork::kOverlayName) != nullptr; }, 3.f);
  ASSERT_NE(h->scene().Find(LocalAdNetwork::kOverlayName), nullptr);
  EXPECT_EQ(sm().CurrentStateName(), N::Game);  // waits for the ad
  h->Step(0.5f);
  ASSERT_TRUE(Press(kAdClose));
  StepUntil([&] { return sm().CurrentStateName() == N::Home && !sm().IsBusy(); }, 5.f);
  EXPECT_EQ(sm().CurrentStateName(), N::Home);
}

// The first two levels go home without the win-home interstitial, even when one is ready
// and the pacing allows it.
TEST_F(AfterWin, HomeAfterTheFirstTwoLevelsShowsNoInterstitial) {
  for (int won : {0, 1}) {
    SCOPED_TRACE(won);
    h = std::make_unique<GameHarness>();
    eng::Prefs::Close();
    Open(h->saveDir());
    BringAds();
    StepUntil([] { return AdsManager::I()->IsInterstitialAvailabie(); }, 10.f);
    ASSERT_TRUE(AdsManager::I()->IsInterstitialAvailabie());
    Win(won);
    StepUntil([&] { return Top() == N::Clear && !sm().IsBusy(); }, 5.f);
    ASSERT_EQ(Top(), N::Clear);
    AdsLimiter::TimerForNextInterTime() = AdsLimiter::AdInterTime();
    h->Step(1.5f);
    ASSERT_TRUE(Press(kHome));
    StepUntil([&] { return sm().CurrentStateName() == N::Home && !sm().IsBusy(); }, 3.f);
    EXPECT_EQ(h->scene().Find(LocalAdNetwork::kOverlayName), nullptr);
    EXPECT_EQ(sm().CurrentStateName(), N::Home);
  }
}

TEST_F(AfterWin, EveryScreenButtonIsTheGamesOwnWithItsScreensName) {
  std::vector<std::string> names;
  CustomBaseButton::Events().IsReady = [] { return true; };
  CustomBaseButton::Events().LogEvent = [&](std::string_view, std::string_view, std::string_view value) {
    names.emplace_back(value);
  };
  const int light = Haptics::count(HapticKind::Light);
  ASSERT_TRUE(Press(std::string(N::Home) + "/Panel/Play"));
  EXPECT_EQ(Haptics::count(HapticKind::Light), light + 1);
  SettleScreens();
  GameData::SetIsViBrate(false);  // the setting always wins
  ASSERT_TRUE(Press(std::string(N::BoosterSelect) + "/Panel/" + StateBoosterSelection::kPlayButton));
  EXPECT_EQ(Haptics::count(HapticKind::Light), light + 1);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "home_play");  // one style for every press name
  EXPECT_EQ(names[1], "booster_select_play");
  for (const char* popup : {N::StarMultiple, N::Clear}) {
    auto* root = sm().FindPopupByName(popup);
    for (auto* b : root->gameObject().GetComponentsInChildren<CustomBaseButton>(true))
      EXPECT_FALSE(b->buttonName.empty());
  }
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// The built-in player takes the video claim when one is on offer: the third level's stars
// reach the chest multiplied (2 to 5, where the indicator stood); the first two as they are.
TEST_F(AfterWin, TheAutoplayerClaimsTheMultiplierByVideo) {
  BringAds();
  // Four lines: the fourth is written when its multiplier opens, before it is claimed.
  AutoPlayer player(h->app(), h->scene(), 4);
  player.printLines = false;
  ASSERT_EQ(player.Run(nullptr), 0);
  ASSERT_EQ(player.lines().size(), 4u);
  const int s0 = player.lines()[0].stars, s1 = player.lines()[1].stars, s2 = player.lines()[2].stars;
  ASSERT_GT(s2, 0);
  const int multiplied = GameData::GetStarChestProgress() - s0 - s1;
  EXPECT_EQ(multiplied % s2, 0) << multiplied << " of " << s2;
  EXPECT_GE(multiplied / s2, 2);
  EXPECT_LE(multiplied / s2, 5);
}

}  // namespace
}  // namespace tt::test
