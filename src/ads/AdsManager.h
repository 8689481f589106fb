#pragma once
// AdsManager: the one object through which the game shows ads — interstitials, rewarded
// videos and the banner. It owns the ad adapter (created when the save data is loaded),
// paces interstitials through AdsLimiter, wraps every full-screen show in a pause/resume of
// the game and its sound, counts rewarded videos that paid out, and reports why an
// interstitial did not show.
//
//   tt::AdsManager::I()->RegisterSaveData();             // before SaveGameManager::Load
//   tt::AdsManager::I()->ShowInterstitial([](bool) { next(); }, "StartNewLevel", true);
//   if (tt::AdsManager::I()->IsRewardAvailable())
//     tt::AdsManager::I()->ShowRewardVideo([](bool ok) { if (ok) grant(); }, "MoreTime");
//
// Rules that callers rely on: a refused interstitial always answers its callback with false
// and resumes the game; a rewarded video that cannot start, or that the player closes
// before the reward, never calls back (enable video buttons only while IsRewardAvailable).
// Before the save data is loaded there is no adapter: shows refuse, queries answer false.
// If a consent step (UmpManager) is still open then, the adapter waits until it settles.
// The count of paid-out videos is saved under "ads" (mandatory data), written whenever the
// store saves. Main thread only.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetworkAdapterConfig.h"
#include "common/SharedTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "persistence/ISaveData.h"

namespace tt {

class BaseAdsAdapter;

class AdsManager : public eng::SingletonMono<AdsManager>, public ISaveData {
 public:
  static constexpr const char* kSaveKey = "ads";
  static constexpr const char* kAdapterObjectName = "AdsAdapter";
  static constexpr const char* kLoadingText = "LOADING...";
  static constexpr float kLoadingSeconds = 0.75f;  // unscaled
  // Reasons reported with "ShowInterFail".
  static constexpr const char* kFailPacing = "CanShowInter_false";
  static constexpr const char* kFailLoading = "LoadingIsStarted";
  static constexpr const char* kFailNotAvailable = "InterNotAvailable";
  static constexpr const char* kFailAdapter = "Adapter";

  struct SaveData {
    int RewardAdsViewed = 0;
  };

  AdNetworkAdapterConfig Config;
  BannerPosition DefaultBannerPosition = BannerPosition::Bottom;

  // Class-wide hooks; an unset hook is skipped.
  static std::function<void()>& EventPauseGameOnBackground();
  static std::function<void()>& EventResumeGame();
  static std::function<void()>& OnShowBanner();
  static std::function<void()>& OnHideBanner();
  static std::function<void()>& OnBannerLoaded();

  // Save-data contract.
  nlohmann::ordered_json GetData() override;
  void SetData(std::string_view data) override;
  void RegisterSaveData() override;
  bool DataChanged() const override { return dataChanged_; }
  void SetDataChanged(bool changed) override { dataChanged_ = changed; }

  void Init();
  void ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, bool showLoading);
  bool ShowInterstitial01(std::function<void(bool)> callback, const std::string& reason);
  void ShowRewardVideo(std::function<void(bool)> callback, const std::string& reason);
  bool IsInterstitialAvailabie() const;
  bool IsRewardAvailable() const;
  bool IsRewardShowing() const;
  void ShowBanner();
  void HideBanner();
  void SetBannerPosition(BannerPosition position);
  int GetRewardAdsViewNumber() const { return mSaveData.RewardAdsViewed; }

  static void PauseGameAtBackground();
  static void ResumeGame();
  // Between the pause for a full-screen ad and the resume after it (a video closed early or
  // refused included): what a caller watches for a video that will not call back.
  static bool IsGamePausedForAd();
  static bool HasInternet();

  BaseAdsAdapter* Adapter() const;
  bool mInited() const { return inited_; }
  // The save data has loaded but the ads wait for the consent step to settle.
  bool requestsPending() const { return startPending_; }
  bool isRewardedVideoAvailable() const { return rewardAvailable_->load(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnRewardAdsViewed(bool result);
  static bool ConsentPending();
  void StartAds();
  static void TrackShowInterFail(const std::string& reason);

  SaveData mSaveData;
  bool dataChanged_ = false;
  bool inited_ = false;
  bool startPending_ = false;  // save data loaded while consent was still open
  eng::WeakRef<BaseAdsAdapter> adapter_;
  // Written by the network's thread through the availability report.
  std::shared_ptr<std::atomic<bool>> rewardAvailable_ = std::make_shared<std::atomic<bool>>(false);
  int rewardSubscription_ = 0;
};

}  // namespace tt
