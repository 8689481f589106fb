/*
 * Holds the pointer-release hook and decides, on a return to the foreground, whether to offer the
 * interstitial or only re-arm the session flag.
 */
#include "ads/SplashAdCallback.h"

#include "ads/AdsManager.h"
#include "ads/SessionFlag.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "persistence/GameData.h"

namespace tt {
namespace {
std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}
const bool registered = eng::StaticState::Register([] { Hook() = nullptr; });
}  // namespace

std::function<void()>& SplashAdCallback::ReleasePointer() {
  (void)registered;
  return Hook();
}

void SplashAdCallback::DidEnterForeground() {
  AdsManager* ads = AdsManager::I();
  // Without an AdsManager a set flag still releases the pointer and counts the session; only the
  // interstitial is left out.
  if (SessionFlag::Enable() && !(ads && ads->IsRewardShowing())) {
    if (auto& release = ReleasePointer()) release();
    GameData::IncreaseSession();
    if (ads) ads->ShowInterstitial([](bool) { eng::Log::Info("splash ad"); }, kPlacement, true);
    return;
  }
  SessionFlag::Enable() = true;
}

}  // namespace tt
