/*
 * Builds popup buttons from one shared face, then adds an icon, a label or both as children sized
 * in proportion to the button. Pill, IconPill and Round differ only in corner radius and in those
 * children, while Close takes its button straight from UiKit. Callers attach their own click
 * handlers to the reference they get back.
 */
#include "screens/PopupButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

// The rimmed face every popup button has; icons and labels on it leave presses to the face.
CustomBaseButton& Face(eng::Scene& scene, eng::Transform& parent, std::string_view name, glm::vec4 color,
                       glm::vec2 position, glm::vec2 size, float radius, std::string_view buttonName) {
  auto& rt = UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  UiKit::Panel(rt, color, radius, 7.f, UiKit::kWhite);
  auto& b = rt.gameObject().AddComponent<CustomBaseButton>();
  // Copied into an owned string, so the caller's view need not outlive this call.
  b.buttonName = std::string(buttonName);
  return b;
}

}  // namespace

eng::Button& PopupButton::Close(eng::Scene& scene, eng::RectTransform& panel) {
  UiKit::RoundButton b =
      UiKit::RoundIconButton(scene, panel.transform(), kClose, "close", UiKit::kRed, {1.f, 1.f}, {-20, -20}, 110, false);
  return *b.button;
}

CustomBaseButton& PopupButton::Pill(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                    const std::string& label, glm::vec4 color, glm::vec2 position, glm::vec2 size,
                                    std::string_view buttonName) {
  // Radius and text follow the height: a 420 by 140 pill gets corners of 63 and a label of size
  // 56.
  CustomBaseButton& b = Face(scene, parent, name, color, position, size, size.y * 0.45f, buttonName);
  UiKit::Label(scene, b.transform(), "Label", label, size.y * 0.40f, UiKit::kWhite).raycastTarget = false;
  return b;
}

CustomBaseButton& PopupButton::IconPill(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                        std::string_view icon, const std::string& label, glm::vec4 color,
                                        glm::vec2 position, glm::vec2 size, std::string_view buttonName) {
  CustomBaseButton& b = Face(scene, parent, name, color, position, size, size.y * 0.45f, buttonName);
  // The icon's centre sits 0.55 of the height in from the left edge: on a 520 by 140 pill that is
  // x = -260 + 77 = -183.
  UiKit::Icon(scene, b.transform(), icon, UiKit::kWhite, {-size.x * 0.5f + size.y * 0.55f, 0}, size.y * 0.58f)
      .raycastTarget = false;
  // The label moves right by a quarter of the height and gives up 1.1 heights of width to the
  // icon: at 520 by 140 it is centred at x = 35 and 366 wide.
  UiKit::Label(scene, b.transform(), "Label", label, size.y * 0.38f, UiKit::kWhite, {size.y * 0.25f, 0},
               {size.x - size.y * 1.1f, size.y})
      .raycastTarget = false;
  return b;
}

CustomBaseButton& PopupButton::Round(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                     std::string_view icon, glm::vec4 color, glm::vec2 position, float diameter,
                                     std::string_view buttonName) {
  // A radius of half the side turns the square face into a circle.
  CustomBaseButton& b = Face(scene, parent, name, color, position, {diameter, diameter}, diameter * 0.5f, buttonName);
  UiKit::Icon(scene, b.transform(), icon, UiKit::kWhite, {0, 0}, diameter * 0.55f).raycastTarget = false;
  return b;
}

eng::Text* PopupButton::LabelOf(CustomBaseButton& button) {
  // Looked up by child name, so renaming "Label" in the builders above would make this return
  // null.
  eng::Transform* label = button.transform().Find("Label");
  return label ? label->gameObject().GetComponent<eng::Text>() : nullptr;
}

}  // namespace tt
