#pragma once
// PopupParts: pieces the shop, chest, pack and leaderboard popups share on top of UiKit:
// the coin pill (coin icon and balance), a booster's icon and colour, and a white round
// "medallion" holding an icon. The popups' buttons are PopupButton's.
//
//   eng::Text& coins = PopupParts::CoinPill(scene, panel, {0, 430});
//   PopupParts::Medallion(scene, panel, "magnet", PopupParts::BoosterColor(t), {0, 120}, 260);
//
// Building only; what a press does is the screen's.
#include <string_view>

#include <glm/glm.hpp>

#include "common/SharedTypes.h"

namespace eng {
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace eng

namespace tt {

class PopupParts {
 public:
  // The balance text sits in a violet pill with a coin on its left.
  static eng::Text& CoinPill(eng::Scene& scene, eng::Transform& parent, glm::vec2 position, float width = 300.f);
  static eng::RectTransform& Medallion(eng::Scene& scene, eng::Transform& parent, std::string_view icon,
                                       glm::vec4 color, glm::vec2 position, float diameter);
  static std::string_view BoosterIcon(BoosterType type);
  static glm::vec4 BoosterColor(BoosterType type);
};

}  // namespace tt
