/*
 * Builds the banner strip, sizes it from the display and ties its visibility to the ads facade.
 * Build only creates the objects and fills the fields; Start then sets the real height, installs
 * the hooks and picks the first visibility. The loaded flag is static, so it outlasts any one
 * controller and tells a later one to skip the placeholder.
 */
#include "screens/NoInternetController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/device/DeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

// The flag is set back to false through the StaticState registration, since no instance owns it.
const bool registered = eng::StaticState::Register([] { NoInternetController::IS_BANNER_LOADED = false; });

}  // namespace

NoInternetController& NoInternetController::Build(eng::Scene& scene) {
  (void)registered;
  auto& root = UiKit::ScreenRoot(scene, "NoInternetController");
  // The phone height is only a starting value; Start replaces it with the height for this display.
  auto& strip = UiKit::Rect(scene, "BannerBackground", &root.transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 0},
                            {eng::Canvas::kReferenceSize.x, kPhoneHeightDp});
  UiKit::Panel(strip, UiKit::Hex(0x2B1F5C), 0.f).raycastTarget = true;  // the banner's place catches presses
  // Anchored to both bottom corners with a zero width delta, the strip takes its parent's full
  // width.
  strip.anchorMin = {0.f, 0.f};
  strip.anchorMax = {1.f, 0.f};
  strip.sizeDelta.x = 0.f;
  auto& holder = UiKit::Rect(scene, "BannerParent", &strip.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  holder.anchorMin = {0.f, 0.f};
  holder.anchorMax = {1.f, 1.f};
  auto& label = UiKit::Label(scene, holder.transform(), "Text", "Advertisement", 30, UiKit::Hex(0xB9B0E0));
  label.shadowColor.a = 0.f;
  auto& c = root.gameObject().AddComponent<NoInternetController>();
  c._canvasRect = &root;
  c.BannerBackground = &strip;
  c.BannerParent = &holder.gameObject();
  return c;
}

// Both tests must pass. 1600x2560 at 320 dpi is 5 by 8 inches, a diagonal of about 9.4, so a
// tablet; 1080x1920 at 400 dpi has the pixels but measures only about 5.5 inches. An unknown
// density (0 or less) counts as a phone.
bool NoInternetController::IsTablet(glm::vec2 px, float dpi) {
  if (dpi <= 0.f) return false;
  const float longSide = std::max(px.x, px.y);
  const float diagonal = std::hypot(px.x / dpi, px.y / dpi);
  return longSide >= kTabletLongSidePx && diagonal >= kTabletDiagonalInches;
}

bool NoInternetController::IsTablet() {
  return IsTablet(glm::vec2(eng::Input::ScreenSize()), eng::DeviceInfo::dpi());
}

// For a phone at 400 dpi, with a canvas 1920 high on a 2400 pixel screen: 60 × 2.5 × 0.8 = 120
// canvas units. A zero screen height returns 0 instead of dividing by it.
float NoInternetController::BannerHeight(bool tablet, float dpi, float canvasHeight, float screenHeightPixels) {
  if (screenHeightPixels <= 0.f) return 0.f;
  return (tablet ? kTabletHeightDp : kPhoneHeightDp) * (dpi / kBaseDpi) * (canvasHeight / screenHeightPixels);
}

// Shares StripHeight with Start, so the space the layouts leave and the strip itself stay equal.
float NoInternetController::ReservedHeight() {
  if (eng::Settings::GetString(eng::Settings::kAdAppKey).empty()) return 0.f;
  return StripHeight();
}

float NoInternetController::StripHeight() {
  const glm::ivec2 screen = eng::Input::ScreenSize();
  return BannerHeight(IsTablet(), eng::DeviceInfo::dpi(), eng::Canvas::kReferenceSize.y, static_cast<float>(screen.y));
}

void NoInternetController::Start() {
  if (!BannerBackground) return;
  BannerBackground->sizeDelta.y = StripHeight();
  if (BannerParent) BannerParent->SetActive(!IS_BANNER_LOADED);
  // The facade's banner hooks: the strip follows the banner.
  AdsManager::OnShowBanner() = [] {
    if (NoInternetController* c = I()) c->ShowBannerBackgroud();
  };
  AdsManager::OnHideBanner() = [] {
    if (NoInternetController* c = I()) c->HideBannerBackground();
  };
  AdsManager::OnBannerLoaded() = [] { NoInternetController::OnBannerLoaded(); };
  // A build without an ad network key never gets a banner: no strip is kept for one.
  if (eng::Settings::GetString(eng::Settings::kAdAppKey).empty()) HideBannerBackground();
  else ShowBannerBackgroud();
}

void NoInternetController::ShowBannerBackgroud() {
  if (BannerBackground) BannerBackground->gameObject().SetActive(true);
}

void NoInternetController::HideBannerBackground() {
  if (BannerBackground) BannerBackground->gameObject().SetActive(false);
}

void NoInternetController::OnBannerLoaded() {
  // Set before the instance check, so a banner that loads with no controller present is still
  // remembered for the next Start.
  IS_BANNER_LOADED = true;
  if (NoInternetController* c = I(); c && c->BannerParent) c->BannerParent->SetActive(false);
}

}  // namespace tt
