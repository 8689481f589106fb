/*
 * Keeps ads loaded through one coroutine per ad type and stores the callbacks that a show will
 * answer. StartAdsThread switches the loops on and off; C_RequestLoop asks the virtual state
 * queries and calls the virtual requests, so a derived adapter supplies the network work while the
 * timing stays here. The base show methods only record the reason and callback, then return false.
 * Reward availability takes a separate path through a class-wide listener table, guarded by a
 * mutex because two threads reach it.
 */
#include "ads/BaseAdsAdapter.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "platform/NetworkReachability.h"

namespace tt {
namespace {

struct Listeners {
  std::mutex mutex;  // subscribed on the main thread, invoked from the network's thread
  std::map<int, std::function<void(bool)>> map;
  int next = 1;
};
Listeners& L() {
  static Listeners l;
  return l;
}
const bool registered = eng::StaticState::Register([] {
  std::lock_guard lock(L().mutex);
  // The id counter is not reset, so an id kept from before the clearing cannot remove a newer
  // listener.
  L().map.clear();
});

const char* TypeName(AdsType type) {
  switch (type) {
    case AdsType::Banner: return "Banner";
    case AdsType::Interstitial: return "Interstitial";
    case AdsType::RewardedVideo: return "RewardedVideo";
  }
  return "?";
}

}  // namespace

int BaseAdsAdapter::SubscribeRewardAdsChanged(std::function<void(bool)> listener) {
  (void)registered;
  std::lock_guard lock(L().mutex);
  const int id = L().next++;
  L().map[id] = std::move(listener);
  return id;
}

void BaseAdsAdapter::UnsubscribeRewardAdsChanged(int id) {
  std::lock_guard lock(L().mutex);
  L().map.erase(id);
}

void BaseAdsAdapter::InternalEventOnRewardAdsChanged(bool available) {
  // The lock is held during the calls, so once Unsubscribe returns, that listener is no longer
  // running. A listener must not subscribe or unsubscribe itself: the mutex is not recursive.
  std::lock_guard lock(L().mutex);
  for (auto& [id, fn] : L().map) fn(available);
}

void BaseAdsAdapter::Init(const std::vector<const BaseAdapterConfig*>&) { mInited = true; }

void BaseAdsAdapter::StartAdsThread(std::array<bool, 3> status) {
  for (size_t type = 0; type < 3; ++type) {
    // Unchanged types are skipped, so passing {true, true, true} twice still leaves one loop per
    // type.
    if (status[type] == mAdsEnable[type]) continue;
    // Set before the routine starts, because the loop ends as soon as it reads false.
    mAdsEnable[type] = status[type];
    if (status[type]) {
      mAdsThreadHolder[type] = StartRoutine(CRAutoRequestThread(static_cast<AdsType>(type)));
    } else if (mAdsThreadHolder[type]) {
      StopRoutine(mAdsThreadHolder[type]);
      // A stopped routine never reaches the line that clears its own holder, so it is cleared
      // here.
      mAdsThreadHolder[type] = {};
    }
  }
}

void BaseAdsAdapter::SetBannerPosition(BannerPosition position) { mBannerPosition = position; }
void BaseAdsAdapter::ShowAdsBanner() { mBannerVisibility = true; }
void BaseAdsAdapter::HideAdsBanner() { mBannerVisibility = false; }

bool BaseAdsAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string& reason) {
  mIntersReason = reason;
  mInterstitialEndCallback = std::move(callback);
  return false;
}

bool BaseAdsAdapter::ShowAdsReward(ResultCallback callback, const std::string& reason) {
  mRewardReason = reason;
  // A new show drops the listeners of the previous one, so they cannot receive its result.
  mVideoRewardCallback.clear();
  if (callback) mVideoRewardCallback.push_back(std::move(callback));
  return false;
}

bool BaseAdsAdapter::IsInterstitialAvailable() { return false; }
BaseAdsAdapter::AdsLoadState BaseAdsAdapter::InterstitialLoadState() { return AdsLoadState::Idle; }
bool BaseAdsAdapter::IsRewardedVideoAvailable() { return false; }
BaseAdsAdapter::AdsLoadState BaseAdsAdapter::RewardedVideoLoadState() { return AdsLoadState::Idle; }
void BaseAdsAdapter::ResetRewardReason() { mRewardReason.clear(); }
void BaseAdsAdapter::ResetIntersReason() { mIntersReason.clear(); }
void BaseAdsAdapter::AdsRequestCallback(AdsType, bool) {}

void BaseAdsAdapter::AddRewardCallback(ResultCallback callback) {
  if (callback) mVideoRewardCallback.push_back(std::move(callback));
}

void BaseAdsAdapter::InvokeRewardCallback(bool result) {
  // A listener may start another show: work on a copy.
  auto listeners = mVideoRewardCallback;
  for (auto& fn : listeners) fn(result);
}

void BaseAdsAdapter::InvokeInterstitialCallback(bool result) {
  // The local copy keeps the function alive if the callback starts another show and replaces the
  // member.
  if (auto fn = mInterstitialEndCallback) fn(result);
}

eng::Routine BaseAdsAdapter::CRAutoRequestThread(AdsType type) { return C_RequestLoop(type); }

eng::Routine BaseAdsAdapter::C_RequestLoop(AdsType type) {
  const size_t t = static_cast<size_t>(type);
  // The rewarded loop skips the first delay. Without a configuration the others use the default
  // delay.
  if (type != AdsType::RewardedVideo) {
    const float first = mConfig ? mConfig->AdsFirstDelayTime : BaseAdapterConfig().AdsFirstDelayTime;
    co_await eng::Wait(first + 2.f * static_cast<float>(t));
  }
  while (mAdsEnable[t]) {
    // Only the interstitial case sets this. A banner pass therefore takes 6 + 2 = 8 s with the
    // default times, or 30 + 2 = 32 s after a reset.
    bool waited = false;
    switch (type) {
      case AdsType::Interstitial:
        while (mInterstitialShowing) waited = true, co_await eng::Wait(preventTime);
        while (IsInterstitialAvailable()) waited = true, co_await eng::Wait(preventTime);
        // Reached once no interstitial is showing or loaded, so a ready ad is not requested again.
        RequestInterstitialAds();
        while (InterstitialLoadState() == AdsLoadState::Downloading) waited = true, co_await eng::Wait(preventTime);
        if (InterstitialLoadState() == AdsLoadState::Error) waited = true, co_await eng::Wait(waitTime);
        break;
      case AdsType::RewardedVideo:
        while (mRewardedVideoShowing) co_await eng::Wait(preventTimeReward);
        while (IsRewardedVideoAvailable()) co_await eng::Wait(preventTimeReward);
        RequestRewardAds();
        while (RewardedVideoLoadState() == AdsLoadState::Downloading) co_await eng::Wait(preventTimeReward);
        if (RewardedVideoLoadState() == AdsLoadState::Error) co_await eng::Wait(waitTime);
        break;
      case AdsType::Banner:
        RequestBannerAds();
        // Without a network, a banner still marked as loading or loaded is reset, so that a later
        // pass can request it afresh.
        if (!NetworkReachability::IsReachable() && IsBannerStateLoadingOrLoaded()) {
          ResetBannerState();
          co_await eng::Wait(wait30s);
        } else {
          co_await eng::Wait(waitTime);
        }
        break;
      default:
        eng::Log::Error(std::string("Missing request function for ads type ") + TypeName(type));
        break;
    }
    // Guarantees a suspension in every pass; an interstitial that stays Idle would otherwise spin
    // here forever within one frame.
    if (!waited) co_await eng::Wait(preventTime);
  }
  // A loop that ends by itself clears its holder, so loopRunning answers false.
  mAdsThreadHolder[t] = {};
}

}  // namespace tt
