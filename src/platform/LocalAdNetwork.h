#pragma once
// LocalAdNetwork: the ad-mediation SDK of this desktop build. It offers the SDK's operations
// (initialise with an app key, load / ask / show interstitials, show rewarded videos, which
// it loads by itself, load / display / hide / destroy a banner, app pause reports) and raises
// the SDK's events on a worker thread of its own, as a phone SDK does: subscribers must hand
// their work to the main thread themselves.
//
//   auto& net = tt::LocalAdNetwork::Init(scene, appKey);     // scene object "LocalAdNetwork"
//   net.events.onInterstitialReady = [] { ... };             // before the first request
//   net.LoadInterstitial();                                   // ready after ad_load_latency s
//   if (net.IsInterstitialReady()) net.ShowInterstitial("StartNewLevel");
//
// Behaviour comes from the settings: ad_load_latency (seconds of unscaled game time), ad_fill_rate
// (share of loads that fill), ad_show_fail_rate (share of shows that fail), network_available
// (false: every load fails), ad_interstitial_seconds (until the close button shows),
// ad_rewarded_seconds (video length), ad_close_early (the player closes each ad at once:
// no reward). Chance draws use a source seeded from eng::Random at Init, so a run repeats.
//
// Full-screen ads are in-game overlays drawn on the canvas on top of everything:
// "AdOverlay" with "AdOverlay/Close" (interstitial: after the wait; rewarded: from the start,
// closing before the end forfeits the reward) and "AdOverlay/Body" (a click on the ad). The
// banner is the strip "AdBanner" along the bottom (or top) edge; "AdBanner/Body" clicks it.
// Press them with eng::Canvas::Press, or CloseShowingAd() from tools. Time passes in unscaled
// game time, so a paused game still sees its ad run.
//
// Timing: a worker waits for each event's due time on the game's unscaled clock. Each frame
// the network's Update publishes the clock and waits for the worker to raise the events now
// due, so events land in the same frame on every run. Destroying the object (or the scene)
// stops the worker; events not yet raised are dropped.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/ImpressionData.h"
#include "platform/LocalAdOverlay.h"

namespace eng {
class Scene;
class GameObject;
}

namespace tt {


class LocalAdNetwork : public eng::Component {
 public:
  static constexpr const char* kObjectName = "LocalAdNetwork";
  static constexpr const char* kOverlayName = "AdOverlay";
  static constexpr const char* kBannerName = "AdBanner";
  static constexpr const char* kSdkVersion = "local-1.0";
  // Error codes of failed loads and shows.
  static constexpr int kErrorNoFill = 509;
  static constexpr int kErrorNoNetwork = 520;
  static constexpr int kErrorNotReady = 1036;
  static constexpr int kErrorShowFailed = 1022;
  static constexpr int kErrorNotInitialised = 508;

  // Raised on the network's worker thread. Set before the first request; not changed later.
  struct Events {
    std::function<void(bool)> onRewardedAvailabilityChanged;
    std::function<void()> onRewardedOpened, onRewardedClosed, onRewardedRewarded, onRewardedClicked;
    std::function<void(int)> onRewardedShowFailed;
    std::function<void()> onInterstitialReady, onInterstitialOpened, onInterstitialShowSucceeded,
        onInterstitialClicked, onInterstitialClosed;
    std::function<void(int)> onInterstitialLoadFailed, onInterstitialShowFailed;
    std::function<void()> onBannerLoaded, onBannerClicked, onBannerScreenPresented, onBannerScreenDismissed,
        onBannerLeftApplication;
    std::function<void(int)> onBannerLoadFailed;
    std::function<void(const ImpressionData&)> onImpressionDataReady;
  };
  Events events;

  // Finds or creates the network's scene object (kept across scene loads) and initialises
  // it with the app key; an empty key leaves it uninitialised (every load fails).
  static LocalAdNetwork& Init(eng::Scene& scene, const std::string& appKey);
  // The network of the active scene, or null.
  static LocalAdNetwork* Find();

  bool initialised() const { return initialised_; }
  void SetNetworkStateTracking(bool on) { trackNetworkState_ = on; }

  // Interstitials.
  bool IsInterstitialReady() const { return interstitialReady_; }
  void LoadInterstitial();
  void ShowInterstitial(const std::string& placement);
  // Rewarded videos: the network keeps one loaded by itself once initialised.
  bool IsRewardedVideoAvailable() const { return rewardedReady_; }
  void ShowRewardedVideo(const std::string& placement);
  // Banner: loads at the top or bottom edge; displayed once loaded and asked to.
  void LoadBanner(bool top);
  void DisplayBanner();
  void HideBanner();
  void DestroyBanner();
  bool bannerLoaded() const { return bannerLoaded_; }
  bool bannerVisible() const;
  void OnApplicationPause(bool paused) override;

  // The overlay on screen, or null.
  LocalAdOverlay* showingOverlay() const { return overlay_.get(); }
  // Closes the ad on screen as its close button would (tools, bots). False when none.
  bool CloseShowingAd();
  // Test hook: the next rewarded video closes itself this many seconds in (no reward).
  void CloseNextRewardedAfter(float seconds) { closeNextRewardedAfter_ = seconds; }
  // Events queued on the worker and not yet raised.
  size_t pendingEvents() const;

  // Called by the overlay.
  void OnOverlayRewardEarned();
  void OnOverlayClosed();
  void OnOverlayClicked();
  ~LocalAdNetwork() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Job {
    double due;
    uint64_t order;
    std::function<void()> raise;
  };
  void Post(float delay, std::function<void()> raise);
  void Raise(float delay, std::function<void()> Events::*slot);
  void Raise(float delay, std::function<void(int)> Events::*slot, int code);
  void RunWorker();
  void RaiseDue(std::unique_lock<std::mutex>& lock);
  void StopWorker();
  void Pump();
  // The outcome of one load: 0 filled, else the error code.
  int DrawLoadOutcome();
  bool Draw(double chance);
  void LoadRewarded();
  ImpressionData MakeImpression(const char* adUnit, const std::string& placement);
  void BuildBanner();

  bool initialised_ = false;
  bool trackNetworkState_ = false;
  bool interstitialReady_ = false, interstitialLoading_ = false;
  bool rewardedReady_ = false, rewardedLoading_ = false;
  bool bannerLoaded_ = false, bannerLoading_ = false, bannerTop_ = false, bannerWanted_ = false;
  float closeNextRewardedAfter_ = -1.f;
  std::mt19937_64 random_;
  eng::WeakRef<LocalAdOverlay> overlay_;
  eng::WeakRef<eng::GameObject> banner_;
  uint64_t loadGeneration_ = 0;  // bumped by DestroyBanner: a pending banner load is dropped

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<Job> jobs_;
  uint64_t nextOrder_ = 0;
  double now_ = 0;
  bool running_ = false;  // the worker is raising a batch
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace tt
