#pragma once
// RewardVideoWatch: notices a rewarded video that ended without an answer. The facade does
// not call back for a video that failed or was closed before its reward, and the adapter's
// showing flag stays up after one closed early; so a popup waiting for the answer counts
// how long the game has been back from the ad, and once that reaches kGrace (unscaled
// seconds, the moment a late reward still gets; a caller may give its own) the video is
// over, unpaid.
//
//   _watch.Start();                                        // when the video is asked for
//   if (waiting && _watch.Gone(eng::Time::unscaledDeltaTime())) GiveUp();   // every frame
#include "ads/AdsManager.h"

namespace tt {

class RewardVideoWatch {
 public:
  static constexpr float kGrace = 0.25f;

  explicit RewardVideoWatch(float grace = kGrace) : _grace(grace) {}
  void Start() { _backFor = 0.f; }
  // One frame of waiting: true once the game has been back from the ad for the grace.
  bool Gone(float unscaledDeltaTime) { return Gone(unscaledDeltaTime, AdsManager::IsGamePausedForAd()); }
  // The same for a caller that tells itself whether the ad is still up, every `elapsed` seconds.
  bool Gone(float elapsed, bool adStillUp) {
    if (adStillUp) {
      _backFor = 0.f;
      return false;
    }
    _backFor += elapsed;
    return _backFor >= _grace;
  }

 private:
  float _grace;
  float _backFor = 0.f;
};

}  // namespace tt
