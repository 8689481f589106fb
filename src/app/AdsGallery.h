#pragma once
// AdsGallery: stages the advertising and consent screens of the game scene for the gallery
// (one picture each): an interstitial on screen with its close button up, a rewarded video
// part-way through its countdown, and the consent dialog. Each stage runs the real path (the
// facade shows a loaded ad; the consent service loads and shows its form), stepping game time
// through the caller's step function; Clear takes them off again before the next picture.
//
//   tt::AdsGallery::StageInterstitial([&](float s) { stage.Step(s); });
//   ... picture ...
//   tt::AdsGallery::Clear([&](float s) { stage.Step(s); });
//
// Each returns false when its screen could not be brought up within kWaitSeconds (no app
// key, a network set to fail).
#include <functional>

namespace tt {

class AdsGallery {
 public:
  using Step = std::function<void(float seconds)>;
  static constexpr float kWaitSeconds = 40.f;
  static constexpr const char* kPlacement = "Gallery";
  // Gallery picture names.
  static constexpr const char* kInterstitialShot = "AdInterstitial";
  static constexpr const char* kRewardedShot = "AdRewarded";
  static constexpr const char* kConsentShot = "ConsentDialog";

  static bool StageInterstitial(const Step& step);
  static bool StageRewarded(const Step& step);
  static bool StageConsentDialog(const Step& step);
  // Closes a showing ad and dismisses the consent dialog, then lets the game resume.
  static void Clear(const Step& step);
};

}  // namespace tt
