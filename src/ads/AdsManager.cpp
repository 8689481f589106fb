/*
 * Carries ad requests from the game to a single adapter, which it creates only after the save
 * record has been read and any consent step has settled. SetData opens that path, and while
 * consent is pending Update polls until it can start. Each interstitial passes the overlay, pacing
 * and availability checks before the adapter sees it, while a rewarded video goes straight to the
 * adapter. Full-screen shows share one static pause flag and set of hooks, so pausing and resuming
 * work even when the manager object is gone.
 */
#include "ads/AdsManager.h"

#include "ads/AdNetworkAdapter.h"
#include "ads/AdsLimiter.h"
#include "ads/BusyOverlay.h"
#include "analytics/TrackingManager.h"
#include "engine/core/BoundedJson.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/tween/Tweens.h"
#include "persistence/SaveGameManager.h"
#include "platform/NetworkReachability.h"
#include "services/UmpManager.h"

namespace tt {
namespace {

struct Hooks {
  std::function<void()> pause, resume, showBanner, hideBanner, bannerLoaded;
  bool pausedForAd = false;
  void Reset() { *this = Hooks(); }
};
Hooks& H() {
  static Hooks h;
  return h;
}
// The reset drops the hooks and pausedForAd together, so whoever set a hook must set it again
// afterwards.
const bool registered = eng::StaticState::Register([] { H().Reset(); });

}  // namespace

std::function<void()>& AdsManager::EventPauseGameOnBackground() { return (void)registered, H().pause; }
std::function<void()>& AdsManager::EventResumeGame() { return H().resume; }
std::function<void()>& AdsManager::OnShowBanner() { return H().showBanner; }
std::function<void()>& AdsManager::OnHideBanner() { return H().hideBanner; }
std::function<void()>& AdsManager::OnBannerLoaded() { return H().bannerLoaded; }

BaseAdsAdapter* AdsManager::Adapter() const { return adapter_.get(); }

// ---- save data and start-up

nlohmann::ordered_json AdsManager::GetData() { return {{"RewardAdsViewed", mSaveData.RewardAdsViewed}}; }

void AdsManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

// Reaches the start step whatever the record holds. A second load replaces the count and calls
// StartAdsThread again, but Init keeps the existing adapter.
void AdsManager::SetData(std::string_view data) {
  mSaveData = SaveData();
  if (data.empty()) {
    dataChanged_ = true;
  } else {
    auto j = eng::BoundedJson::ParseOrDiscarded(data);
    // The type is checked before get: 3 is accepted, while "3" or 2.5 counts as damaged.
    if (j.is_object() && j.contains("RewardAdsViewed") && j["RewardAdsViewed"].is_number_integer()) {
      mSaveData.RewardAdsViewed = j["RewardAdsViewed"].get<int>();
    } else {
      // A damaged record starts over rather than keeping the ads off for good.
      eng::Log::Warning("ads save data unreadable, starting a new record");
      dataChanged_ = true;
    }
  }
  // No ad is requested while the consent step is still open: the start waits for it.
  if (ConsentPending()) {
    startPending_ = true;
    return;
  }
  StartAds();
}

bool AdsManager::ConsentPending() {
  const UmpManager* ump = UmpManager::I();
  return ump && ump->KeepLoaderWaiting();
}

// Init must come first, because it fills adapter_.
void AdsManager::StartAds() {
  startPending_ = false;
  Init();
  if (auto* a = adapter_.get()) a->StartAdsThread({true, true, true});
}

// Config and DefaultBannerPosition are read here once, so later changes to them do not reach the
// adapter.
void AdsManager::Init() {
  if (inited_) return;
  inited_ = true;
  auto& go = scene().CreateGameObject(kAdapterObjectName, &transform());
  auto& adapter = go.AddComponent<AdNetworkAdapter>();
  adapter_ = &adapter;
  adapter.Init({&Config});
  adapter.SetBannerPosition(DefaultBannerPosition);
  // The callback holds the shared flag, not this, so a report from the network's thread touches
  // only an atomic that outlives the manager.
  rewardSubscription_ = BaseAdsAdapter::SubscribeRewardAdsChanged(
      [flag = rewardAvailable_](bool available) { flag->store(available); });
}

void AdsManager::OnDestroy() {
  if (rewardSubscription_) BaseAdsAdapter::UnsubscribeRewardAdsChanged(rewardSubscription_);
  rewardSubscription_ = 0;
}

void AdsManager::Update() {
  AdsLimiter::OnUpdate();
  if (startPending_ && !ConsentPending()) StartAds();
}

// ---- interstitials

void AdsManager::TrackShowInterFail(const std::string& reason) {
  if (auto* t = TrackingManager::I()) t->TrackShowInterFail(reason);
}

void AdsManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, bool showLoading) {
  BusyOverlay* overlay = BusyOverlay::I();
  const bool loading = overlay && overlay->IsStarted();
  const bool paced = AdsLimiter::CanShowInter(AdsLimitType::Normal);
  eng::Log::Info(eng::Concat("ShowInterstitial ", reason, ": loading ", loading, ", CanShowInter ", paced));
  bool refused = false;
  // Both reasons are reported when both apply, yet the callback still runs once. Availability is
  // asked only after these two checks pass.
  if (loading || !paced) {
    if (!paced) TrackShowInterFail(kFailPacing);
    if (loading) TrackShowInterFail(kFailLoading);
    refused = true;
  } else if (!IsInterstitialAvailabie()) {
    TrackShowInterFail(kFailNotAvailable);
    refused = true;
  }
  if (refused) {
    if (callback) callback(false);
    // Nothing was paused on this path, so the resume hook must tolerate a resume without a pause
    // before it.
    ResumeGame();
    return;
  }
  if (!showLoading) {
    ShowInterstitial01(std::move(callback), reason);
    return;
  }
  if (overlay) overlay->Show(kLoadingText);
  // The manager may be destroyed during the delay; the caller still gets its false answer and the
  // game resumes. Pacing and availability are not asked again when the delay ends.
  eng::WeakRef<AdsManager> weak(this);
  eng::Tweens::DelayedCall(kLoadingSeconds, [weak, callback = std::move(callback), reason]() mutable {
    if (auto* o = BusyOverlay::I()) o->InstantHide();
    if (auto* self = weak.get()) {
      self->ShowInterstitial01(std::move(callback), reason);
      return;
    }
    if (callback) callback(false);
    ResumeGame();
  }, true);
}

bool AdsManager::ShowInterstitial01(std::function<void(bool)> callback, const std::string& reason) {
  // The adapter answers the callback later; keep a copy for a refusal here.
  auto* a = adapter_.get();
  if (a && a->ShowAdsInterstitial(callback, reason)) {
    // Both clocks restart when the adapter accepts the ad, not when it closes. Pausing waits for
    // acceptance too, so a refusal never pauses the game.
    AdsLimiter::ResetLimitInter(AdsLimitType::Normal);
    AdsLimiter::ResetLimitInter(AdsLimitType::AdBreak);
    PauseGameAtBackground();
    return false;
  }
  TrackShowInterFail(kFailAdapter);
  if (callback) callback(false);
  ResumeGame();
  return false;
}

bool AdsManager::IsInterstitialAvailabie() const {
  auto* a = adapter_.get();
  return a && a->IsInterstitialAvailable();
}

// ---- rewarded videos

void AdsManager::ShowRewardVideo(std::function<void(bool)> callback, const std::string& reason) {
  // Here the pause comes before the adapter is asked, so a missing adapter or a refusal has to
  // undo it.
  PauseGameAtBackground();
  auto* a = adapter_.get();
  if (!a || !a->ShowAdsReward(std::move(callback), reason)) {
    ResumeGame();
    return;
  }
  AdsLimiter::ResetLimitInter(AdsLimitType::Normal);
  AdsLimiter::ResetLimitInter(AdsLimitType::AdBreak);
  eng::WeakRef<AdsManager> weak(this);
  // Added only after the show is accepted, so a refused video leaves no counting callback behind.
  a->AddRewardCallback([weak](bool result) {
    if (auto* self = weak.get()) self->OnRewardAdsViewed(result);
  });
}

// From a saved 3, the results true, false, true give 5.
void AdsManager::OnRewardAdsViewed(bool result) {
  if (!result) return;
  ++mSaveData.RewardAdsViewed;
  dataChanged_ = true;
}

// The flag can outlive the adapter, so both are checked.
bool AdsManager::IsRewardAvailable() const { return adapter_.get() && rewardAvailable_->load(); }

bool AdsManager::IsRewardShowing() const {
  auto* a = adapter_.get();
  return a && a->RewardedVideoShowing();
}

// ---- banner

void AdsManager::ShowBanner() {
  auto* a = adapter_.get();
  if (!a) return;
  if (auto& hook = OnShowBanner()) hook();
  else eng::Log::Warning("Set OnShowBanner if you want to show banner border");
  a->ShowAdsBanner();
}

void AdsManager::HideBanner() {
  // This hook runs even without an adapter, whereas ShowBanner returns before its hook.
  if (auto& hook = OnHideBanner()) hook();
  else eng::Log::Warning("Set OnHideBanner if you want to hide banner border");
  if (auto* a = adapter_.get()) a->HideAdsBanner();
}

void AdsManager::SetBannerPosition(BannerPosition position) {
  // Before Init the position is dropped, and DefaultBannerPosition applies instead.
  if (auto* a = adapter_.get()) a->SetBannerPosition(position);
}

// ---- pause and resume

void AdsManager::PauseGameAtBackground() {
  if (auto& hook = EventPauseGameOnBackground()) hook();
  // Set after the hook, so on a first pause the hook still sees IsGamePausedForAd return false.
  H().pausedForAd = true;
  eng::Audio::SetPaused(true);
}

void AdsManager::ResumeGame() {
  if (auto& hook = EventResumeGame()) hook();
  // A flag, not a counter: one resume ends any number of pauses.
  H().pausedForAd = false;
  eng::Audio::SetPaused(false);
}

bool AdsManager::IsGamePausedForAd() { return H().pausedForAd; }

bool AdsManager::HasInternet() { return NetworkReachability::IsReachable(); }

}  // namespace tt
