#pragma once
// BaseAdsAdapter: the network-neutral half of the ad adapter. It keeps the show state, the
// pending callbacks and placements, and runs one request loop per ad type (a routine hosted
// on the adapter, waiting in scaled game time) that keeps an interstitial and a banner
// loaded. A concrete adapter (AdNetworkAdapter) overrides the virtual operations to talk to
// its network; the ads facade talks only to these.
//
//   adapter.Init({&config});
//   adapter.StartAdsThread({true, true, true});     // banner, interstitial, rewarded loops
//
// Loop timing: each loop but the rewarded one first waits AdsFirstDelayTime + 2 x type
// seconds (banner 10 s, interstitial 12 s by default); then, per pass, the interstitial
// loop waits while an ad shows or one is loaded (2 s steps), requests, waits while it
// downloads and 6 s after an error; the banner loop requests and waits 6 s, or 30 s after
// resetting a banner when there is no network; a pass that did not wait waits 2 s.
// Main thread only, apart from InternalEventOnRewardAdsChanged (see there).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ads/BaseAdapterConfig.h"
#include "common/SharedTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tt {

class BaseAdsAdapter : public eng::Component {
 public:
  enum class AdsLoadState { Idle = 0, Downloading = 1, Loaded = 2, Error = 3 };
  using ResultCallback = std::function<void(bool)>;

  // Rewarded-video availability reports. Invoked from the ad network's thread: subscribers
  // must only store the value (thread-safe) or hand it on. Subscribe returns an id.
  static int SubscribeRewardAdsChanged(std::function<void(bool)> listener);
  static void UnsubscribeRewardAdsChanged(int id);
  static void InternalEventOnRewardAdsChanged(bool available);

  float waitTime = 6.f, preventTime = 2.f, preventTimeReward = 2.3f, wait30s = 30.f;  // scaled seconds

  bool RewardedVideoShowing() const { return mRewardedVideoShowing; }
  bool MBannerVisibility() const { return mBannerVisibility; }
  bool inited() const { return mInited; }
  bool adsEnabled(AdsType type) const { return mAdsEnable[static_cast<size_t>(type)]; }
  bool loopRunning(AdsType type) const { return static_cast<bool>(mAdsThreadHolder[static_cast<size_t>(type)]); }
  const std::string& intersReason() const { return mIntersReason; }
  const std::string& rewardReason() const { return mRewardReason; }
  bool interstitialShowing() const { return mInterstitialShowing; }

  virtual void Init(const std::vector<const BaseAdapterConfig*>& parameters);
  virtual void StartAdsThread(std::array<bool, 3> status);
  virtual void SetBannerPosition(BannerPosition position);
  virtual void ShowAdsBanner();
  virtual void HideAdsBanner();
  virtual bool ShowAdsInterstitial(ResultCallback callback, const std::string& reason);
  virtual bool ShowAdsReward(ResultCallback callback, const std::string& reason);
  virtual bool IsInterstitialAvailable();
  virtual AdsLoadState InterstitialLoadState();
  virtual bool IsRewardedVideoAvailable();
  virtual AdsLoadState RewardedVideoLoadState();
  virtual void ResetRewardReason();
  virtual void ResetIntersReason();
  virtual void AdsRequestCallback(AdsType type, bool result);
  virtual eng::Routine CRAutoRequestThread(AdsType type);
  virtual void RequestBannerAds() {}
  virtual void RequestInterstitialAds() {}
  virtual void RequestRewardAds() {}
  virtual void ResetBannerState() {}
  virtual bool IsBannerStateLoadingOrLoaded() { return false; }
  virtual void InitBanner() {}

  // A further listener on the pending reward callback, invoked after the ones before it.
  void AddRewardCallback(ResultCallback callback);

 protected:
  // Invokes every listener of the pending reward callback with `result`.
  void InvokeRewardCallback(bool result);
  void InvokeInterstitialCallback(bool result);

  bool mInited = false;
  const BaseAdapterConfig* mConfig = nullptr;
  BannerPosition mBannerPosition = BannerPosition::Bottom;
  std::array<bool, 3> mAdsEnable{false, false, false};
  std::array<eng::RoutineId, 3> mAdsThreadHolder{};
  bool mBannerVisibility = true;
  std::vector<ResultCallback> mVideoRewardCallback;
  ResultCallback mInterstitialEndCallback;
  std::string mIntersReason, mRewardReason;
  bool mInterstitialShowing = false;
  bool mRewardedVideoShowing = false;

 private:
  eng::Routine C_RequestLoop(AdsType type);
};

}  // namespace tt
