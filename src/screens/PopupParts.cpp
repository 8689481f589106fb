/*
 * Assembles decorative popup pieces from nested UiKit rects and maps booster types to an icon and
 * a colour. Sizes inside a medallion scale with its diameter, while the coin pill has a fixed
 * height and only its width varies.
 */
#include "screens/PopupParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/ShopBoosterData.h"
#include "widgets/UiKit.h"

namespace tt {

eng::Text& PopupParts::CoinPill(eng::Scene& scene, eng::Transform& parent, glm::vec2 position, float width) {
  auto& pill = UiKit::Pill(scene, parent, "Coins", {0.5f, 0.5f}, position, {width, 96}, UiKit::kViolet);
  // Centred 14 units inside the pill's left edge and 112 tall against 96, so the coin overhangs
  // the pill on the left, top and bottom.
  auto& coin = UiKit::Rect(scene, "Coin", &pill.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {14, 0}, {112, 112});
  UiKit::Panel(coin, UiKit::kGold, 56, 7, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, coin.transform(), "coin", UiKit::Hex(0xB8860B), {0, 0}, 64);
  // At width 300 the text box is 200 wide and starts 80 from the left edge, just past the coin,
  // which ends at 70. The "0" stays until the caller writes a balance.
  eng::Text& text = UiKit::Label(scene, pill.transform(), "Text", "0", 54, UiKit::kWhite, {30, 0}, {width - 100, 90});
  return text;
}

eng::RectTransform& PopupParts::Medallion(eng::Scene& scene, eng::Transform& parent, std::string_view icon,
                                          glm::vec4 color, glm::vec2 position, float diameter) {
  auto& rt = UiKit::Rect(scene, "Medallion", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {diameter, diameter});
  UiKit::Panel(rt, UiKit::kWhite, diameter * 0.5f, diameter * 0.045f, color).raycastTarget = false;
  auto& inner = UiKit::Rect(scene, "Face", &rt.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                            {diameter * 0.78f, diameter * 0.78f});
  // Mixing 78% towards white leaves a pale tint, so the icon in full colour stands out on it.
  UiKit::Panel(inner, glm::mix(color, UiKit::kWhite, 0.78f), diameter * 0.39f).raycastTarget = false;
  UiKit::Icon(scene, rt.transform(), icon, color, {0, 0}, diameter * 0.52f);
  return rt;
}

std::string_view PopupParts::BoosterIcon(BoosterType type) {
  return ShopBoosterData::DefaultIcon(type);
}

glm::vec4 PopupParts::BoosterColor(BoosterType type) {
  switch (type) {
    case BoosterType::Hint: return UiKit::kAmber;
    case BoosterType::Freeze: return UiKit::kSky;
    case BoosterType::Magnet: return UiKit::kRed;
    case BoosterType::ExtraTime: return UiKit::kGreen;
  }
  // Reached only by a value outside the four cases above.
  return UiKit::kViolet;
}

}  // namespace tt
