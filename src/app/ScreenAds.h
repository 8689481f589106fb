#pragma once
// ScreenAds: fills the screens' narrow ads hooks from the ads facade (AdsManager), so the
// popups that show rewarded videos or hide the banner reach the real ads. Call once while
// the game scene is assembled; every hook looks the facade up when it runs.
//
//   tt::ScreenAds::Connect();
//
// A rewarded video always answers its screen: done(true) when it paid out, done(false) when
// it could not start or was closed before the end (the facade itself stays silent then; the
// answer comes once the ad is off screen and a short grace for a late reward has passed).
namespace tt {

class ScreenAds {
 public:
  static constexpr float kPollSeconds = 0.25f;   // unscaled
  static constexpr float kGraceSeconds = 1.f;    // after the ad left the screen

  static void Connect();
};

}  // namespace tt
