#pragma once
// PopupButtons: the pill and round buttons of the small popups (pause, settings, rating, ad
// break, the loader's notice), drawn as UiKit draws its buttons but made of the game's
// CustomBaseButton, so each press sounds, vibrates, bounces and reports "press_button" with
// the button's name.
//
//   CustomBaseButton& b = PopupButtons::Text(scene, panel, "Resume", "Resume", UiKit::kGreen,
//                                            {0, 110}, {520, 140}, "pause_resume");
//   b.onClick.AddListener([] { ... });
//
// Building only; what a press does is the screen's.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {
class Scene;
class Transform;
}  // namespace eng

namespace tt {

class CustomBaseButton;

class PopupButtons {
 public:
  static CustomBaseButton& Text(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                const std::string& label, glm::vec4 color, glm::vec2 position, glm::vec2 size,
                                std::string_view buttonName);
  // A round button with an icon of the icon font.
  static CustomBaseButton& Round(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                 std::string_view icon, glm::vec4 color, glm::vec2 position, float diameter,
                                 std::string_view buttonName);
  // A pill with an icon on its left and a label (the settings popup's rows of links).
  static CustomBaseButton& IconText(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                    std::string_view icon, const std::string& label, glm::vec4 color,
                                    glm::vec2 position, glm::vec2 size, std::string_view buttonName);
};

}  // namespace tt
