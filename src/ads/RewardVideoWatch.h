#pragma once
// RewardVideoWatch: notices a rewarded video that ended without an answer. The facade does
// not call back for a video that failed or was closed before its reward, and the adapter's
// showing flag stays up after one closed early; so a popup waiting for the answer counts
// how long the game has been back from the ad, and once that reaches kGrace (unscaled
// seconds, the moment a late reward still gets) the video is over, unpaid.
//
//   _watch.Start();                                        // when the video is asked for
//   if (waiting && _watch.Gone(eng::Time::unscaledDeltaTime())) GiveUp();   // every frame
#include "ads/AdsManager.h"

namespace tt {

class RewardVideoWatch {
 public:
  static constexpr float kGrace = 0.25f;

  void Start() { _backFor = 0.f; }
  // One frame of waiting: true once the game has been back from the ad for kGrace.
  bool Gone(float unscaledDeltaTime) {
    if (AdsManager::IsGamePausedForAd()) {
      _backFor = 0.f;
      return false;
    }
    _backFor += unscaledDeltaTime;
    return _backFor >= kGrace;
  }

 private:
  float _backFor = 0.f;
};

}  // namespace tt
