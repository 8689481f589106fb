/*
 * Fits a panel to the safe area and undoes that when the insets go. Update measures the safe area
 * each frame and calls Apply only when the fractions have moved; Apply measures again, stores them
 * in _lo and _hi for the next comparison, and notes in _applied whether the panel's own layout is
 * overridden. RectSize reads the layout without changing it.
 */
#include "board/SafeAreaPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tt {

bool SafeAreaPanel::SafeFractions(glm::vec2* lo, glm::vec2* hi) const {
  const eng::Canvas& canvas = scene().Service<eng::Canvas>();
  const glm::vec2 full = canvas.size();
  const eng::Rect safe = canvas.safeArea();
  constexpr float kSame = 0.5f;  // canvas units: below a pixel is no difference
  const bool differs = std::abs(safe.width() - full.x) > kSame || std::abs(safe.height() - full.y) > kSame;
  // A canvas with no size yet counts as having no insets, which also keeps the divisions below
  // from dividing by zero.
  if (!differs || full.x <= 0.f || full.y <= 0.f) {
    *lo = glm::vec2(0.f);
    *hi = glm::vec2(1.f);
    return false;
  }
  *lo = safe.min / full;
  *hi = safe.max / full;
  return true;
}

void SafeAreaPanel::Apply() {
  eng::RectTransform* rt = eng::RectTransform::Of(gameObject());
  if (!rt) return;
  if (!_saved) {
    _saved = true;
    _ownIgnoreSafeArea = rt->ignoreSafeArea;
    _ownAnchorMin = rt->anchorMin;
    _ownAnchorMax = rt->anchorMax;
    _ownPosition = rt->anchoredPosition;
    _ownSizeDelta = rt->sizeDelta;
  }
  const bool differs = SafeFractions(&_lo, &_hi);
  if (differs) {
    rt->ignoreSafeArea = true;  // the anchors below already carry the insets
    rt->SetAnchors(_lo, _hi);
    rt->anchoredPosition = glm::vec2(0.f);
    rt->sizeDelta = glm::vec2(0.f);
  } else if (_applied) {
    // Only a panel that was fitted earlier is restored; otherwise its layout is left as it stands.
    rt->ignoreSafeArea = _ownIgnoreSafeArea;
    rt->SetAnchors(_ownAnchorMin, _ownAnchorMax);
    rt->anchoredPosition = _ownPosition;
    rt->sizeDelta = _ownSizeDelta;
  }
  _applied = differs;
}

void SafeAreaPanel::Update() {
  glm::vec2 lo, hi;
  SafeFractions(&lo, &hi);
  constexpr float kMoved = 1e-4f;  // a fraction of the screen: well below a pixel
  const glm::vec2 d = glm::max(glm::abs(lo - _lo), glm::abs(hi - _hi));
  if (d.x > kMoved || d.y > kMoved) Apply();
}

glm::vec2 SafeAreaPanel::RectSize() const {
  eng::RectTransform* rt = eng::RectTransform::Of(gameObject());
  if (!rt) return glm::vec2(0.f);
  const glm::vec2 laidOut = rt->size();
  if (laidOut.x > 0.f && laidOut.y > 0.f) return laidOut;
  eng::Canvas& canvas = scene().Service<eng::Canvas>();
  const glm::vec2 parent = rt->ignoreSafeArea ? canvas.size() : canvas.safeArea().size();
  // Anchors (0, 0.05) to (1, 1) on a 1000 by 2000 canvas with no sizeDelta give 1000 by 1900.
  return (rt->anchorMax - rt->anchorMin) * parent + rt->sizeDelta;
}

}  // namespace tt
