#pragma once
// StandInUi: the few canvas building blocks the platform stand-ins draw with (the ad
// overlays, the banner strip, the consent dialog): a rect, a rounded panel, a label and a
// button, in one palette so the stand-ins look like one service's screens.
//
//   auto& root = tt::StandInUi::Root(scene, "AdOverlay", 900);     // full screen, on top
//   tt::StandInUi::Label(scene, root.transform(), "Ad", 60, tt::StandInUi::kWhite);
//   auto& close = tt::StandInUi::Button(scene, "Close", root.transform(), {1, 1}, {-80, -80}, {120, 120});
//
// Only what the stand-ins need: no layout groups, no themes.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tt {

class StandInUi {
 public:
  static constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
  static constexpr glm::vec4 kInk{0.13f, 0.12f, 0.2f, 1.f};
  static constexpr glm::vec4 kShade{0.04f, 0.04f, 0.08f, 0.92f};
  static constexpr glm::vec4 kAccent{0.16f, 0.55f, 0.95f, 1.f};
  static constexpr glm::vec4 kGold{1.f, 0.76f, 0.1f, 1.f};

  // A root element covering the whole screen (safe area ignored), drawn at sortingOrder.
  static eng::RectTransform& Root(eng::Scene& scene, const std::string& name, int sortingOrder);
  static eng::RectTransform& Rect(eng::Scene& scene, const std::string& name, eng::Transform& parent,
                                  glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
  static eng::Image& Panel(eng::RectTransform& rt, glm::vec4 color, float radius = 0.f, float border = 0.f,
                           glm::vec4 borderColor = kWhite);
  // A label filling its parent (or a box of `size` at `position` when size is not zero).
  static eng::Text& Label(eng::Scene& scene, eng::Transform& parent, const std::string& text, float fontSize,
                          glm::vec4 color, glm::vec2 position = {0, 0}, glm::vec2 size = {0, 0});
  static eng::Button& Button(eng::Scene& scene, const std::string& name, eng::Transform& parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& text);
};

}  // namespace tt
