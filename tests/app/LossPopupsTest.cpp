// The popups around a lost level on the real game scene, with the ads up over the local ad
// network: the booster selection's arming rules and level start, the time-up popup's
// continue options and payments, the free-coins video, the failed popup's ways on and the
// restart reduction reaching the next start.
#include "ads/AdsManager.h"
#include "engine/ui/SpriteAtlas.h"
#include "ads/AdsObjects.h"
#include "app/GameSceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/LevelFailSupporter.h"
#include "levels/LevelHelper.h"
#include "levels/RemoteConfigMgr.h"
#include "screens/CoinPart.h"
#include "screens/StateFail.h"
#include "screens/StateTimeUp.h"
#include "services/DeviceClock.h"
#include "services/TimeFromEventHelper.h"
#include "widgets/CustomBaseButton.h"

namespace tt::test {
namespace {

namespace N = ScreenNames;

// Fixes the remote values and the clock before the scene is built, then drives the popups by their
// button paths and by time steps. A typical test sets remote values and stored counts, opens a
// popup with Open() or reaches it through a real loss, presses, lets the screens settle and checks
// both the popup and the stored profile. The remote values are static, so a test that needs others
// sets them before the popup opens. CloseAll() between cases makes the next Open() a fresh
// opening.
class LossPopups : public GameSceneFixture {
 protected:
  // The local ads are chosen before the base class builds the scene. 1.8e9 s falls on 08:00:00
  // UTC, well inside a day, so the minute that FinishVideo() adds never crosses into the next one.
  // A minimum fail count of 1 lets the first opening of the failed popup already count as enough.
  void SetUp() override {
    UseInstantLocalAds();
    DeviceClock::Freeze(DateTime::FromUnixSeconds(1.8e9));
    RemoteConfigMgr::optionLimitVideoContinue = 0;
    RemoteConfigMgr::continueWithTwoOption = true;
    RemoteConfigMgr::enableSkip = 0;
    RemoteConfigMgr::minLevelFailCount = 1;
    GameSceneFixture::SetUp();
    h->StepFrames(2);
  }
  void TearDown() override {
    DeviceClock::Release();
    GameSceneFixture::TearDown();
  }

  // These look the popup up on each call, and also work while it is closed: the coin continue's
  // test reads the coin text after the popup has gone.
  StateTimeUp& timeUp() { return *dynamic_cast<StateTimeUp*>(sm().FindPopupByName(N::TimeUp)); }
  StateFail& fail() { return *dynamic_cast<StateFail*>(sm().FindPopupByName(N::Fail)); }
  StateBoosterSelection& selection() {
    return *dynamic_cast<StateBoosterSelection*>(sm().FindPopupByName(N::BoosterSelect));
  }
  void Open(const char* popup) {
    sm().LoadPopup(popup);
    SettleScreens();
  }
  // Exits only when something is showing, so it can also be called with no popup open, as the skip
  // table does before its first opening. The 0.6 s step follows in both cases.
  void CloseAll() {
    if (!sm().showingPopups().empty()) sm().ExitPopUpAll();
    h->Step(0.6f);
  }
  void WaitForVideo() {
    StepUntil([&] { return AdsManager::I()->IsRewardAvailable(); }, 20.f);
    ASSERT_TRUE(AdsManager::I()->IsRewardAvailable());
    h->Step(0.6f);  // the popups poll the availability every 0.5 s
  }
  // The rewarded video now on screen: watched to its end, or closed at once (no reward).
  void FinishVideo(bool watch) {
    StepUntil([&] { return h->scene().Find("AdOverlay/Close") != nullptr; }, 5.f);
    if (watch) h->Step(2.5f);
    ASSERT_TRUE(Press("AdOverlay/Close"));
    h->Step(0.5f);  // the network's events land in the frames after the close
    // The frozen clock does not follow h->Step(), so each finished video moves it by exactly one
    // minute: 08:00:00 becomes 08:01:00. The countdown expected in the free-coins test depends on
    // this.
    DeviceClock::Shift(std::chrono::minutes(1));  // a stamp made now is in the past
    SettleScreens();
  }
  // Reaches the time-up popup through a real loss. Values that shape the popup, such as
  // optionLimitVideoContinue, have to be set before this call because the popup is already open
  // when it returns.
  void LoseOnAFullTray(int level) {
    PlayLevel(level);
    FillTray();
    SettleScreens();
    ASSERT_EQ(Top(), N::TimeUp);
  }
  // A null pointer counts as not shown, and so does an active object under an inactive parent.
  // Parts held by another component are passed as the address of their game object.
  static bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const CustomBaseButton* b) { return b && b->gameObject().activeInHierarchy(); }
};

// ---- time-up: which continue shows

TEST_F(LossPopups, ContinueOptionsFollowTheRemoteValuesAndTheDailyFreeContinue) {
  // Option 2 gives the coin part whatever else is set, and option 1 gives the free part without
  // the ribbon. Option 0 gives the free part, with its ribbon, only while the day's free continue
  // is due. The free-coin button needs the free part and twoOptions together. The background takes
  // its two-option height when the ribbon or that button shows: {0, false, true} has the ribbon
  // alone and still uses it.
  struct Case {
    int option;
    bool twoOptions, dailyFreeDue;
    bool freePart, ribbon, freeCoinButton;
    float backgroundY;
  } cases[] = {
      {2, true, true, false, false, false, StateTimeUp::kBackgroundYOneOption},
      {1, true, false, true, false, true, StateTimeUp::kBackgroundYTwoOptions},
      {1, false, true, true, false, false, StateTimeUp::kBackgroundYOneOption},
      {0, true, true, true, true, true, StateTimeUp::kBackgroundYTwoOptions},
      {0, false, true, true, true, false, StateTimeUp::kBackgroundYTwoOptions},
      {0, true, false, false, false, false, StateTimeUp::kBackgroundYOneOption},
      {7, true, false, false, false, false, StateTimeUp::kBackgroundYOneOption},  // read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " two " << c.twoOptions << " due " << c.dailyFreeDue);
    RemoteConfigMgr::optionLimitVideoContinue = c.option;
    RemoteConfigMgr::continueWithTwoOption = c.twoOptions;
    // Without a stamp the free continue is due. OnEventExecute() stamps it at the frozen time, so
    // it is used up for this day. Deleting the key first keeps one case's stamp out of the next.
    eng::Prefs::DeleteKey(StateTimeUp::FREE_CONTINUE);
    if (!c.dailyFreeDue) TimeFromEventHelper::OnEventExecute(StateTimeUp::FREE_CONTINUE);
    Open(N::TimeUp);
    StateTimeUp& t = timeUp();
    EXPECT_EQ(Shown(t.FreePart), c.freePart);
    EXPECT_EQ(Shown(t.CoinPartGroup), !c.freePart);
    EXPECT_EQ(Shown(t.DailyFreeBanner), c.ribbon);
    EXPECT_EQ(Shown(t.ButtonCoinContinueFreePart), c.freeCoinButton);
    EXPECT_FLOAT_EQ(t.RBackground->anchoredPosition.y, c.backgroundY);
    EXPECT_EQ(t.bannerHidden(), !c.freePart);
    CloseAll();
  }
}

TEST_F(LossPopups, TitlesAndNoThanksFollowTheKindOfLoss) {
  gm().timeUpIsTimeOut = true;
  Open(N::TimeUp);
  EXPECT_TRUE(Shown(timeUp().titleTimeUp));
  EXPECT_FALSE(Shown(timeUp().titleOutOfBox));
  EXPECT_TRUE(Shown(timeUp()._rtPanel60Seconds));
  EXPECT_FALSE(Press("TimeUp/Panel/NoThanks"));  // not touchable for two seconds
  EXPECT_EQ(Top(), N::TimeUp);
  // 2.5 s covers the two seconds without touch and the fade after them, so alpha has reached
  // exactly 1.
  h->Step(2.5f);
  EXPECT_FLOAT_EQ(timeUp()._canvasGroupButtonNoThanks->alpha, 1.f);  // then faded in
  CloseAll();
  // The kind of loss is changed while the popup is closed, and the popup is opened again to take
  // the other title and panel.
  gm().timeUpIsTimeOut = false;
  Open(N::TimeUp);
  EXPECT_TRUE(Shown(timeUp().titleOutOfBox));
  EXPECT_TRUE(Shown(timeUp()._rtPanelMakeSomeRoom));
  EXPECT_FALSE(Shown(timeUp()._rtPanel60Seconds));
}

// ---- time-up: paying

TEST_F(LossPopups, CoinContinuePaysOnceCountsDownAndResumesTheLevel) {
  // Set before the loss so that the popup opens on its coin part; the fixture's option 0 would
  // show the free video while the day's free continue is due.
  RemoteConfigMgr::optionLimitVideoContinue = 2;
  LoseOnAFullTray(16);
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, 250);
  // The continue costs 100: the coins go from 250 to 150 and the spent credits from 250 to 350,
  // which crosses 300. A start of 150 would end at 250 and leave the milestone unreached.
  GameData::SetSpendCredits(250);  // this continue passes the 300 coins milestone
  // The coins were written straight to the store after the popup had opened, so its label has to
  // be refreshed by hand.
  timeUp().UpdateCoinText();
  const std::string button = "TimeUp/Panel/CoinPart/ButtonCoinContinue";
  ASSERT_TRUE(Press(button));
  // The result is left unchecked because the press may or may not land. What counts is that the
  // coins stay at 150 and do not fall to 50.
  Press(button);  // a second press while the count runs
  EXPECT_EQ(GameData::GetGem(), 150);
  EXPECT_EQ(GameData::GetSpendCredits(), 350);
  EXPECT_TRUE(GameData::DidTrackFacebookSpendCredits());
  SettleScreens();
  h->Step(0.5f);
  EXPECT_EQ(GameData::GetGem(), 150);
  EXPECT_EQ(timeUp()._coinPart->CoinValue->text(), "150");
  EXPECT_FALSE(sm().IsPopupShowing(N::TimeUp));
  EXPECT_FALSE(gm().DisableTouch());
  EXPECT_TRUE(tray().Blocks().empty());  // the tray's toys went back to the board
}

TEST_F(LossPopups, CoinContinueWithTooFewCoinsOpensTheShopOverThePopup) {
  // One coin below the price is the closest amount that must still be refused. The shop opens on
  // top, the time-up popup stays beneath it, and the coins are untouched.
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, RemoteConfigMgr::coinToContinue - 1);
  RemoteConfigMgr::optionLimitVideoContinue = 2;
  Open(N::TimeUp);
  ASSERT_TRUE(Press("TimeUp/Panel/CoinPart/ButtonCoinContinue"));
  SettleScreens();
  EXPECT_EQ(Top(), N::Shop);
  EXPECT_TRUE(sm().IsPopupShowing(N::TimeUp));
  EXPECT_EQ(GameData::GetGem(), RemoteConfigMgr::coinToContinue - 1);
}

TEST_F(LossPopups, TheDaysFreeVideoContinueResumesOnceThenTheCoinPartShows) {
  LoseOnAFullTray(16);
  WaitForVideo();
  ASSERT_TRUE(Shown(timeUp().DailyFreeBanner));
  ASSERT_TRUE(Press("TimeUp/Panel/FreePart/VideoContinue"));
  FinishVideo(true);
  EXPECT_FALSE(sm().IsPopupShowing(N::TimeUp));
  EXPECT_FALSE(gm().DisableTouch());
  // The stamp was made at 08:00 and the clock now reads 08:01 on the same day, so the free
  // continue is not due. With option 0 still set, the next opening therefore falls back to the
  // coin part.
  EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateTimeUp::FREE_CONTINUE));
  Open(N::TimeUp);
  EXPECT_FALSE(Shown(timeUp().FreePart));
  EXPECT_TRUE(Shown(timeUp().CoinPartGroup));
}

TEST_F(LossPopups, AVideoContinueThatYieldsNoRewardEndsTheLevelAsDeclined) {
  RemoteConfigMgr::optionLimitVideoContinue = 1;
  Open(N::TimeUp);
  WaitForVideo();
  // Raised only after WaitForVideo(), so a video is available and the press is accepted; the
  // failure then comes from showing it. The free continue stays due because no reward was given.
  eng::Settings::SetNumber(eng::Settings::kAdShowFailRate, 1.0);  // the video fails to show
  ASSERT_TRUE(Press("TimeUp/Panel/FreePart/VideoContinue"));
  h->Step(0.5f);
  SettleScreens();
  EXPECT_EQ(Top(), N::Fail);
  EXPECT_FALSE(sm().IsPopupShowing(N::TimeUp));
  EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateTimeUp::FREE_CONTINUE));
}

// The facade does not answer a video closed before its reward, and after one such video the
// adapter reports every later video as showing at once: the popup must not wait for an
// answer for ever. Closed early, each video pays nothing and the popup takes presses again.
TEST_F(LossPopups, AVideoClosedBeforeItsRewardLeavesThePopupUsable) {
  // The first entry stands twice on purpose: the first early close brings the adapter into the
  // state described above, and the second run meets the same button in that state. The third
  // checks the coin video there too.
  struct Case {
    int option;
    const char* button;
  } cases[] = {{1, "TimeUp/Panel/FreePart/VideoContinue"},
               {1, "TimeUp/Panel/FreePart/VideoContinue"},
               {2, "TimeUp/Panel/CoinPart/VideoReward"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    RemoteConfigMgr::optionLimitVideoContinue = c.option;
    Open(N::TimeUp);
    WaitForVideo();
    const int coins = GameData::GetGem();
    ASSERT_TRUE(Press(c.button));
    FinishVideo(false);
    // Waits past the delay before NoThanks takes presses. The press that follows then shows that
    // the popup is no longer held up by the unanswered video.
    h->Step(StateTimeUp::kNoThanksDelay + 0.5f);
    ASSERT_EQ(Top(), N::TimeUp);
    ASSERT_TRUE(Press("TimeUp/Panel/NoThanks"));
    SettleScreens();
    EXPECT_EQ(Top(), N::Fail);
    EXPECT_EQ(GameData::GetGem(), coins);  // a closed video pays nothing
    CloseAll();
  }
}

TEST_F(LossPopups, FreeCoinVideosPayTenUpToTenADayThenShowACountdown) {
  RemoteConfigMgr::optionLimitVideoContinue = 2;
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, 5);
  Open(N::TimeUp);
  WaitForVideo();
  ASSERT_TRUE(Press("TimeUp/Panel/CoinPart/VideoReward"));
  FinishVideo(true);
  // The label counts up in an animation, so its text is compared only once that has ended: 5 coins
  // plus 10 make 15. One video used out of ten leaves 9 on the button.
  StepUntil([&] { return !timeUp()._coinPart->IsAnimating(); }, 3.f);
  EXPECT_EQ(GameData::GetGem(), 15);
  EXPECT_EQ(timeUp()._coinPart->CoinValue->text(), "15");
  EXPECT_EQ(eng::Prefs::GetInt(StateTimeUp::kVideoCoinCountKey), 1);
  EXPECT_EQ(timeUp().VideoCoinCountText->text(), "9");
  // The tenth video of the day: the button rests until the next UTC day.
  eng::Prefs::SetInt(StateTimeUp::kVideoCoinCountKey, 10);
  // Longer than the popup's 0.5 s poll, so the count written to the store has been noticed before
  // the button is checked.
  h->Step(0.6f);
  EXPECT_FALSE(timeUp().VideoReward->interactable);
  EXPECT_TRUE(Shown(timeUp().InactivePart));
  EXPECT_FALSE(Shown(timeUp().VideoCoinCount));
  // The video was watched at 08:00:00 UTC and a minute has passed: to 23:59:59 of that day.
  EXPECT_EQ(timeUp().VideoTimeText->text(), "15:58:59");
  // From 08:01 to 08:01 on the next UTC day. The following poll sets the stored count back to 0
  // and brings the button's active part back.
  DeviceClock::Shift(std::chrono::hours(24));
  h->Step(0.6f);
  EXPECT_EQ(eng::Prefs::GetInt(StateTimeUp::kVideoCoinCountKey), 0);
  EXPECT_TRUE(timeUp().VideoReward->interactable);
  EXPECT_TRUE(Shown(timeUp().VideoCoinCount));
  EXPECT_TRUE(Shown(timeUp().ActivePart));
  EXPECT_FALSE(Shown(timeUp().InactivePart));
}

TEST_F(LossPopups, NoThanksWarnsOfTheStarsFirstThenOpensFail) {
  // With no stars the first press goes straight to the failed popup. With 5 the first press only
  // swaps the panel for the warning, and it takes a second press to give up.
  for (int stars : {0, 5}) {
    SCOPED_TRACE(stars);
    screen().StarCount = stars;
    Open(N::TimeUp);
    h->Step(2.5f);
    ASSERT_TRUE(Press("TimeUp/Panel/NoThanks"));
    SettleScreens();
    if (stars > 0) {
      EXPECT_EQ(Top(), N::TimeUp);
      EXPECT_TRUE(Shown(&timeUp()._rtLoseStar->gameObject()));
      EXPECT_EQ(timeUp()._textStarLoseQuantity->text(), "<sprite name=\"RQ7B_StarSad\">5");
      // The sprite the text names exists, so the warning draws a star before the number.
      EXPECT_NE(eng::SpriteAtlas::Default().Find(StateTimeUp::kLoseStarSprite), nullptr);
      EXPECT_FALSE(Shown(timeUp()._rtPanelMakeSomeRoom));
      h->Step(0.4f);
      ASSERT_TRUE(Press("TimeUp/Panel/NoThanks"));
      SettleScreens();
    }
    EXPECT_EQ(Top(), N::Fail);
    CloseAll();
  }
}

// ---- level failed

TEST_F(LossPopups, SkipReplacesHomeAfterEnoughFailuresAsEnableSkipSays) {
  // Skip needs a fail count of at least minFailCount: with a minimum of 3, two failures still show
  // Home and the third shows Skip. enableSkip 0 turns it off and 2 asks for coins. 1 offers the
  // video until the day's free skip is used, then coins, while 3 keeps the video even after that.
  // The unlisted value 5 behaves like coins.
  struct Case {
    int enableSkip, minFailCount, failures;
    bool freeSkipUsedToday;
    bool skip, byVideo;
  } cases[] = {
      {0, 1, 3, false, false, false}, {2, 3, 2, false, false, false}, {2, 3, 3, false, true, false},
      {1, 1, 1, false, true, true},   {1, 1, 1, true, true, false},   {3, 1, 1, true, true, true},
      {5, 1, 1, false, true, false},
  };
  WaitForVideo();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enableSkip " << c.enableSkip << " min " << c.minFailCount << " failures "
                                    << c.failures);
    RemoteConfigMgr::enableSkip = c.enableSkip;
    RemoteConfigMgr::minLevelFailCount = c.minFailCount;
    GameData::ResetLevelFailCount();
    eng::Prefs::DeleteKey(StateFail::FREE_SKIP_LEVEL);
    if (c.freeSkipUsedToday) TimeFromEventHelper::OnEventExecute(StateFail::FREE_SKIP_LEVEL);
    // Each opening of the failed popup counts one failure, so the popup has to be closed before it
    // can count again. The last opening is the one checked, and its own failure is already
    // included.
    for (int i = 0; i < c.failures; ++i) {
      CloseAll();
      Open(N::Fail);
    }
    EXPECT_EQ(GameData::GetLevelFailCount(), c.failures);
    EXPECT_EQ(Shown(fail().ButtonSkip), c.skip);
    EXPECT_EQ(Shown(fail().ButtonHome), !c.skip);
    if (c.skip) {
      EXPECT_EQ(Shown(fail().PanelSkipVideo), c.byVideo);
      EXPECT_EQ(Shown(fail().PanelSkipCoin), !c.byVideo);
      EXPECT_EQ(Shown(&fail().PanelCoin->gameObject()), !c.byVideo);
    }
    CloseAll();
  }
}

TEST_F(LossPopups, SkipByCoinsPaysOnceAdvancesTheLevelOrOpensTheShopWhenShort) {
  RemoteConfigMgr::enableSkip = 2;
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 9);
  // One coin short: the shop opens and the level stays at 9, so a refused skip changes nothing.
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, StateFail::COIN_TO_SKIP - 1);
  Open(N::Fail);
  ASSERT_TRUE(Press("Fail/Panel/Skip"));
  SettleScreens();
  EXPECT_EQ(Top(), N::Shop);
  EXPECT_EQ(GameData::GetCurrentLevel(), 9);
  CloseAll();

  eng::Prefs::SetInt(GameData::KEY_DIAMOND, 250);
  Open(N::Fail);
  EXPECT_EQ(fail().PanelCoin->CoinValue->text(), "250");
  ASSERT_TRUE(Press("Fail/Panel/Skip"));
  // Pressed again while the first skip is under way. A second payment would leave 50 coins, and a
  // second advance would reach level 11.
  Press("Fail/Panel/Skip");
  EXPECT_EQ(GameData::GetGem(), 150);
  EXPECT_EQ(GameData::GetCurrentLevel(), 10);
  EXPECT_EQ(GameData::GetLevelFailCount(), 0);
  StepUntil([&] { return Top() == N::BoosterSelect; }, 3.f);
  EXPECT_EQ(Top(), N::BoosterSelect);
  // The selection was opened for the next level, so it must not be marked as a restart of the
  // failed one.
  EXPECT_FALSE(StateBoosterSelection::OpenWhenRestart());
}

TEST_F(LossPopups, SkipByVideoOnceADayThenByCoins) {
  RemoteConfigMgr::enableSkip = 1;
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 9);
  WaitForVideo();
  Open(N::Fail);
  ASSERT_TRUE(fail().isSkipByVideo);
  ASSERT_TRUE(Press("Fail/Panel/Skip"));
  FinishVideo(true);
  StepUntil([&] { return Top() == N::BoosterSelect; }, 3.f);
  EXPECT_EQ(GameData::GetCurrentLevel(), 10);
  EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateFail::FREE_SKIP_LEVEL));
  CloseAll();
  // Still the same UTC day, so the used free skip makes this opening ask for coins.
  Open(N::Fail);
  EXPECT_FALSE(fail().isSkipByVideo);
}

TEST_F(LossPopups, RestartLeavesOutTriplesByTheBoardLeftAndHomeClearsTheReduction) {
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, 0);
  LoseOnAFullTray(39);
  // Counted after the loss, since the reduction depends on how many objects are left on the board
  // at that moment. It must be above 0, or the comparisons below would also hold with no reduction
  // at all.
  const int onBoard = static_cast<int>(board().DragableObjects().size());
  const int reduction = LevelFailSupporter::GetObjectWillSubtract(onBoard);
  ASSERT_GT(reduction, 0);
  h->Step(2.5f);
  // With stars in hand NoThanks would first show its warning, and this single press would not
  // reach the failed popup.
  screen().StarCount = 0;
  ASSERT_TRUE(Press("TimeUp/Panel/NoThanks"));
  SettleScreens();
  ASSERT_TRUE(Press("Fail/Panel/Restart"));
  SettleScreens();
  // The reduction is still pending while the selection is open; the level started by PressPlay()
  // is the one that leaves those objects out.
  EXPECT_EQ(GameManager::ObjectCountToSubtract(), reduction);
  ASSERT_EQ(Top(), N::BoosterSelect);
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  EXPECT_EQ(gm().CurrentLevelIndex(), 39);
  EXPECT_EQ(gm().ObjectCount(), LevelHelper::GetObjectCountByLevel(39) - reduction);

  // A second loss on the reduced level, this time left through Home. That drops the pending
  // reduction but keeps the player on level 39.
  FillTray();
  SettleScreens();
  h->Step(2.5f);
  screen().StarCount = 0;
  ASSERT_TRUE(Press("TimeUp/Panel/NoThanks"));
  SettleScreens();
  ASSERT_TRUE(Press("Fail/Panel/Home"));
  SettleScreens();
  h->Step(0.5f);
  EXPECT_EQ(GameManager::ObjectCountToSubtract(), 0);
  EXPECT_EQ(sm().CurrentStateName(), N::Home);
  EXPECT_EQ(GameData::GetCurrentLevel(), 39);
}

// ---- booster selection

TEST_F(LossPopups, PreBoostersArmOnlyFromTheirLevelAndStayArmedWhileOwned) {
  eng::Prefs::SetInt(GameData::KEY_MAGNET, 1);
  eng::Prefs::SetInt(GameData::KEY_TIME_BOOSTER, 3);
  const std::string magnet = "StateBoosterSelect/Panel/Boosters/Magnet";
  // One level too early, with the armed flag already stored as 1: opening the selection must clear
  // it, although a magnet is owned.
  eng::Prefs::SetInt(GameData::KEY_LEVEL, StateBoosterSelection::kMagnetUnlockLevelIndex - 1);
  eng::Prefs::SetInt(StateBoosterSelection::MagnetKey, 1);
  Open(N::BoosterSelect);
  EXPECT_FALSE(StateBoosterSelection::IsMagnetActive());  // locked: always disarmed
  EXPECT_TRUE(Shown(selection().magnet().lockedPart));
  Press(magnet);
  EXPECT_FALSE(StateBoosterSelection::IsMagnetActive());
  CloseAll();

  eng::Prefs::SetInt(GameData::KEY_LEVEL, StateBoosterSelection::kMagnetUnlockLevelIndex);
  Open(N::BoosterSelect);
  EXPECT_TRUE(Shown(selection().magnet().unlockedPart));
  // Three time boosters are owned, yet the booster is still locked: the lock goes by level, not by
  // stock.
  EXPECT_TRUE(Shown(selection().time().lockedPart));
  EXPECT_EQ(selection().magnet().quantity->text(), "1");
  ASSERT_TRUE(Press(magnet));
  EXPECT_TRUE(StateBoosterSelection::IsMagnetActive());
  EXPECT_TRUE(Shown(selection().magnet().activePart));
  EXPECT_FALSE(Shown(selection().magnet().disactivePart));
  // A press toggles the choice. Disarmed with one magnet left shows the inactive part; the
  // out-of-stock part is for a count of 0.
  ASSERT_TRUE(Press(magnet));
  EXPECT_FALSE(StateBoosterSelection::IsMagnetActive());
  EXPECT_TRUE(Shown(selection().magnet().disactivePart));
  EXPECT_FALSE(Shown(selection().magnet().outOfStockPart));
  ASSERT_TRUE(Press(magnet));
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty() && !sm().IsBusy(); }, 30.f);
  // The magnet is used after the board has spawned and the screens are idle, so the stock is read
  // a little later.
  h->Step(3.f);
  EXPECT_EQ(GameData::GetMagnet(), 0);                    // one used at the start
  EXPECT_TRUE(StateBoosterSelection::IsMagnetActive());  // the choice stays

  // Out of magnets: the next opening shows it disarmed and out of stock; a press opens the shop.
  Open(N::BoosterSelect);
  EXPECT_FALSE(StateBoosterSelection::IsMagnetActive());
  EXPECT_TRUE(Shown(selection().magnet().outOfStockPart));
  EXPECT_FALSE(Shown(selection().magnet().disactivePart));
  ASSERT_TRUE(Press(magnet));
  SettleScreens();
  EXPECT_EQ(Top(), N::ShopBooster);
  EXPECT_EQ(StateGame::ShopBooster(), BoosterType::Magnet);
}

TEST_F(LossPopups, PlayIsIgnoredDuringTheEntryAndCloseShowsOnlyFromHome) {
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 4);
  SettleScreens();
  ASSERT_TRUE(Press("Home/Panel/Play"));
  EXPECT_TRUE(selection().isAnimating);
  EXPECT_TRUE(Shown(selection().ButtonClose));
  // Called directly so that the handler itself is tested during the entry animation. The two
  // frames after settling would let a wrongly accepted Play leave Home.
  selection().OnPlayClicked();  // (a press would meet the opening's shield)
  SettleScreens();
  h->StepFrames(2);
  EXPECT_EQ(sm().CurrentStateName(), N::Home);
  EXPECT_TRUE(sm().IsPopupShowing(N::BoosterSelect));
  ASSERT_TRUE(Press("StateBoosterSelect/Panel/Close"));
  SettleScreens();
  EXPECT_FALSE(sm().IsPopupShowing(N::BoosterSelect));
  // Home is still the current state here, but the popup was not opened by its Play button, so
  // Close stays hidden.
  Open(N::BoosterSelect);
  EXPECT_FALSE(Shown(selection().ButtonClose));
}

}  // namespace
}  // namespace tt::test
