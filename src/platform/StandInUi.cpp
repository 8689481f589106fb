/*
 * Builds user interface elements by creating game objects in the given scene and adding components
 * to them. Button is put together from Rect, Panel and Label, and Label itself starts from Rect.
 * The returned references point to components on those game objects, so callers can adjust them
 * further.
 */
#include "platform/StandInUi.h"

#include "engine/ui/Canvas.h"

namespace tt {

eng::RectTransform& StandInUi::Root(eng::Scene& scene, const std::string& name, int sortingOrder) {
  scene.Service<eng::Canvas>();
  auto& go = scene.CreateGameObject(name);
  auto& rt = go.AddComponent<eng::RectTransform>();
  rt.Stretch();
  rt.ignoreSafeArea = true;
  rt.sortingOrder = sortingOrder;
  return rt;
}

eng::RectTransform& StandInUi::Rect(eng::Scene& scene, const std::string& name, eng::Transform& parent,
                                    glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& go = scene.CreateGameObject(name, &parent);
  auto& rt = go.AddComponent<eng::RectTransform>();
  // Both anchors get the same point, so the position refers to a single spot of the parent.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

eng::Image& StandInUi::Panel(eng::RectTransform& rt, glm::vec4 color, float radius, float border,
                             glm::vec4 borderColor) {
  // Each call adds another Image, so call it once per element.
  auto& img = rt.gameObject().AddComponent<eng::Image>();
  img.color = color;
  img.cornerRadius = radius;
  img.borderWidth = border;
  img.borderColor = borderColor;
  return img;
}

eng::Text& StandInUi::Label(eng::Scene& scene, eng::Transform& parent, const std::string& text, float fontSize,
                            glm::vec4 color, glm::vec2 position, glm::vec2 size) {
  auto& rt = Rect(scene, "Label", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  // Only a size of exactly {0, 0} stretches the label; {300, 0} keeps its box.
  if (size == glm::vec2(0, 0)) rt.Stretch();
  auto& t = rt.gameObject().AddComponent<eng::Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  t.shadowColor = {0.f, 0.f, 0.f, 0.25f};
  return t;
}

eng::Button& StandInUi::Button(eng::Scene& scene, const std::string& name, eng::Transform& parent, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& text) {
  auto& rt = Rect(scene, name, parent, anchor, {0.5f, 0.5f}, position, size);
  // Corners and text scale with the height while the border stays at 5: a button 120 high gets a
  // radius of 36 and a font size of 50.4.
  Panel(rt, color, size.y * 0.3f, 5.f, kWhite);
  auto& b = rt.gameObject().AddComponent<eng::Button>();
  // No size is passed, so the label fills the button; empty text adds no label.
  if (!text.empty()) Label(scene, rt.transform(), text, size.y * 0.42f, kWhite);
  return b;
}

}  // namespace tt
