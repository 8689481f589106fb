#pragma once
// PopupButton: the game's buttons for the popups (around a level, pause, settings, rating, ad
// break, the loader's notice), in the shared look of UiKit (the pill with a white rim, the
// round icon button) but built on CustomBaseButton, so each press sounds, vibrates, bounces and
// reports "press_button" with its analytics name.
//
//   CustomBaseButton& b = PopupButton::Pill(scene, panel, "Play", "Play", UiKit::kGreen,
//                                           {0, -200}, {420, 140}, "booster_select_play");
//   b.onClick.AddListener([] { ... });
//
// The close button on a panel's corner is a plain engine button (no press feedback).
//
// Only building: what a press does belongs to the popup.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {
class Button;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace eng

namespace tt {

class CustomBaseButton;

class PopupButton {
 public:
  static constexpr const char* kClose = "Close";

  // The round red close button on the panel's top-right corner.
  static eng::Button& Close(eng::Scene& scene, eng::RectTransform& panel);
  // A pill with a label; the label is the child "Label".
  static CustomBaseButton& Pill(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                const std::string& label, glm::vec4 color, glm::vec2 position, glm::vec2 size,
                                std::string_view buttonName);
  // A pill with an icon before its label (the price of a continue, a video, the settings' links).
  static CustomBaseButton& IconPill(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                    std::string_view icon, const std::string& label, glm::vec4 color,
                                    glm::vec2 position, glm::vec2 size, std::string_view buttonName);
  // A round button with an icon of the icon font.
  static CustomBaseButton& Round(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                 std::string_view icon, glm::vec4 color, glm::vec2 position, float diameter,
                                 std::string_view buttonName);
  // The label text of a button built here.
  static eng::Text* LabelOf(CustomBaseButton& button);
};

}  // namespace tt
