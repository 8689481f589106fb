/*
 * Connects the game's ad requests to the local ad network and turns the network's events back into
 * state, callbacks and tracking. Init must run first: it finds the network and subscribes the
 * handlers, and until then requests end in the Error state and shows return false. A show stores
 * its callback and reason, and the later events use them to report the result. Events cross from
 * the network's thread through MainThreadDispatcher, so the load states and reward flags set by
 * the handlers change on the main thread. Weak references guard the queued and delayed work
 * against a destroyed adapter.
 */
#include "ads/AdNetworkAdapter.h"

#include "ads/AdsManager.h"
#include "ads/MainThreadDispatcher.h"
#include "ads/SessionFlag.h"
#include "analytics/TrackingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/tween/Tweens.h"
#include "platform/AppServices.h"
#include "platform/LocalAdNetwork.h"
#include "platform/NativeAlert.h"

namespace tt {
namespace {

// A function-local static is built on first use, so the hook can be set whatever the order in
// which files are initialised. The registration below empties it on a static reset.
std::function<void(const ImpressionData&)>& RevenueHook() {
  static std::function<void(const ImpressionData&)> hook;
  return hook;
}
const bool registered = eng::StaticState::Register([] { RevenueHook() = nullptr; });

void Breadcrumb(const char* line) { AppServices::CrashReporterLog(line); }

TrackingManager* Tracking() { return TrackingManager::I(); }

}  // namespace

std::function<void(const ImpressionData&)>& AdNetworkAdapter::OnTrackRealTimeRevenue() {
  (void)registered;
  return RevenueHook();
}

LocalAdNetwork* AdNetworkAdapter::network() const { return network_.get(); }

// Only the first entry is read, and one that is null or of another type leaves Config as it was.
// The settings are copied and mConfig points at the copy, so the caller's object need not outlive
// the call. Handlers are attached before state tracking is switched on, so a report it triggers
// finds them in place.
void AdNetworkAdapter::Init(const std::vector<const BaseAdapterConfig*>& parameters) {
  eng::Log::Info(eng::Concat("ad network SDK version ", LocalAdNetwork::kSdkVersion));
  if (!parameters.empty())
    if (auto* c = dynamic_cast<const AdNetworkAdapterConfig*>(parameters[0])) Config = *c;
  mConfig = &Config;
  LocalAdNetwork& net = LocalAdNetwork::Init(scene(), Config.Android.AppId);
  network_ = &net;
  SubscribeEvents(net);
  net.SetNetworkStateTracking(true);
  mInited = true;
}

void AdNetworkAdapter::OnDestroy() {
  // The network outlives scene changes; our handlers must not.
  if (auto* net = network_.get()) net->events = {};
}

namespace {

// A network event handler that runs `Method` on the main thread at the next frame, if the
// adapter is still alive then. The handler itself runs on the network's thread and only
// enqueues.
template <auto Method, class... Args>
std::function<void(Args...)> OnMain(eng::WeakRef<AdNetworkAdapter> weak) {
  return [weak](Args... args) {
    // The arguments are captured by value because the network's call has returned by the time the
    // dispatcher runs this.
    MainThreadDispatcher::Enqueue([weak, args...] {
      if (auto* self = weak.get()) (self->*Method)(args...);
    });
  };
}

}  // namespace

void AdNetworkAdapter::SubscribeEvents(LocalAdNetwork& net) {
  eng::WeakRef<AdNetworkAdapter> weak(this);
  auto& e = net.events;
  // The availability reports act at once, from the network's thread.
  e.onRewardedAvailabilityChanged = [](bool available) {
    eng::Log::Info(eng::Concat("RewardedVideoAvailabilityChangedEvent ", available));
    InternalEventOnRewardAdsChanged(available);
  };
  e.onRewardedOpened = OnMain<&AdNetworkAdapter::OnRewardedOpened>(weak);
  e.onRewardedRewarded = OnMain<&AdNetworkAdapter::OnRewardedRewarded>(weak);
  e.onRewardedClosed = OnMain<&AdNetworkAdapter::OnRewardedClosed>(weak);
  e.onRewardedShowFailed = OnMain<&AdNetworkAdapter::OnRewardedShowFailed, int>(weak);
  e.onRewardedClicked = OnMain<&AdNetworkAdapter::OnRewardedClicked>(weak);
  e.onInterstitialReady = OnMain<&AdNetworkAdapter::OnInterstitialReady>(weak);
  e.onInterstitialLoadFailed = OnMain<&AdNetworkAdapter::OnInterstitialLoadFailed, int>(weak);
  e.onInterstitialOpened = OnMain<&AdNetworkAdapter::OnInterstitialOpened>(weak);
  e.onInterstitialShowSucceeded = OnMain<&AdNetworkAdapter::OnInterstitialShowSucceeded>(weak);
  e.onInterstitialClicked = OnMain<&AdNetworkAdapter::OnInterstitialClicked>(weak);
  e.onInterstitialClosed = OnMain<&AdNetworkAdapter::OnInterstitialClosed>(weak);
  e.onInterstitialShowFailed = OnMain<&AdNetworkAdapter::OnInterstitialShowFailed, int>(weak);
  e.onBannerLoaded = OnMain<&AdNetworkAdapter::OnBannerLoaded>(weak);
  e.onBannerLoadFailed = OnMain<&AdNetworkAdapter::OnBannerLoadFailed, int>(weak);
  e.onBannerClicked = OnMain<&AdNetworkAdapter::OnBannerClicked>(weak);
  e.onBannerScreenPresented = [] {};
  e.onBannerScreenDismissed = [] {};
  e.onBannerLeftApplication = [] {};
  // Written out because the event passes its record by reference. The inner lambda captures a
  // copy, which stays valid until the next frame.
  e.onImpressionDataReady = [weak](const ImpressionData& data) {
    MainThreadDispatcher::Enqueue([weak, data] {
      if (auto* self = weak.get()) self->OnImpressionDataReady(data);
    });
  };
}

// Runs fn on this adapter after the delay, or does nothing if the adapter has gone by then.
// Callbacks get the adapter as an argument so that they need not capture a raw this.
void AdNetworkAdapter::After(float seconds, std::function<void(AdNetworkAdapter&)> fn) {
  eng::WeakRef<AdNetworkAdapter> weak(this);
  eng::Tweens::DelayedCall(seconds, [weak, fn = std::move(fn)] {
    if (auto* self = weak.get()) fn(*self);
  }, true);
}

// ---- loops and requests

void AdNetworkAdapter::StartAdsThread(std::array<bool, 3> status) {
  BaseAdsAdapter::StartAdsThread(status);
  // The network loads rewarded videos by itself: that loop makes one pass and ends.
  mAdsEnable[static_cast<size_t>(AdsType::RewardedVideo)] = false;
}

bool AdNetworkAdapter::IsInterstitialAvailable() {
  auto* net = network_.get();
  return net && net->IsInterstitialReady();
}

bool AdNetworkAdapter::IsRewardedVideoAvailable() {
  auto* net = network_.get();
  return net && net->IsRewardedVideoAvailable();
}

// Does nothing while an ad is ready or loading. After an Error the next call tries again, so a
// failed load does not block later ones.
void AdNetworkAdapter::RequestInterstitialAds() {
  auto* net = network_.get();
  if (IsInterstitialAvailable() || mInterstitialLoadState == AdsLoadState::Downloading) return;
  if (!net) {
    mInterstitialLoadState = AdsLoadState::Error;
    return;
  }
  mInterstitialLoadState = AdsLoadState::Downloading;
  net->LoadInterstitial();
}

void AdNetworkAdapter::RequestBannerAds() {
  if (mBannerLoadState == AdsLoadState::Downloading) {
    // The old value is tested. From a count of 0, calls during a load see 0, 1 and 2: the first
    // two return and the third goes on to restart the banner.
    const int before = downloadingCount++;
    if (before != 2) return;
    // A third request while the load still hangs: start the banner over.
    if (auto* net = network_.get()) net->DestroyBanner();
    InitBanner();
    // Back to Idle, or the state check below would return and the restart would never reach
    // LoadBanner.
    ResetBannerState();
    downloadingCount = 0;
  }
  // A banner already loaded is not requested again, so after a position change the new position is
  // used at the next load.
  if (mBannerLoadState != AdsLoadState::Idle && mBannerLoadState != AdsLoadState::Error) return;
  Breadcrumb(ADS_BANNER_REQUEST);
  auto* net = network_.get();
  if (!net) {
    mBannerLoadState = AdsLoadState::Error;
    return;
  }
  // The network takes a single flag, so the three top positions count as top and the others as not
  // top.
  const bool top = mBannerPosition == BannerPosition::Top || mBannerPosition == BannerPosition::TopLeft ||
                   mBannerPosition == BannerPosition::TopRight;
  net->LoadBanner(top);
  // Setting this after the call is fine: the load result comes through the dispatcher at a later
  // frame and cannot be overwritten here.
  mBannerLoadState = AdsLoadState::Downloading;
}

void AdNetworkAdapter::InitBanner() {
  // Re-initialising with the banner unit alone is a no-op for the local network; the
  // banner starts hidden again until it loads.
  if (auto* net = network_.get()) net->HideBanner();
}

bool AdNetworkAdapter::IsBannerStateLoadingOrLoaded() {
  return mBannerLoadState == AdsLoadState::Downloading || mBannerLoadState == AdsLoadState::Loaded;
}

void AdNetworkAdapter::SetBannerPosition(BannerPosition position) {
  mBannerPosition = position;
  RequestBannerAds();
}

void AdNetworkAdapter::ShowAdsBanner() {
  // Remembered even if no banner has loaded yet. OnBannerLoaded reads it and displays the banner
  // then.
  mBannerVisibility = true;
  if (auto* net = network_.get()) net->DisplayBanner();
}

void AdNetworkAdapter::HideAdsBanner() {
  mBannerVisibility = false;
  if (auto* net = network_.get()) net->HideBanner();
}

// ---- shows

bool AdNetworkAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string& reason) {
  // With no ad ready the callback is dropped without being called, so the false result is the
  // caller's only answer. The game is resumed here because no close event will follow to do it.
  auto* net = network_.get();
  if (!net || !net->IsInterstitialReady()) {
    AdsManager::ResumeGame();
    return false;
  }
  // Reason and callback are stored before the show starts, since the close and failure handlers
  // read them.
  mIntersReason = reason;
  mInterstitialEndCallback = std::move(callback);
  net->ShowInterstitial(reason);
  SessionFlag::Enable() = false;
  return true;
}

bool AdNetworkAdapter::ShowAdsReward(ResultCallback callback, const std::string& reason) {
  auto* net = network_.get();
  if (!net || !net->IsRewardedVideoAvailable()) return false;
  mRewardReason = reason;
  // A callback left from an earlier video must not be paid by this one. An empty callback is not
  // stored, so rewardCallbackPending then stays false.
  mVideoRewardCallback.clear();
  if (callback) mVideoRewardCallback.push_back(std::move(callback));
  net->ShowRewardedVideo(reason);
  SessionFlag::Enable() = false;
  return true;
}

void AdNetworkAdapter::OnApplicationPause(bool paused) {
  if (auto* net = network_.get()) net->OnApplicationPause(paused);
}

// ---- event handlers (main thread)

void AdNetworkAdapter::OnRewardedOpened() {
  Breadcrumb(ADS_REWARD_OPEN);
  if (auto* t = Tracking()) t->TrackAdsShow(AdsType::RewardedVideo);
  mHaveRewarded = false;
  // A rewarded video raises both showing flags, and GiveRewardToUser and the failed-show path
  // lower both.
  mInterstitialShowing = true;
  mRewardedVideoShowing = true;
}

void AdNetworkAdapter::OnRewardedRewarded() {
  mHaveRewarded = true;
  mRvAdRewardedTriggered = true;
  // If the close came first, this event completes the pair. Otherwise the reward waits for
  // OnRewardedClosed.
  if (mRvAdClosedTriggered) GiveRewardToUser();
}

void AdNetworkAdapter::OnRewardedClosed() {
  // The game resumes whether or not a reward is due, and before any reward callback runs.
  AdsManager::ResumeGame();
  if (mVideoRewardCallback.empty()) return;
  Breadcrumb(ADS_REWARD_CLOSE);
  mRvAdClosedTriggered = true;
  if (mRvAdRewardedTriggered) GiveRewardToUser();
}

void AdNetworkAdapter::OnRewardedShowFailed(int) {
  Breadcrumb(ADS_REWARD_SHOW_FAIL);
  NativeAlert::Show(kAlertTitle, kAlertMessage, kAlertButton);
  AdsManager::ResumeGame();
  // The caller hears of the failure at once, while the callback list and flags are cleared only
  // after the settling delay.
  InvokeRewardCallback(false);
  After(kSettleSeconds, [](AdNetworkAdapter& a) {
    a.mVideoRewardCallback.clear();
    a.mHaveRewarded = false;
    a.mInterstitialShowing = false;
    a.mRewardedVideoShowing = false;
  });
}

void AdNetworkAdapter::OnRewardedClicked() {
  if (auto* t = Tracking()) t->TrackAdsClick(AdsType::RewardedVideo);
}

void AdNetworkAdapter::GiveRewardToUser() {
  if (auto* t = Tracking()) t->TrackAdsComplete(AdsType::RewardedVideo, mRewardReason);
  // The closed handler only sets its flag while a callback is pending; a stale flag from a
  // video closed early may complete the hand-shake with none, which then pays nothing.
  InvokeRewardCallback(mHaveRewarded);
  // Both halves of the hand-shake are cleared together, so the next video starts with neither.
  // This comes after the callback, which needs the list and mHaveRewarded intact.
  mRvAdRewardedTriggered = false;
  mRvAdClosedTriggered = false;
  mVideoRewardCallback.clear();
  mHaveRewarded = false;
  mInterstitialShowing = false;
  mRewardedVideoShowing = false;
  eng::Log::Warning("GiveRewardToUser");
}

void AdNetworkAdapter::OnInterstitialReady() {
  Breadcrumb(ADS_INTERSTITIAL_LOADED);
  mInterstitialLoadState = AdsLoadState::Loaded;
}

void AdNetworkAdapter::OnInterstitialLoadFailed(int) {
  Breadcrumb(ADS_INTERSTITIAL_LOAD_FAIL);
  // Error, unlike Downloading, lets RequestInterstitialAds start a new load.
  mInterstitialLoadState = AdsLoadState::Error;
}

void AdNetworkAdapter::OnInterstitialOpened() { mInterstitialShowing = true; }

void AdNetworkAdapter::OnInterstitialShowSucceeded() {
  Breadcrumb(ADS_INTERSTITIAL_SHOW_SUCCESS);
  if (auto* t = Tracking()) t->TrackAdsShow(AdsType::Interstitial);
}

void AdNetworkAdapter::OnInterstitialClicked() {
  if (auto* t = Tracking()) t->TrackAdsClick(AdsType::Interstitial);
}

void AdNetworkAdapter::OnInterstitialClosed() {
  // The callback runs at once. Completion tracking and resuming the game wait for the settling
  // delay.
  InvokeInterstitialCallback(true);
  After(kSettleSeconds, [](AdNetworkAdapter& a) {
    if (auto* t = Tracking()) t->TrackAdsComplete(AdsType::Interstitial, a.mIntersReason);
    a.mInterstitialEndCallback = nullptr;
    a.mInterstitialShowing = false;
    // The ad has been used up, so Idle opens the way for the next request.
    a.mInterstitialLoadState = AdsLoadState::Idle;
    AdsManager::ResumeGame();
  });
}

void AdNetworkAdapter::OnInterstitialShowFailed(int code) {
  InvokeInterstitialCallback(false);
  Breadcrumb(ADS_INTERSTITIAL_SHOW_FAIL);
  // The code appears twice in the label: code 7 gives "AdShowFail_7_7".
  if (auto* t = Tracking()) t->TrackShowInterFail(eng::Concat(kShowFailPrefix, code, "_", code));
  After(kSettleSeconds, [](AdNetworkAdapter& a) {
    AdsManager::ResumeGame();
    a.mInterstitialEndCallback = nullptr;
    a.mInterstitialShowing = false;
    // Loads again directly instead of waiting for the next request. Downloading keeps
    // RequestInterstitialAds from starting a second load meanwhile, and with no network the state
    // becomes Error so that later requests are not held back.
    a.mInterstitialLoadState = AdsLoadState::Downloading;
    if (auto* net = a.network_.get()) net->LoadInterstitial();
    else a.mInterstitialLoadState = AdsLoadState::Error;
  });
}

void AdNetworkAdapter::OnBannerLoaded() {
  Breadcrumb(ADS_BANNER_LOADED);
  if (auto& hook = AdsManager::OnBannerLoaded()) hook();
  else eng::Log::Warning("Action OnBannerLoaded must be set if your game use banner border");
  if (auto* t = Tracking()) t->TrackAdsShow(AdsType::Banner);
  mBannerLoadState = AdsLoadState::Loaded;
  // A load can finish while the game wants the banner hidden, so it is displayed only if
  // ShowAdsBanner was the last wish.
  if (mBannerVisibility) ShowAdsBanner();
}

void AdNetworkAdapter::OnBannerLoadFailed(int) {
  Breadcrumb(ADS_BANNER_LOAD_FAIL);
  // Error is one of the two states from which RequestBannerAds will load again.
  mBannerLoadState = AdsLoadState::Error;
}

void AdNetworkAdapter::OnBannerClicked() {
  SessionFlag::Enable() = true;
  if (auto* t = Tracking()) t->TrackAdsClick(AdsType::Banner);
}

void AdNetworkAdapter::OnImpressionDataReady(const ImpressionData& data) {
  if (auto& hook = OnTrackRealTimeRevenue()) hook(data);
  else eng::Log::Warning("You need to set Func OnTrackRealTimeRevenue if you want to track realtime revenue");
}

}  // namespace tt
