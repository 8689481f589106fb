// The ads, analytics and consent inside the real game scene: the level's events on each
// channel, the game and its sound paused around a full-screen ad and always resumed, and the
// app-return interstitial ruled by the session flag.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "ads/SessionFlag.h"
#include "analytics/GameEventLog.h"
#include "app/AdsGallery.h"
#include "app/GameSceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/core/Strings.h"
#include "levels/RemoteConfigMgr.h"
#include "platform/AppServices.h"
#include "platform/ConsentService.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAdOverlay.h"
#include "platform/RemoteConfigService.h"
#include "services/IPDetector.h"
#include "services/UmpManager.h"

namespace tt::test {
namespace {

constexpr const char* kStoredIp = "203.0.113.9";
// The channels' logs in the save folder, and what they add to ordinary events.
constexpr const char* kAnalyticsLog = "events_analytics.jsonl";
constexpr const char* kSocialLog = "events_social.jsonl";
constexpr const char* kAttributionLog = "events_attribution.jsonl";
constexpr const char* kLoginEvent = "login";
constexpr const char* kAttributionId = "appsflyer_id";

struct Logged {
  std::string name;
  nlohmann::ordered_json params;
};

class AdsWiring : public GameSceneFixture {
 protected:
  void SetUp() override { Reopen({}); }
  void TearDown() override {
    GameSceneFixture::TearDown();
    eng::Audio::SetPaused(false);
    eng::Time::SetTimeScale(1.f);
  }

  // A fresh game scene on a fresh profile whose last known address is kStoredIp (the lookup
  // itself is off); `tune` sets the stand-ins' settings first.
  void Reopen(const std::function<void()>& tune) {
    if (parts.game) {
      h = std::make_unique<GameHarness>();
      eng::Prefs::Close();
    }
    if (tune) tune();
    eng::SaveDir::Set(h->saveDir());
    ASSERT_TRUE(eng::Prefs::Open(h->saveDir()));
    eng::Prefs::SetString(IPDetector::kPrefCurrentIp, kStoredIp);
    eng::Prefs::Close();
    Open(h->saveDir());
    AppServices::JoinWorkers();  // the analytics gate answers from a worker
    h->StepFrames(2);
  }

  std::vector<Logged> Read(const char* file) {
    GameEventLog::Flush();
    std::vector<Logged> out;
    std::ifstream in(h->saveDir() / file);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::ordered_json::parse(line);
      out.push_back({j["name"], j["params"]});
    }
    return out;
  }

  // The wanted events appear in this order (others may come between), each with at least
  // the given parameters.
  static void ExpectInOrder(const std::vector<Logged>& got, const std::vector<Logged>& want) {
    size_t at = 0;
    for (const Logged& w : want) {
      bool found = false;
      for (; at < got.size() && !found; ++at) {
        if (got[at].name != w.name) continue;
        found = true;
        for (const auto& [key, value] : w.params.items())
          EXPECT_EQ(got[at].params.value(key, nlohmann::ordered_json()), value) << w.name << " " << key;
      }
      EXPECT_TRUE(found) << w.name << " missing or out of order";
    }
  }
  static bool Has(const std::vector<Logged>& got, const std::string& name) {
    return std::any_of(got.begin(), got.end(), [&](const Logged& e) { return e.name == name; });
  }

  // The board empties at once: the last three into the tray, the rest gone.
  void ClearBoard() {
    std::vector<DragableObject*> all = board().DragableObjects();
    ASSERT_GE(all.size(), 3u);
    board().DragableObjects().clear();
    tray().Add(std::vector<DragableObject*>(all.begin(), all.begin() + 3));
    for (auto* o : all) o->gameObject().SetActive(false);
    board().CheckClearedBoard();
  }

  LocalAdOverlay* Overlay() {
    LocalAdNetwork* net = LocalAdNetwork::Find();
    return net ? net->showingOverlay() : nullptr;
  }
  void WaitForInterstitial() {
    StepUntil([] { return AdsManager::I() && AdsManager::I()->IsInterstitialAvailabie(); }, 40.f);
    ASSERT_TRUE(AdsManager::I()->IsInterstitialAvailabie());
    AdsLimiter::TimerForNextInterTime() = 1000.f;  // the general pacing allows one
  }
  bool GameStopped() { return eng::Time::timeScale() == 0.f && eng::Audio::paused(); }
  bool GameRunning() { return eng::Time::timeScale() == 1.f && !eng::Audio::paused(); }
};

// One scripted level (index 4, level number 5) from home to the cleared board.
TEST_F(AdsWiring, ALevelsEventsReachEachChannelWithTheirParameters) {
  PlayLevel(4);
  gm().OnHint();
  h->Step(1.f);
  gm().OnFreeze();
  h->Step(0.5f);
  const float maxTime = clock().MAXTime();
  clock().remainTime = maxTime - 20.f;  // 20 s used
  const int triples = gm().ObjectCount();
  ClearBoard();
  ASSERT_EQ(GameData::GetCurrentLevel(), 5);

  const auto analytics = Read(kAnalyticsLog);
  char speed[16];
  std::snprintf(speed, sizeof speed, "%.1f", 20.f / static_cast<float>(triples));
  const std::string duration = eng::Concat("Level", triples, "ObjectsComplete");
  ExpectInOrder(analytics, {
                               {"COMPLETE_NEXT", {}},
                               {"level_start", {{"level_name", "5"}}},
                               {"PlayWithInternet", {}},
                               {"START", {{"level", "4"}}},
                               {"UseHint", {}},
                               {"UseFreeze", {}},
                               {"CompleteLevel4", {}},
                               {duration, {}},
                               {"level_end", {{"level_name", "5"}, {"success", "true"}}},
                               {"Clear", {{"level", "4"}}},
                               {"MATCH_SPEED_EASY", {{"speed", speed}}},
                           });
  // Every ordinary event at the analytics service carries the address and the attribution id
  // (the login and a button's "press_button" go to the service directly, without them).
  for (const Logged& e : analytics) {
    if (e.name == kLoginEvent || e.name == GameEventLog::kPressButtonEvent) continue;
    EXPECT_EQ(e.params.value("ip", ""), kStoredIp) << e.name;
    EXPECT_FALSE(e.params.value(kAttributionId, "").empty()) << e.name;
  }
  for (const Logged& e : analytics) {
    if (e.name != duration) continue;
    EXPECT_FALSE(e.params.value("Duration", "").empty());
  }

  // The social network's ordinary tracking stays off: it logs the app's activation only.
  const auto social = Read(kSocialLog);
  EXPECT_TRUE(Has(social, "fb_mobile_activate_app"));
  EXPECT_FALSE(Has(social, "START"));

  // The limited events only at the attribution service.
  const auto attribution = Read(kAttributionLog);
  ExpectInOrder(attribution, {{"AchievedLevel", {{"level", "5"}}}, {"CompleteLevel_5", {}}});
  EXPECT_FALSE(Has(attribution, "START"));
  EXPECT_FALSE(Has(attribution, "CompletedTutorial"));
  EXPECT_FALSE(Has(analytics, "CompleteLevel_5"));
  EXPECT_FALSE(Has(analytics, "AchievedLevel"));
}

TEST_F(AdsWiring, TutorialStartAndEndAndTimeUpAreReported) {
  PlayLevel(0);
  EXPECT_TRUE(Has(Read(kAnalyticsLog), "StartTutorial"));
  ClearBoard();
  ASSERT_EQ(GameData::GetCurrentLevel(), 1);
  EXPECT_TRUE(Has(Read(kAttributionLog), "CompletedTutorial"));

  Reopen({});
  PlayLevel(3);
  clock().remainTime = 0.05f;
  StepUntil([&] { return clock().IsTimeUp(); }, 3.f);
  ExpectInOrder(Read(kAnalyticsLog), {{"START", {{"level", "3"}}}, {"TimeUp", {{"Level", "3"}}}});
}

// Both pre-boosters chosen: each start is reported once, when the level starts from the
// booster selection (the spawn's end uses them without a second report).
TEST_F(AdsWiring, PreBoosterStartsAreReportedOncePerLevel) {
  eng::Prefs::SetInt(GameData::KEY_MAGNET, 2);
  eng::Prefs::SetInt(GameData::KEY_TIME_BOOSTER, 2);
  eng::Prefs::SetInt(GameData::KEY_LEVEL, StateBoosterSelection::kTimeUnlockLevelIndex);
  SettleScreens();
  ASSERT_TRUE(Press("Home/Panel/Play"));
  SettleScreens();
  const std::string boosters = std::string(ScreenNames::BoosterSelect) + "/Panel/Boosters/";
  ASSERT_TRUE(Press(boosters + StateBoosterSelection::kMagnetButton));
  ASSERT_TRUE(Press(boosters + StateBoosterSelection::kTimeButton));
  PressPlay();
  StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty(); }, 30.f);
  h->Step(3.f);
  ASSERT_EQ(GameData::GetMagnet(), 1);
  ASSERT_EQ(GameData::GetTimeBooster(), 1);
  const auto analytics = Read(kAnalyticsLog);
  for (const char* event : {"startWithMagnet", "startWithExtraTime"})
    EXPECT_EQ(std::count_if(analytics.begin(), analytics.end(), [&](const Logged& e) { return e.name == event; }), 1)
        << event;
}

// The ad break: the popup, then the interstitial with the game and its sound stopped; play
// and sound come back whatever the ad did.
TEST_F(AdsWiring, AnAdBreakStopsTheGameAndAlwaysResumesIt) {
  struct Case {
    const char* name;
    double showFailRate;
    bool closeEarly;
  };
  for (const Case& c : {Case{"watched", 0.0, false}, Case{"show fails", 1.0, false}, Case{"closed early", 0.0, true}}) {
    SCOPED_TRACE(c.name);
    Reopen([&] {
      eng::Settings::SetNumber(eng::Settings::kAdShowFailRate, c.showFailRate);
      eng::Settings::SetBool(eng::Settings::kAdCloseEarly, c.closeEarly);
    });
    GameData::SaveUsedToUsedHint();  // no hint spotlight holding the level
    PlayLevel(4);
    WaitForInterstitial();
    AdsLimiter::TimerForNextAdBreak() = 1000.f;
    PickThreeOfAKind();
    StepUntil([&] { return Top() == ScreenNames::Adbreak; }, 3.f);
    ASSERT_EQ(Top(), ScreenNames::Adbreak);
    EXPECT_TRUE(gm().DisableTouch());
    // The popup's bar fills for a second, then it closes and asks for the break's interstitial.
    StepUntil([&] { return Overlay() != nullptr || !gm().DisableTouch(); }, 3.f);
    if (c.showFailRate == 0.0) {
      ASSERT_NE(Overlay(), nullptr);
      EXPECT_EQ(Overlay()->placement(), "AdBreak");
      EXPECT_TRUE(GameStopped());
      const float left = clock().RemainTime();
      h->Step(1.f);
      EXPECT_EQ(clock().RemainTime(), left) << "the clock stands still behind the ad";
    }
    StepUntil([&] {
      if (LocalAdOverlay* ad = Overlay(); ad && ad->closeShown() && !c.closeEarly)
        Press(std::string(LocalAdNetwork::kOverlayName) + "/Close");
      return !Overlay() && GameRunning() && !gm().DisableTouch();
    }, 10.f);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(GameRunning());
    EXPECT_FALSE(gm().DisableTouch());
    const float left = clock().RemainTime();
    h->Step(1.f);
    EXPECT_LT(clock().RemainTime(), left) << "the clock runs again";
  }
}

// The ad break comes only when both pacing clocks allow one.
TEST_F(AdsWiring, TheAdBreakNeedsBothPacingClocks) {
  struct Case {
    float adBreak, general;
    bool opens;
  };
  for (const Case& c : {Case{1000.f, 1000.f, true}, Case{1000.f, 0.f, false}, Case{0.f, 1000.f, false}}) {
    SCOPED_TRACE(testing::Message() << c.adBreak << " " << c.general);
    Reopen({});
    PlayLevel(4);
    WaitForInterstitial();
    AdsLimiter::TimerForNextAdBreak() = c.adBreak;
    AdsLimiter::TimerForNextInterTime() = c.general;
    PickThreeOfAKind();
    StepUntil([&] { return Top() == ScreenNames::Adbreak; }, 2.f);
    EXPECT_EQ(Top() == ScreenNames::Adbreak, c.opens);
  }
}

// The two interstitial gaps of a remote values file pace the ads on their own: an ad break
// comes once the level has been played for the gameplay gap, and after its interstitial the
// next one waits that long again, not only the general gap.
TEST_F(AdsWiring, RemoteAdGapsPaceTheAdBreaks) {
  constexpr float kGameplayGap = 12.f, kGeneralGap = 3.f;
  Reopen([&] {
    const std::filesystem::path values = h->saveDir() / "remote.json";
    std::ofstream(values) << R"({"TimeBetween2IntersGameplay":12,"TimeBetween2IntersGeneral":3})";
    eng::Settings::SetString(eng::Settings::kRemoteValuesSource, values.string());
  });
  StepUntil([] {
    RemoteConfigService::JoinWorker();
    return RemoteConfigMgr::isFinish;
  }, 5.f);
  ASSERT_TRUE(RemoteConfigMgr::isFinish);
  EXPECT_FLOAT_EQ(AdsLimiter::AdBreakTime(), kGameplayGap);
  EXPECT_FLOAT_EQ(AdsLimiter::AdInterTime(), kGeneralGap);

  auto closeAd = [&] {
    if (LocalAdOverlay* ad = Overlay(); ad && ad->closeShown()) Press(std::string(LocalAdNetwork::kOverlayName) + "/Close");
  };
  // Home long enough for an interstitial: the level starts behind "StartNewLevel".
  GameData::SaveUsedToUsedHint();  // no hint spotlight holding the level
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 4);
  StepUntil([] { return AdsManager::I() && AdsManager::I()->IsInterstitialAvailabie(); }, 40.f);
  SettleScreens();
  ASSERT_TRUE(Press(std::string(ScreenNames::Home) + "/Panel/Play"));
  SettleScreens();
  PressPlay();
  StepUntil([&] {
    closeAd();
    return !Overlay() && sm().CurrentStateName() == ScreenNames::Game && !gm().IsSpawning() &&
           !board().DragableObjects().empty() && GameRunning();
  }, 30.f);
  ASSERT_FALSE(board().DragableObjects().empty());
  h->Step(1.2f);  // the clock's start hold
  // Short of the gameplay gap a match brings no break; past it, one comes.
  h->Step(kGameplayGap - 4.f);
  PickThreeOfAKind();
  h->Step(1.f);
  EXPECT_NE(Top(), ScreenNames::Adbreak);
  h->Step(4.f);
  PickThreeOfAKind();
  StepUntil([&] { return Top() == ScreenNames::Adbreak; }, 2.f);
  ASSERT_EQ(Top(), ScreenNames::Adbreak);
  StepUntil([&] {
    closeAd();
    return !Overlay() && GameRunning() && !gm().DisableTouch() && Top().empty();
  }, 15.f);
  ASSERT_FALSE(gm().DisableTouch());
  // Past the general gap but short of the gameplay gap: no second break yet.
  StepUntil([] { return AdsManager::I()->IsInterstitialAvailabie(); }, 10.f);
  h->Step(kGeneralGap + 2.f);
  PickThreeOfAKind();
  h->Step(1.f);
  EXPECT_NE(Top(), ScreenNames::Adbreak);
}

// A rewarded video closed before its end pays nothing and never answers, but the game and
// its sound come back.
TEST_F(AdsWiring, ARewardedVideoClosedEarlyStillResumesTheGame) {
  Reopen([] { eng::Settings::SetBool(eng::Settings::kAdCloseEarly, true); });
  PlayLevel(4);
  StepUntil([] { return AdsManager::I()->IsRewardAvailable(); }, 30.f);
  ASSERT_TRUE(AdsManager::I()->IsRewardAvailable());
  bool answered = false;
  AdsManager::I()->ShowRewardVideo([&](bool) { answered = true; }, "MoreTime");
  h->StepFrames(2);
  EXPECT_TRUE(GameStopped());
  StepUntil([&] { return !Overlay() && GameRunning(); }, 10.f);
  EXPECT_TRUE(GameRunning());
  EXPECT_FALSE(answered);
}

// Coming back to the app offers "SplashAd" only when the session flag allows; a skipped
// return re-arms the flag.
TEST_F(AdsWiring, AppReturnOffersTheSplashAdOnlyWhenTheSessionFlagAllows) {
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    Reopen({});
    WaitForInterstitial();
    const int sessions = GameData::GetSessions();
    SessionFlag::Enable() = flag;
    h->scene().SendApplicationPause(true);
    h->scene().SendApplicationPause(false);
    h->Step(1.f);  // the loading view, then the ad
    if (flag) {
      ASSERT_NE(Overlay(), nullptr);
      EXPECT_EQ(Overlay()->placement(), "SplashAd");
      EXPECT_EQ(GameData::GetSessions(), sessions + 1);
      EXPECT_FALSE(SessionFlag::Enable()) << "the ad's own trip out is no return";
    } else {
      EXPECT_EQ(Overlay(), nullptr);
      EXPECT_EQ(GameData::GetSessions(), sessions);
      EXPECT_TRUE(SessionFlag::Enable());
    }
  }
}

// No ad is requested while the consent step waits; the loops start once it has settled.
TEST_F(AdsWiring, AdsWaitForConsent) {
  Reopen([] { eng::Settings::SetBool(eng::Settings::kConsentRequired, true); });
  ASSERT_NE(UmpManager::I(), nullptr);
  // Through the information request, the form's load and the form on screen.
  for (int second = 0; second < 5; ++second) {
    h->Step(1.f);
    EXPECT_TRUE(AdsManager::I()->requestsPending()) << second;
    EXPECT_EQ(AdsManager::I()->Adapter(), nullptr) << "not even the network's own first load";
  }
  ASSERT_TRUE(UmpManager::I()->KeepLoaderWaiting());
  ASSERT_TRUE(Press(std::string(ConsentService::kDialogName) + "/Panel/Accept"));
  h->StepFrames(2);
  EXPECT_FALSE(AdsManager::I()->requestsPending());
  EXPECT_NE(AdsManager::I()->Adapter(), nullptr);
  WaitForInterstitial();
}

// The continues are reported by how they were paid, and the coin continue that takes the
// lifetime spend to 300 coins sends the one-time spent-credits event.
TEST_F(AdsWiring, ContinuesAreReportedByHowTheyWerePaid) {
  Reopen([] {
    eng::Settings::SetNumber(eng::Settings::kAdLoadLatency, 0.0);
    eng::Settings::SetNumber(eng::Settings::kAdFillRate, 1.0);
    eng::Settings::SetNumber(eng::Settings::kAdRewardedSeconds, 2.0);
  });
  PlayLevel(16);
  RemoteConfigMgr::optionLimitVideoContinue = 2;  // the coin part
  eng::Prefs::SetInt(GameData::KEY_DIAMOND, RemoteConfigMgr::coinToContinue);
  GameData::SetSpendCredits(GameData::kSpendCreditsMilestone - RemoteConfigMgr::coinToContinue);
  auto fillTray = [&] {
    std::vector<DragableObject*> seven;
    for (DragableObject* o : board().DragableObjects())
      if (seven.size() < 7 && std::none_of(seven.begin(), seven.end(), [&](auto* p) { return p->Index() == o->Index(); }))
        seven.push_back(o);
    for (DragableObject* o : seven) std::erase(board().DragableObjects(), o);
    tray().Add(seven);
    StepUntil([&] { return Top() == ScreenNames::TimeUp && !sm().IsBusy(); }, 3.f);
    ASSERT_EQ(Top(), ScreenNames::TimeUp);
  };
  fillTray();
  ASSERT_TRUE(Press("TimeUp/Panel/CoinPart/ButtonCoinContinue"));
  StepUntil([&] { return !sm().IsPopupShowing(ScreenNames::TimeUp) && !sm().IsBusy(); }, 3.f);
  ExpectInOrder(Read(kAnalyticsLog), {{"CoinContinue", {}}, {"CONTINUE_GAME", {{"continue_type", "coin"}}}});
  ExpectInOrder(Read(kSocialLog), {{"fb_mobile_spent_credits", {{"reason", "TimeUp"}}}});

  h->Step(1.f);
  RemoteConfigMgr::optionLimitVideoContinue = 1;  // the video continue
  fillTray();
  StepUntil([] { return AdsManager::I()->IsRewardAvailable(); }, 30.f);
  h->Step(0.6f);
  ASSERT_TRUE(Press("TimeUp/Panel/FreePart/VideoContinue"));
  StepUntil([&] { return h->scene().Find("AdOverlay/Close") != nullptr; }, 5.f);
  h->Step(2.5f);
  ASSERT_TRUE(Press("AdOverlay/Close"));
  StepUntil([&] { return !sm().IsPopupShowing(ScreenNames::TimeUp) && !sm().IsBusy(); }, 5.f);
  const auto analytics = Read(kAnalyticsLog);
  ExpectInOrder(analytics, {{"CONTINUE_GAME", {{"continue_type", "coin"}}}, {"CONTINUE_GAME", {{"continue_type", "video"}}}});
  EXPECT_EQ(std::count_if(analytics.begin(), analytics.end(), [](const Logged& e) { return e.name == "CoinContinue"; }), 1);
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// The gallery's stages bring each screen up through the real paths, and Clear leaves the game
// running again.
TEST_F(AdsWiring, GalleryStagesShowTheAdsAndTheConsentDialog) {
  const AdsGallery::Step step = [&](float s) { h->Step(s); };
  ASSERT_TRUE(AdsGallery::StageInterstitial(step));
  EXPECT_EQ(Overlay()->placement(), AdsGallery::kPlacement);
  EXPECT_FALSE(Overlay()->rewarded());
  AdsGallery::Clear(step);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_TRUE(GameRunning());

  ASSERT_TRUE(AdsGallery::StageRewarded(step));
  EXPECT_TRUE(Overlay()->rewarded());
  AdsGallery::Clear(step);
  EXPECT_TRUE(GameRunning());

  ASSERT_TRUE(AdsGallery::StageConsentDialog(step));
  AdsGallery::Clear(step);
  EXPECT_FALSE(ConsentService::formShowing());
}

}  // namespace
}  // namespace tt::test
