/*
 * Plays the ads from save load to reward on simulated time: requests, pacing, the loading overlay,
 * pausing and resuming, and what the analytics log receives. Most tests call Bring, step the clock
 * until an ad is loaded, show it with the counting callback from Answer and press the overlay's
 * close button. Others call the adapter's event handlers directly to fix the order of events. Step
 * lengths are chosen to land just before or just after a delay, so changing a delay in the fixture
 * or the ads code means working them out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdsLimiter.h"
#include "ads/BusyOverlay.h"
#include "ads/SessionFlag.h"
#include "ads/AdsFixture.h"
#include "analytics/AnalyticsServiceChannel.h"
#include "analytics/TrackingManager.h"
#include "board/GameManager.h"
#include "engine/core/Clock.h"
#include "engine/ui/Canvas.h"
#include "platform/AppServices.h"
#include "platform/NativeAlert.h"
#include "persistence/GameData.h"
#include "platform/ConsentService.h"
#include "services/UmpManager.h"
#include "platform/NetworkReachability.h"

namespace tt::test {
namespace {

using LoadState = BaseAdsAdapter::AdsLoadState;

// Adds counters to the fixture, so that a test can tell a callback that answered false from one
// that was never called.
class AdsManagerTest : public AdsFixture {
 protected:
  // Hides the fixture's Bring, which is not virtual, to hook the pause and resume events as well.
  // Tests that call AdsObjects::Build themselves go without these hooks.
  void Bring() {
    AdsFixture::Bring();
    AdsManager::EventPauseGameOnBackground() = [this] { ++pauses; };
    AdsManager::EventResumeGame() = [this] { ++resumes; };
  }
  bool Press(const char* path) { return h.scene().Service<eng::Canvas>().Press(path); }
  // Matches part of a line anywhere in the breadcrumbs, so it shows that an event happened, not
  // when or how often.
  bool HasCrumb(const std::string& line) {
    for (const auto& c : AppServices::CrashReporterBreadcrumbs())
      if (c.find(line) != std::string::npos) return true;
    return false;
  }
  int pauses = 0, resumes = 0;
  int answers = 0;
  bool lastAnswer = false;
  // The callback writes to this test object, so it must not be called after the test ends.
  // lastAnswer keeps its old value until the next answer; check answers first.
  std::function<void(bool)> Answer() {
    return [this](bool v) {
      ++answers;
      lastAnswer = v;
    };
  }
};

TEST_F(AdsManagerTest, FreshInstallMakesAChangedEmptyRecord) {
  Bring();
  EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
  EXPECT_TRUE(ads->DataChanged());
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(h.scene().Find("AdsManager/AdsAdapter"), &adapter->gameObject());
}

TEST_F(AdsManagerTest, SavedCountComesBackAndADamagedRecordStartsOver) {
  AdsObjects::Build(h.scene());
  ads = AdsManager::I();
  // Handing over a record is enough to bring the ads up, without the save manager. A readable
  // record counts as unchanged, while a damaged one resets the count from 7 to 0 and is marked
  // changed.
  ads->SetData(R"({"RewardAdsViewed":7})");
  EXPECT_EQ(ads->GetRewardAdsViewNumber(), 7);
  EXPECT_FALSE(ads->DataChanged());
  EXPECT_EQ(ads->GetData()["RewardAdsViewed"], 7);
  ads->SetData("{not json");
  EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
  EXPECT_TRUE(ads->DataChanged());
  EXPECT_NE(ads->Adapter(), nullptr) << "a damaged record does not keep the ads off";
}

TEST_F(AdsManagerTest, NoAdRequestBeforeConsentSettles) {
  ConsentService::SetRequiredForTest(true);
  auto& ump = h.scene().CreateGameObject("Ump").AddComponent<UmpManager>();
  h.StepFrames(1);
  // Save data is loaded while consent is still open, so the missing adapter below is due to the
  // consent wait alone. It appears within two frames of the answer.
  Bring();
  EXPECT_EQ(ads->Adapter(), nullptr);
  h.Step(2.1f);  // the form is up
  ASSERT_TRUE(ConsentService::formShowing());
  EXPECT_EQ(ads->Adapter(), nullptr);
  ConsentService::Answer(true);
  h.StepFrames(2);
  ASSERT_NE(ads->Adapter(), nullptr);
  EXPECT_FALSE(ump.WaitForConsent());
}

TEST_F(AdsManagerTest, NoAdapterBeforeSaveDataRefusesEverything) {
  AdsObjects::Build(h.scene());
  ads = AdsManager::I();
  ads->ShowInterstitial(Answer(), "LoseHome", false);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(lastAnswer);
  // Unlike the interstitial, a rewarded video without an adapter does not call back at all:
  // answers stays at 1.
  ads->ShowRewardVideo(Answer(), "MoreTime");
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(ads->IsRewardAvailable());
  EXPECT_FALSE(eng::Audio::paused());
}

TEST_F(AdsManagerTest, InterstitialLoadStateGoesIdleDownloadingLoadedIdle) {
  Bring();
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Idle);
  // The request goes out at 3 s and takes 0.5 s to fill, so 3.1 s falls inside the download and
  // the next step, to 3.7 s, after it.
  h.Step(3.1f);  // loop's first request at 1 + 2 s
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Downloading);
  h.Step(0.6f);
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Loaded);
  EXPECT_TRUE(ads->IsInterstitialAvailabie());
  EXPECT_TRUE(HasCrumb(AdNetworkAdapter::ADS_INTERSTITIAL_LOADED));
  // Puts the pacing clock far ahead, so the show is not refused for coming too early.
  AdsLimiter::TimerForNextInterTime() = 100.f;
  ads->ShowInterstitial(Answer(), "LoseHome", false);
  // The close button appears after the 3 s set in the fixture; 3.1 s is just past it.
  h.Step(3.1f);
  ASSERT_TRUE(Press("AdOverlay/Close"));
  h.Step(0.3f);
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Idle);
}

TEST_F(AdsManagerTest, FirstRequestsWaitTheConfiguredDelay) {
  AdsObjects::Build(h.scene());
  ads = AdsManager::I();  // default AdsFirstDelayTime: 10 s
  ads->RegisterSaveData();
  SaveGameManager::I().Load(true, false);
  adapter = dynamic_cast<AdNetworkAdapter*>(ads->Adapter());
  adapter->mBannerLoadState = LoadState::Idle;  // the position set-up requested one already
  // The first request is due at 10 + 2 = 12 s, so the checks at 11.9 s and 12.1 s fall on either
  // side. At 12.1 s the 0.5 s load is still running.
  h.Step(11.9f);
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Idle);
  h.Step(0.2f);
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Downloading);
}

TEST_F(AdsManagerTest, FailedLoadsGoToErrorAndRetry) {
  eng::Settings::SetNumber(eng::Settings::kAdFillRate, 0.0);
  Bring();
  // Requested at 3 s, failed at 3.5 s, checked at 3.7 s.
  h.Step(3.7f);
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Error);
  EXPECT_TRUE(HasCrumb(AdNetworkAdapter::ADS_INTERSTITIAL_LOAD_FAIL));
  // Changed while the ads are running: the retry has to pick up the new rate.
  eng::Settings::SetNumber(eng::Settings::kAdFillRate, 1.0);
  h.Step(6.f + 2.f + 0.6f);  // error wait, then a new request fills
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Loaded);
}

TEST_F(AdsManagerTest, NetworkGoneFailsLoadsAndResetsTheBanner) {
  Bring();
  // Long enough for the banner and the interstitial to load before the network goes away.
  h.Step(4.f);
  ASSERT_EQ(adapter->mBannerLoadState, LoadState::Loaded);
  NetworkReachability::SetOverride(Reachability::NotReachable);
  h.Step(8.f);
  EXPECT_FALSE(AdsManager::HasInternet());
  EXPECT_NE(adapter->mBannerLoadState, LoadState::Loaded);
  AdsLimiter::TimerForNextInterTime() = 100.f;
  ads->ShowInterstitial(Answer(), "PauseHome", false);  // the loaded one still shows
  // A refusal would have answered at once, so no answer means the ad is on screen.
  EXPECT_EQ(answers, 0);
  h.Step(3.1f);
  Press("AdOverlay/Close");
  // With the loaded ad used up, the loop asks for another, and that load fails for lack of a
  // network.
  h.Step(8.f);
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Error);
  EXPECT_FALSE(eng::Audio::paused());
}

TEST_F(AdsManagerTest, InterstitialPausesGameAndSoundUntilClosed) {
  Bring();
  h.Step(10.f);
  ads->ShowInterstitial(Answer(), "StartNewLevel", true);
  EXPECT_EQ(answers, 1) << "paced: only 10 s since start";
  EXPECT_FALSE(lastAnswer);
  // Makes 31 s since the start, enough for the pacing clock.
  WarmUp(21.f);
  eng::Time::SetTimeScale(0.f);  // a paused game still shows LOADING for 0.75 s
  ads->ShowInterstitial(Answer(), "StartNewLevel", true);
  EXPECT_TRUE(BusyOverlay::I()->visible());
  EXPECT_EQ(BusyOverlay::I()->text(), AdsManager::kLoadingText);
  ads->ShowInterstitial(Answer(), "PauseHome", true);  // refused: overlay up
  // This answer belongs to the second call; the first is still waiting behind the overlay.
  EXPECT_EQ(answers, 2);
  // 0.7 s is just short of the 0.75 s overlay, and the further 0.1 s passes it.
  h.Step(0.7f);
  EXPECT_TRUE(BusyOverlay::I()->visible());
  h.Step(0.1f);
  EXPECT_FALSE(BusyOverlay::I()->visible());
  EXPECT_TRUE(eng::Audio::paused());
  EXPECT_EQ(pauses, 1);
  // The flag is down while an ad shows, so coming back from the ad is not taken for a new session.
  EXPECT_FALSE(SessionFlag::Enable());
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Normal));
  ASSERT_NE(net->showingOverlay(), nullptr);
  EXPECT_FALSE(Press("AdOverlay/Close")) << "no close button before the wait";
  h.Step(3.f);
  ASSERT_TRUE(Press("AdOverlay/Close"));
  // The callback comes before the sound returns: the answer is in within two frames, while the
  // game stays paused until 0.2 s after the close.
  h.StepFrames(2);
  EXPECT_EQ(answers, 3);
  EXPECT_TRUE(lastAnswer);
  EXPECT_TRUE(eng::Audio::paused()) << "resumes 0.2 s after the close";
  h.Step(0.25f);
  EXPECT_FALSE(eng::Audio::paused());
  EXPECT_GE(resumes, 1);
  // The time scale is static state, so the test puts it back.
  eng::Time::SetTimeScale(1.f);
}

TEST_F(AdsManagerTest, ShowFailAnswersFalseAndResumes) {
  eng::Settings::SetNumber(eng::Settings::kAdShowFailRate, 1.0);
  Bring();
  WarmUp();
  ads->ShowInterstitial(Answer(), "LoseHome", false);
  // Sound stops as soon as the show is asked for, before the network reports that it failed.
  EXPECT_TRUE(eng::Audio::paused());
  h.StepFrames(3);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(lastAnswer);
  EXPECT_TRUE(HasCrumb(AdNetworkAdapter::ADS_INTERSTITIAL_SHOW_FAIL));
  h.Step(0.25f);
  EXPECT_FALSE(eng::Audio::paused());
  // Less than the 0.5 s load time has passed since the failure, so the new request is still under
  // way.
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Downloading) << "reloads at once";

  // A failed video differs from a failed interstitial: it also raises an alert, and the sound is
  // back within three frames, without the 0.2 s wait.
  ads->ShowRewardVideo(Answer(), "MoreTime");
  h.StepFrames(3);
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(lastAnswer);
  EXPECT_EQ(NativeAlert::lastTitle(), AdNetworkAdapter::kAlertTitle);
  EXPECT_FALSE(eng::Audio::paused());
  EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
}

TEST_F(AdsManagerTest, RewardOnlyWhenWatchedToTheEnd) {
  Bring();
  h.Step(1.f);
  ASSERT_TRUE(ads->IsRewardAvailable());
  ads->ShowRewardVideo(Answer(), "MoreTime");
  EXPECT_TRUE(eng::Audio::paused());
  h.Step(4.f);
  Press("AdOverlay/Close");  // one second before the end
  h.Step(0.5f);
  // Closing early gives no answer at all, not even false, so a caller cannot wait for one.
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(eng::Audio::paused()) << "a cancelled video still resumes the game";
  EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);

  // Set high so that the CanShowInter check after the next show proves that the video put the
  // clock back.
  AdsLimiter::TimerForNextInterTime() = 100.f;
  // Gives the next video its 0.5 s to load.
  h.Step(1.f);
  ASSERT_TRUE(ads->IsRewardAvailable());
  ads->ShowRewardVideo(Answer(), "StarMultiple");
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Normal)) << "a video restarts the pacing";
  // The video lasts 5 s, so its reward event has arrived while the overlay is still open.
  h.Step(5.2f);
  EXPECT_EQ(answers, 1) << "the closed flag left by the early close completes the hand-shake";
  EXPECT_TRUE(lastAnswer);
  EXPECT_EQ(ads->GetRewardAdsViewNumber(), 1);
  // The real close comes after payment and must not pay a second time.
  Press("AdOverlay/Close");
  h.Step(0.5f);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(eng::Audio::paused());
}

TEST_F(AdsManagerTest, CloseEarlySettingNeverRewards) {
  eng::Settings::SetBool(eng::Settings::kAdCloseEarly, true);
  Bring();
  h.Step(1.f);
  ads->ShowRewardVideo(Answer(), "FreeCoinShop");
  // Past the 5 s length: the overlay has gone by itself and the game has resumed, but nothing was
  // answered or counted.
  h.Step(6.f);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(net->showingOverlay(), nullptr);
  EXPECT_FALSE(eng::Audio::paused());
}

struct HandshakeCase {
  bool rewardedFirst;
};

// Runs the same test for both event orders. The handlers are called directly because the overlay
// would fix the order by itself.
class HandshakeTest : public AdsManagerTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(HandshakeTest, PaysOnceBothEventsArrivedInEitherOrder) {
  Bring();
  h.Step(1.f);
  ads->ShowRewardVideo(Answer(), "SkipNormalLevel");
  adapter->OnRewardedOpened();
  if (GetParam().rewardedFirst) adapter->OnRewardedRewarded();
  else adapter->OnRewardedClosed();
  // One event alone must not pay, whichever it is; the second one completes the pair.
  EXPECT_EQ(answers, 0);
  if (GetParam().rewardedFirst) adapter->OnRewardedClosed();
  else adapter->OnRewardedRewarded();
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(lastAnswer);
  EXPECT_FALSE(adapter->RewardedVideoShowing());
  EXPECT_EQ(ads->GetRewardAdsViewNumber(), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, HandshakeTest, ::testing::Values(HandshakeCase{true}, HandshakeCase{false}));

TEST_F(AdsManagerTest, ClosedWithoutRewardKeepsTheInterstitialLoopWaiting) {
  Bring();
  h.Step(1.f);
  ads->ShowRewardVideo(Answer(), "MoreTime");
  adapter->OnRewardedOpened();
  adapter->OnRewardedClosed();
  // Both flags stay up after a close without a reward, and interstitialShowing is what holds back
  // the interstitial requests. The reward event is what clears them, as
  // HandShakeStartsOverForTheNextVideo shows.
  EXPECT_TRUE(adapter->interstitialShowing());
  EXPECT_TRUE(adapter->RewardedVideoShowing());
}

TEST_F(AdsManagerTest, BannerShowsWhenLoadedUnlessHidden) {
  Bring();
  int loaded = 0;
  AdsManager::OnBannerLoaded() = [&] { ++loaded; };
  // Hiding does not stop the load: the banner still reaches Loaded and its event fires, so
  // ShowBanner can reveal it at once.
  ads->HideBanner();
  h.Step(1.f);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(adapter->mBannerLoadState, LoadState::Loaded);
  EXPECT_FALSE(net->bannerVisible());
  ads->ShowBanner();
  EXPECT_TRUE(net->bannerVisible());
  // Lowered first, so that the click is seen to raise it.
  SessionFlag::Enable() = false;
  ASSERT_TRUE(Press("AdBanner/Body"));
  h.StepFrames(3);
  EXPECT_TRUE(SessionFlag::Enable()) << "a banner click counts as leaving the app";
}

TEST_F(AdsManagerTest, ThreeRequestsWhileDownloadingRestartTheBanner) {
  Bring();
  // The state is set by hand to act out a download that never ends. Requests then count 1, 2, and
  // the third resets the count and starts over. The state reads Downloading either way, so the
  // count is what proves the restart.
  adapter->mBannerLoadState = LoadState::Downloading;
  adapter->downloadingCount = 0;
  adapter->RequestBannerAds();
  adapter->RequestBannerAds();
  EXPECT_EQ(adapter->downloadingCount, 2);
  adapter->RequestBannerAds();
  EXPECT_EQ(adapter->downloadingCount, 0);
  EXPECT_EQ(adapter->mBannerLoadState, LoadState::Downloading) << "requested anew";
}

TEST_F(AdsManagerTest, AppReturnRightAfterAnAdOnlyRearms) {
  Bring();
  WarmUp();
  ads->ShowInterstitial(Answer(), "WinHome", false);
  h.Step(3.1f);
  Press("AdOverlay/Close");
  h.Step(0.5f);
  const int sessions = GameData::GetSessions();
  // The ad left the session flag down, so this return raises it again and counts no session. The
  // second return, with the flag up, counts one and shows the splash ad.
  GameManager::OnAppReturn();
  EXPECT_EQ(GameData::GetSessions(), sessions);
  EXPECT_TRUE(SessionFlag::Enable());
  // The second return needs both an open pacing clock and a loaded interstitial to show its ad.
  AdsLimiter::TimerForNextInterTime() = 100.f;
  h.Step(2.5f);  // the next interstitial loads
  GameManager::OnAppReturn();
  EXPECT_EQ(GameData::GetSessions(), sessions + 1);
  EXPECT_TRUE(BusyOverlay::I()->visible());
  // Just past the 0.75 s of the loading overlay, after which the ad opens.
  h.Step(0.8f);
  EXPECT_NE(net->showingOverlay(), nullptr);
  EXPECT_EQ(net->showingOverlay()->placement(), GameManager::kSplashAdPlacement);
}

TEST_F(AdsManagerTest, BusyOverlayTimesOut) {
  Bring();
  BusyOverlay::I()->Show("Connecting...");
  // The limit lies between frame 1750 and frame 1752. The time-out text then stays for about a
  // second before the overlay goes.
  h.StepFrames(1750);
  EXPECT_TRUE(BusyOverlay::I()->IsStarted());
  h.StepFrames(2);
  EXPECT_EQ(BusyOverlay::I()->text(), BusyOverlay::kTimeOutText);
  h.Step(1.05f);
  EXPECT_FALSE(BusyOverlay::I()->IsStarted());
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// The whole road of one interstitial, as the analytics service sees it.
TEST_F(AdsManagerTest, ShownInterstitialReportsViewRevenueAndCompletion) {
  // Set before Bring, so the key is in place when the analytics objects are built.
  eng::Settings::SetString(eng::Settings::kAnalyticsKey, "test");
  Bring();
  AppServices::JoinWorkers();
  WarmUp();
  ads->ShowInterstitial(Answer(), "WinHome", false);
  h.Step(3.1f);
  ASSERT_TRUE(Press("AdOverlay/Close"));
  h.Step(0.5f);
  auto* log = TrackingManager::I()->analyticsService()->log();
  ASSERT_NE(log, nullptr);
  // Writes out what is still buffered before the file is read back.
  log->Flush();
  std::ifstream in(log->file());
  std::vector<std::string> names;
  std::string location;
  // The log holds one JSON object per line; a broken line makes parse throw and fails the test.
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::ordered_json::parse(line);
    names.push_back(j["name"]);
    if (j["name"] == "ADS_INTERSTITIAL_COMPLETE") location = j["params"]["location"];
  }
  auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  EXPECT_TRUE(has("ADS_INTERSTITIAL_SHOW"));
  EXPECT_TRUE(has("ad_revenue_sdk"));
  EXPECT_TRUE(has("ad_impression"));
  EXPECT_EQ(location, "WinHome");
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// Why an interstitial did not show, as "ShowInterFail" reports it, and the game resumed.
TEST_F(AdsManagerTest, RefusalsReportTheirReasonAndResume) {
  eng::Settings::SetString(eng::Settings::kAnalyticsKey, "test");
  Bring();
  AppServices::JoinWorkers();
  h.StepFrames(2);
  // Paused by hand, as no ad is going to do it, to show that a refusal resumes the sound.
  eng::Audio::SetPaused(true);
  ads->ShowInterstitial(Answer(), "LoseHome", false);  // paced: too early
  EXPECT_FALSE(eng::Audio::paused());
  // Clears the pacing reason. Only two frames have run, so no interstitial can have loaded and the
  // next refusal is for availability.
  AdsLimiter::TimerForNextInterTime() = 100.f;
  ads->ShowInterstitial(Answer(), "LoseHome", false);  // nothing loaded yet
  // There is still no ad loaded, yet the reason becomes the overlay, so the overlay is checked
  // before availability. In the same way the first call shows pacing checked before it.
  BusyOverlay::I()->Show("Wait");
  ads->ShowInterstitial(Answer(), "LoseHome", false);
  BusyOverlay::I()->InstantHide();
  EXPECT_EQ(answers, 3);
  auto* log = TrackingManager::I()->analyticsService()->log();
  log->Flush();
  std::ifstream in(log->file());
  std::vector<std::string> reasons;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::ordered_json::parse(line);
    if (j["name"] == TrackingManager::kShowInterFailEvent) reasons.push_back(j["params"]["reason"]);
  }
  // Compares the whole list, so an extra, missing or reordered report fails too.
  EXPECT_EQ(reasons, (std::vector<std::string>{AdsManager::kFailPacing, AdsManager::kFailNotAvailable,
                                               AdsManager::kFailLoading}));
}

TEST_F(AdsManagerTest, AdapterRefusalAnswersFalse) {
  Bring();
  eng::Audio::SetPaused(true);
  // No time has passed since Bring, but the refusal still has to reach the callback and resume the
  // sound.
  ads->ShowInterstitial01(Answer(), "PauseHome");  // nothing loaded: the adapter says no
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(lastAnswer);
  EXPECT_FALSE(eng::Audio::paused());
}

TEST_F(AdsManagerTest, HandShakeStartsOverForTheNextVideo) {
  Bring();
  h.Step(1.f);
  AdsLimiter::ResumeAdBreakTimer();
  // High enough for an ad break, so the refusal below shows that the video reset this clock. The
  // changed mark is lowered in the next line for the same reason, to see the reward raise it.
  AdsLimiter::TimerForNextAdBreak() = 500.f;
  ads->SetDataChanged(false);
  ads->ShowRewardVideo(Answer(), "MoreTime");
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::AdBreak)) << "a video restarts the ad-break clock too";
  adapter->OnRewardedOpened();
  adapter->OnRewardedRewarded();
  adapter->OnRewardedClosed();
  ASSERT_EQ(answers, 1);
  EXPECT_TRUE(ads->DataChanged());
  adapter->AddRewardCallback(Answer());  // the next video's pending show
  adapter->OnRewardedOpened();
  // Had the first video's reward flag survived, this close would complete the pair and pay for an
  // unwatched video.
  adapter->OnRewardedClosed();  // closed before its reward
  EXPECT_EQ(answers, 1) << "the last video's rewarded event does not carry over";
  EXPECT_TRUE(adapter->interstitialShowing());
  // The late reward completes the pair for the second video, pays it once and lowers both flags.
  adapter->OnRewardedRewarded();
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(adapter->interstitialShowing());
  EXPECT_FALSE(adapter->RewardedVideoShowing());
}

TEST_F(AdsManagerTest, FailedRewardedShowSettlesItsFlags) {
  eng::Settings::SetNumber(eng::Settings::kAdShowFailRate, 1.0);
  Bring();
  h.Step(1.f);
  // Raises the showing flags by hand, so that the failed show has something to clear.
  adapter->OnRewardedOpened();
  ads->ShowRewardVideo(Answer(), "MoreTime");
  h.StepFrames(3);
  EXPECT_EQ(answers, 1);
  h.Step(0.25f);
  EXPECT_FALSE(adapter->interstitialShowing());
  EXPECT_FALSE(adapter->RewardedVideoShowing());
  EXPECT_TRUE(HasCrumb(AdNetworkAdapter::ADS_REWARD_SHOW_FAIL));
  adapter->OnRewardedRewarded();  // late events of the failed show pay nothing
  adapter->OnRewardedClosed();
  EXPECT_EQ(answers, 1);
}

TEST_F(AdsManagerTest, InterstitialOnScreenHoldsTheRequestLoop) {
  Bring();
  WarmUp();
  ads->ShowInterstitial(Answer(), "PauseClose", false);
  h.StepFrames(3);
  EXPECT_TRUE(adapter->interstitialShowing());
  EXPECT_TRUE(HasCrumb(AdNetworkAdapter::ADS_INTERSTITIAL_SHOW_SUCCESS));
  // Long enough for the loop to have asked again. The state stays Loaded for as long as the ad is
  // on screen, so showing an ad does not by itself use up the state.
  h.Step(10.f);
  EXPECT_EQ(adapter->InterstitialLoadState(), LoadState::Loaded) << "no new request while one shows";
  Press("AdOverlay/Close");
  h.Step(0.3f);
  EXPECT_FALSE(adapter->interstitialShowing());
}

}  // namespace
}  // namespace tt::test
