#pragma once
// AdNetworkAdapter: the one concrete ad adapter, onto the game's ad network (the local
// network of platform/ on this build). It initialises the network with the app key, turns
// the network's load and show events into state changes and callbacks, feeds the ad
// counters of TrackingManager and leaves breadcrumbs in the crash reporter's log.
//
//   auto& a = go.AddComponent<tt::AdNetworkAdapter>();     // object "AdsAdapter"
//   a.Init({&config});  a.StartAdsThread({true, true, true});
//   a.ShowAdsInterstitial([](bool shown) { ... }, "StartNewLevel");
//
// The network raises its events on its own thread. Every handler but the two rewarded-
// availability ones hands its work to MainThreadDispatcher, so the work below always runs
// on the main thread, in event order, at the next frame. The 0.2 s settling delays after a
// close or a failed show run in unscaled time.
//
// Reward hand-shake: a rewarded video pays out once both its "rewarded" and its "closed"
// events have arrived, in either order; closing without the reward pays nothing (the
// closed flag then stays set, and the next video's rewarded event alone completes it).
#include <functional>

#include "ads/AdNetworkAdapterConfig.h"
#include "ads/BaseAdsAdapter.h"

namespace tt {

struct ImpressionData;
class LocalAdNetwork;

class AdNetworkAdapter : public BaseAdsAdapter {
 public:
  // Breadcrumbs left in the crash reporter's log.
  static constexpr const char* ADS_BANNER_REQUEST = "ADS_BANNER_REQUEST";
  static constexpr const char* ADS_BANNER_LOADED = "ADS_BANNER_LOADED";
  static constexpr const char* ADS_BANNER_LOAD_FAIL = "ADS_BANNER_LOAD_FAIL";
  static constexpr const char* ADS_INTERSTITIAL_LOADED = "ADS_INTERSTITIAL_LOADED";
  static constexpr const char* ADS_INTERSTITIAL_LOAD_FAIL = "ADS_INTERSTITIAL_LOAD_FAIL";
  static constexpr const char* ADS_INTERSTITIAL_SHOW_SUCCESS = "ADS_INTERSTITIAL_SHOW_SUCCESS";
  static constexpr const char* ADS_INTERSTITIAL_SHOW_FAIL = "ADS_INTERSTITIAL_SHOW_FAIL";
  static constexpr const char* ADS_REWARD_OPEN = "ADS_REWARD_OPEN";
  static constexpr const char* ADS_REWARD_CLOSE = "ADS_REWARD_CLOSE";
  static constexpr const char* ADS_REWARD_SHOW_FAIL = "ADS_REWARD_SHOW_FAIL";
  static constexpr const char* kAlertTitle = "Oops!";
  static constexpr const char* kAlertMessage = "There is no rewarded video available at this moment.";
  static constexpr const char* kAlertButton = "OK";
  static constexpr const char* kShowFailPrefix = "AdShowFail_";
  static constexpr float kSettleSeconds = 0.2f;  // unscaled

  AdsLoadState mBannerLoadState = AdsLoadState::Idle;
  AdsLoadState mInterstitialLoadState = AdsLoadState::Idle;
  int downloadingCount = 0;
  bool mHaveRewarded = false, mRvAdRewardedTriggered = false, mRvAdClosedTriggered = false;
  AdNetworkAdapterConfig Config;

  // Receives every impression record (the game sets it to the revenue report).
  static std::function<void(const ImpressionData&)>& OnTrackRealTimeRevenue();

  void Init(const std::vector<const BaseAdapterConfig*>& parameters) override;
  void StartAdsThread(std::array<bool, 3> status) override;
  void SetBannerPosition(BannerPosition position) override;
  void ShowAdsBanner() override;
  void HideAdsBanner() override;
  bool ShowAdsInterstitial(ResultCallback callback, const std::string& reason) override;
  bool ShowAdsReward(ResultCallback callback, const std::string& reason) override;
  bool IsInterstitialAvailable() override;
  AdsLoadState InterstitialLoadState() override { return mInterstitialLoadState; }
  bool IsRewardedVideoAvailable() override;
  void AdsRequestCallback(AdsType, bool) override {}
  void RequestBannerAds() override;
  void RequestInterstitialAds() override;
  void RequestRewardAds() override {}
  void ResetBannerState() override { mBannerLoadState = AdsLoadState::Idle; }
  bool IsBannerStateLoadingOrLoaded() override;
  void InitBanner() override;
  void OnApplicationPause(bool paused) override;

  // The network's event handlers, main-thread half (public for tests that play the
  // network's part; the network's own events reach them through the dispatcher).
  void OnRewardedOpened();
  void OnRewardedRewarded();
  void OnRewardedClosed();
  void OnRewardedShowFailed(int code);
  void OnRewardedClicked();
  void OnInterstitialReady();
  void OnInterstitialLoadFailed(int code);
  void OnInterstitialOpened();
  void OnInterstitialShowSucceeded();
  void OnInterstitialClicked();
  void OnInterstitialClosed();
  void OnInterstitialShowFailed(int code);
  void OnBannerLoaded();
  void OnBannerLoadFailed(int code);
  void OnBannerClicked();
  void OnImpressionDataReady(const ImpressionData& data);
  bool rewardCallbackPending() const { return !mVideoRewardCallback.empty(); }

  LocalAdNetwork* network() const;

 protected:
  void OnDestroy() override;

 private:
  void SubscribeEvents(LocalAdNetwork& net);
  void GiveRewardToUser();
  void After(float seconds, std::function<void(AdNetworkAdapter&)> fn);
  eng::WeakRef<LocalAdNetwork> network_;
};

}  // namespace tt
