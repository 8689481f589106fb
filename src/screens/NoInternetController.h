#pragma once
// NoInternetController: the strip kept at the bottom of the screen for the banner ad — its
// background, sized to the banner's height, and a placeholder shown until the first banner
// has loaded. Created with the game scene; the ads facade's banner hooks (OnShowBanner,
// OnHideBanner, OnBannerLoaded) show and hide it. A build whose ad network key
// ("ad_app_key") is empty has no banner, so the strip starts hidden there.
//
//   NoInternetController::Build(scene);                 // the strip, sized and shown
//   NoInternetController::I()->HideBannerBackground();  // a popup that hides the banner
//
// Strip height: 107 dp on a tablet, 60 dp otherwise, in canvas units
// dp × (dpi / 160) × (canvas height / screen height in pixels); its width stays as built.
// The home and in-level layouts keep that height free at the bottom (ReservedHeight), so
// nothing the player presses sits under the banner.
#include <glm/vec2.hpp>

#include "engine/core/Singleton.h"

namespace eng {
class GameObject;
class RectTransform;
class Scene;
}  // namespace eng

namespace tt {

class NoInternetController : public eng::MonoSingleton<NoInternetController> {
 public:
  static constexpr float kTabletHeightDp = 107.f;
  static constexpr float kPhoneHeightDp = 60.f;
  static constexpr float kTabletLongSidePx = 800.f;
  static constexpr float kTabletDiagonalInches = 6.5f;
  static constexpr float kBaseDpi = 160.f;

  static inline bool IS_BANNER_LOADED = false;

  static NoInternetController& Build(eng::Scene& scene);

  // This screen (the game window) at the display's density.
  static bool IsTablet();
  static bool IsTablet(glm::vec2 screenPixels, float dpi);
  static float BannerHeight(bool tablet, float dpi, float canvasHeight, float screenHeightPixels);
  // Canvas units the layouts leave free at the screen's bottom: the strip's height on this
  // screen, or 0 in a build without banners (no ad network key).
  static float ReservedHeight();

  void ShowBannerBackgroud();
  void HideBannerBackground();
  static void OnBannerLoaded();

  // ---- scene data
  eng::RectTransform* _canvasRect = nullptr;
  eng::RectTransform* BannerBackground = nullptr;
  eng::GameObject* BannerParent = nullptr;

 protected:
  // When created (its first frame): size the strip and show it.
  void Start() override;

 private:
  static float StripHeight();
};

}  // namespace tt
