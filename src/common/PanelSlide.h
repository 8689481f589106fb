#pragma once
// PanelSlide: slides a layout panel in from, or out to, one side of the screen by moving its
// anchors (an anchor offset of 1 is one whole screen width or height), in unscaled time, so
// paused game time never freezes a screen. The panel's resting place is the anchor rectangle
// the caller saved when the screen was built.
//
//   PanelSlide::AnchorRect home = PanelSlide::Save(rt);
//   PanelSlide::SlideIn(rt, home, eDirection::Left, 1.f, eng::Ease::OutCirc);
//   PanelSlide::SlideOut(rt, home, eDirection::Right, 0.4f, eng::Ease::InCirc);
//   PanelSlide::HideAt(rt, home, eDirection::Top);      // at once, off screen above
//
// Every call first stops the tweens running on the panel, so a slide never fights another.
#include <glm/glm.hpp>

#include "common/SharedTypes.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace eng {
class RectTransform;
}

namespace tt {

class PanelSlide {
 public:
  struct AnchorRect {
    glm::vec2 min{0.f};
    glm::vec2 max{1.f};
  };

  static AnchorRect Save(const eng::RectTransform& rt);
  static void Restore(eng::RectTransform& rt, const AnchorRect& saved);
  // One screen towards a side: left x - 1, right x + 1, top y + 1, bottom y - 1.
  static glm::vec2 Offset(eDirection side);

  static eng::Tween SlideIn(eng::RectTransform& rt, const AnchorRect& saved, eDirection from, float duration,
                            eng::Ease ease);
  static eng::Tween SlideOut(eng::RectTransform& rt, const AnchorRect& saved, eDirection to, float duration,
                             eng::Ease ease);
  static void HideAt(eng::RectTransform& rt, const AnchorRect& saved, eDirection side);
};

}  // namespace tt
