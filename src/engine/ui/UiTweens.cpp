/*
 * Each shortcut pairs a getter and a setter for one property and hands them to Tweens::To with the
 * element's game object as the target. The tween stores no component pointer: both functions
 * receive the object and look the component up again on each call. A component that has gone
 * therefore reads as zero and its write is skipped, instead of leaving a dangling pointer behind.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// The cast is unchecked. It holds because each tween below passes a gameObject() as its target, so
// a new shortcut must do the same.
GameObject& Go(Object& o) { return static_cast<GameObject&>(o); }
RectTransform* Rt(Object& o) { return RectTransform::Of(Go(o)); }

template <class C>
C* Comp(Object& o) {
  return Go(o).GetComponent<C>();
}

glm::vec2 GetAnchorPos(Object& o) { return Rt(o) ? Rt(o)->anchoredPosition : glm::vec2(0.f); }
void SetAnchorPos(Object& o, const glm::vec2& v) {
  if (RectTransform* rt = Rt(o)) rt->anchoredPosition = v;
}
// Packs both corners into one value, min in xy and max in zw, so a single tween moves them in
// step.
glm::vec4 GetAnchors(Object& o) {
  const RectTransform* rt = Rt(o);
  return rt ? glm::vec4(rt->anchorMin, rt->anchorMax) : glm::vec4(0.f);
}
void SetAnchors(Object& o, const glm::vec4& v) {
  if (RectTransform* rt = Rt(o)) rt->SetAnchors({v.x, v.y}, {v.z, v.w});
}
glm::vec2 GetSize(Object& o) { return Rt(o) ? Rt(o)->sizeDelta : glm::vec2(0.f); }
void SetSize(Object& o, const glm::vec2& v) {
  if (RectTransform* rt = Rt(o)) rt->sizeDelta = v;
}
float GetFill(Object& o) { return Comp<Image>(o) ? Comp<Image>(o)->fillAmount : 0.f; }
void SetFill(Object& o, const float& v) {
  if (Image* i = Comp<Image>(o)) i->fillAmount = v;
}
float GetAlpha(Object& o) { return Comp<Graphic>(o) ? Comp<Graphic>(o)->color.a : 0.f; }
// Touches only the alpha, so a fade leaves the red, green and blue alone. SetColor writes all
// four, so a Fade and a Color tween on one graphic both write the alpha.
void SetAlpha(Object& o, const float& v) {
  if (Graphic* g = Comp<Graphic>(o)) g->color.a = v;
}
float GetGroupAlpha(Object& o) { return Comp<CanvasGroup>(o) ? Comp<CanvasGroup>(o)->alpha : 0.f; }
void SetGroupAlpha(Object& o, const float& v) {
  if (CanvasGroup* g = Comp<CanvasGroup>(o)) g->alpha = v;
}
glm::vec4 GetColor(Object& o) { return Comp<Graphic>(o) ? Comp<Graphic>(o)->color : glm::vec4(0.f); }
void SetColor(Object& o, const glm::vec4& v) {
  if (Graphic* g = Comp<Graphic>(o)) g->color = v;
}

}  // namespace

Tween UiTweens::AnchorPos(RectTransform& rt, glm::vec2 end, float duration) {
  return Tweens::To<glm::vec2>(rt.gameObject(), &GetAnchorPos, &SetAnchorPos, end, duration);
}
// The end is packed in the order SetAnchors unpacks: endMin (0, 0) and endMax (1, 0.5) travel as
// (0, 0, 1, 0.5).
Tween UiTweens::Anchors(RectTransform& rt, glm::vec2 endMin, glm::vec2 endMax, float duration) {
  return Tweens::To<glm::vec4>(rt.gameObject(), &GetAnchors, &SetAnchors, glm::vec4(endMin, endMax), duration);
}
Tween UiTweens::SizeDelta(RectTransform& rt, glm::vec2 end, float duration) {
  return Tweens::To<glm::vec2>(rt.gameObject(), &GetSize, &SetSize, end, duration);
}
Tween UiTweens::FillAmount(Image& image, float end, float duration) {
  return Tweens::To<float>(image.gameObject(), &GetFill, &SetFill, end, duration);
}
Tween UiTweens::Fade(Graphic& graphic, float endAlpha, float duration) {
  return Tweens::To<float>(graphic.gameObject(), &GetAlpha, &SetAlpha, endAlpha, duration);
}
Tween UiTweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
  return Tweens::To<float>(group.gameObject(), &GetGroupAlpha, &SetGroupAlpha, endAlpha, duration);
}
Tween UiTweens::Color(Graphic& graphic, glm::vec4 end, float duration) {
  return Tweens::To<glm::vec4>(graphic.gameObject(), &GetColor, &SetColor, end, duration);
}

}  // namespace eng
