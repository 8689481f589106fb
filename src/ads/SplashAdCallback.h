#pragma once
// SplashAdCallback: the app-return interstitial ("SplashAd"). When the player comes back to
// the app, DidEnterForeground offers an interstitial, unless the trip out was an ad's own
// (SessionFlag cleared by the show) or a rewarded video is still on screen; a skipped return
// re-arms the flag, so the next one offers again.
//
//   tt::SplashAdCallback::I()->DidEnterForeground();     // from the platform's lifecycle
//
// An offered return first releases the board's pointer (ReleasePointer hook, as if the
// finger were lifted) and counts a session (GameData::IncreaseSession); the interstitial is
// still subject to AdsManager's pacing.
#include <functional>

#include "engine/core/Singleton.h"

namespace tt {

class SplashAdCallback : public eng::MonoSingleton<SplashAdCallback> {
 public:
  static constexpr const char* kPlacement = "SplashAd";
  // Set by the board: release the pointer as if the finger were lifted.
  static std::function<void()>& ReleasePointer();

  void DidEnterForeground();
};

}  // namespace tt
