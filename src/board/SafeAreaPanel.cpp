/*
 * Turns the canvas's safe rectangle into anchor fractions on the panel's own RectTransform, and
 * reports the panel's size even when no layout has run.
 */
#include "board/SafeAreaPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tt {

void SafeAreaPanel::Apply() {
  eng::RectTransform* rt = eng::RectTransform::Of(gameObject());
  if (!rt) return;
  eng::Canvas& canvas = scene().Service<eng::Canvas>();
  const glm::vec2 full = canvas.size();
  const eng::Rect safe = canvas.safeArea();
  constexpr float kSame = 0.5f;  // canvas units: below a pixel is no difference
  _applied = std::abs(safe.width() - full.x) > kSame || std::abs(safe.height() - full.y) > kSame;
  if (!_applied || full.x <= 0.f || full.y <= 0.f) return;
  rt->ignoreSafeArea = true;  // the anchors below already carry the insets
  // With a 1080 × 1920 canvas and a safe area from y = 60 to 1860, the vertical anchors become
  // 0.03125 and 0.96875. The zero-size check above keeps this division valid.
  rt->SetAnchors(safe.min / full, safe.max / full);
  rt->anchoredPosition = glm::vec2(0.f);
  rt->sizeDelta = glm::vec2(0.f);
}

glm::vec2 SafeAreaPanel::RectSize() const {
  eng::RectTransform* rt = eng::RectTransform::Of(gameObject());
  if (!rt) return glm::vec2(0.f);
  const glm::vec2 laidOut = rt->size();
  if (laidOut.x > 0.f && laidOut.y > 0.f) return laidOut;
  eng::Canvas& canvas = scene().Service<eng::Canvas>();
  // The parent size must match the one layout will use: the whole canvas once Apply has set
  // ignoreSafeArea, otherwise the safe area.
  const glm::vec2 parent = rt->ignoreSafeArea ? canvas.size() : canvas.safeArea().size();
  return (rt->anchorMax - rt->anchorMin) * parent + rt->sizeDelta;
}

}  // namespace tt
