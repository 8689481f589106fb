/*
 * Moves a panel by adding one and the same offset to both of its anchor corners, so its anchor
 * size never changes during a slide. No state is kept here: the caller passes the saved rectangle
 * to each call, and it must have been taken while the panel was at rest, or the slides would end
 * displaced.
 */
#include "common/PanelSlide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace tt {

PanelSlide::AnchorRect PanelSlide::Save(const eng::RectTransform& rt) { return {rt.anchorMin, rt.anchorMax}; }

void PanelSlide::Restore(eng::RectTransform& rt, const AnchorRect& saved) { rt.SetAnchors(saved.min, saved.max); }

glm::vec2 PanelSlide::Offset(eDirection side) {
  switch (side) {
    case eDirection::Left: return {-1.f, 0.f};
    case eDirection::Right: return {1.f, 0.f};
    case eDirection::Top: return {0.f, 1.f};
    case eDirection::Bottom: return {0.f, -1.f};
  }
  return {0.f, 0.f};
}

eng::Tween PanelSlide::SlideIn(eng::RectTransform& rt, const AnchorRect& saved, eDirection from, float duration,
                               eng::Ease ease) {
  eng::Tweens::Kill(rt.transform());
  rt.gameObject().SetActive(true);
  rt.transform().SetLocalScale(glm::vec3(1.f));
  const glm::vec2 off = Offset(from);
  // The start is set at once, before the tween exists. With saved x from 0 to 1 and Left, the
  // panel starts at -1 to 0.
  rt.SetAnchors(saved.min + off, saved.max + off);
  return eng::UiTweens::Anchors(rt, saved.min, saved.max, duration).SetEase(ease).SetUnscaled();
}

eng::Tween PanelSlide::SlideOut(eng::RectTransform& rt, const AnchorRect& saved, eDirection to, float duration,
                                eng::Ease ease) {
  eng::Tweens::Kill(rt.transform());
  // A slide that was just stopped can leave the anchors part-way, so the way out starts from the
  // resting place.
  Restore(rt, saved);
  const glm::vec2 off = Offset(to);
  return eng::UiTweens::Anchors(rt, saved.min + off, saved.max + off, duration).SetEase(ease).SetUnscaled();
}

void PanelSlide::HideAt(eng::RectTransform& rt, const AnchorRect& saved, eDirection side) {
  eng::Tweens::Kill(rt.transform());
  const glm::vec2 off = Offset(side);
  rt.SetAnchors(saved.min + off, saved.max + off);
}

}  // namespace tt
