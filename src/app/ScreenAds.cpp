/*
 * Each hook finds the ads facade anew on every call and does nothing, or reports no video, without
 * one. A rewarded request puts the screen's callback in a shared PendingVideo, held by both the
 * facade's reward callback and a repeating poll; whichever answers first uses it up.
 */
#include "app/ScreenAds.h"

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "ads/RewardVideoWatch.h"
#include "engine/tween/Tweens.h"
#include "platform/LocalAdNetwork.h"
#include "screens/StateShop.h"

namespace tt {
namespace {

struct PendingVideo {
  std::function<void(bool)> done;
  RewardVideoWatch watch{ScreenAds::kGraceSeconds};  // the ad gone without a reward
  // Empties done before calling it, so a second answer, even one made from inside the callback,
  // does nothing.
  void Answer(bool rewarded) {
    if (auto fn = std::exchange(done, nullptr)) fn(rewarded);
  }
};

bool AdOnScreen() {
  LocalAdNetwork* net = LocalAdNetwork::Find();
  return net && net->showingOverlay();
}

// Each poll books the next one, and the captured pointer keeps the request alive between them. An
// emptied done ends the chain.
void Watch(std::shared_ptr<PendingVideo> pending) {
  eng::Tweens::DelayedCall(ScreenAds::kPollSeconds, [pending] {
    if (!pending->done) return;  // answered by the facade
    if (pending->watch.Gone(ScreenAds::kPollSeconds, AdOnScreen())) {
      pending->Answer(false);
      return;
    }
    Watch(pending);
  }, true);
}

void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done) {
  AdsManager* ads = AdsManager::I();
  // Answers before returning, and no poll starts.
  if (!ads || !ads->IsRewardAvailable()) {
    if (done) done(false);
    return;
  }
  auto pending = std::make_shared<PendingVideo>();
  pending->done = std::move(done);
  // The facade may answer inside this call: done is then already empty and the first poll stops.
  ads->ShowRewardVideo([pending](bool rewarded) { pending->Answer(rewarded); }, placement);
  Watch(pending);
}

}  // namespace

void ScreenAds::Connect() {
  StateShop::AdsHooks& shop = StateShop::Ads();
  shop.IsRewardedVideoAvailable = [] {
    AdsManager* ads = AdsManager::I();
    return ads && ads->IsRewardAvailable();
  };
  shop.ShowRewardedVideo = [](std::string_view placement, std::function<void(bool)> done) {
    ShowRewardedVideo(std::string(placement), std::move(done));
  };
  shop.ShowBanner = [] {
    if (AdsManager* ads = AdsManager::I()) ads->ShowBanner();
  };
  shop.HideBanner = [] {
    if (AdsManager* ads = AdsManager::I()) ads->HideBanner();
  };
}

}  // namespace tt
