#include "screens/PopupButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {

CustomBaseButton& PopupButton::Pill(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                    const std::string& label, glm::vec4 color, glm::vec2 position, glm::vec2 size,
                                    std::string_view buttonName) {
  auto& rt = UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  UiKit::Panel(rt, color, size.y * 0.45f, 7.f, UiKit::kWhite);
  auto& b = rt.gameObject().AddComponent<CustomBaseButton>();
  b.buttonName = std::string(buttonName);
  UiKit::Label(scene, rt.transform(), "Label", label, size.y * 0.40f, UiKit::kWhite);
  return b;
}

CustomBaseButton& PopupButton::IconPill(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                        std::string_view icon, const std::string& label, glm::vec4 color,
                                        glm::vec2 position, glm::vec2 size, std::string_view buttonName) {
  auto& rt = UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  UiKit::Panel(rt, color, size.y * 0.45f, 7.f, UiKit::kWhite);
  auto& b = rt.gameObject().AddComponent<CustomBaseButton>();
  b.buttonName = std::string(buttonName);
  const float iconSize = size.y * 0.58f;
  UiKit::Icon(scene, rt.transform(), icon, UiKit::kWhite, {-size.x * 0.5f + size.y * 0.55f, 0}, iconSize);
  UiKit::Label(scene, rt.transform(), "Label", label, size.y * 0.38f, UiKit::kWhite, {size.y * 0.25f, 0},
               {size.x - size.y * 1.1f, size.y});
  return b;
}

eng::Text* PopupButton::LabelOf(CustomBaseButton& button) {
  eng::Transform* label = button.transform().Find("Label");
  return label ? label->gameObject().GetComponent<eng::Text>() : nullptr;
}

}  // namespace tt
