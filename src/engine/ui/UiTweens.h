#pragma once
// UiTweens: tween shortcuts for UI elements, on the active scene's tween manager. Each
// tween's target is the element's game object, so eng::Tweens::Kill(element.transform())
// (or Kill(gameObject)) stops every tween on it, transform and UI alike, before a new one.
//
//   eng::UiTweens::Anchors(panel, min, max, 0.4f).SetEase(eng::Ease::OutCirc).SetUnscaled();
//   eng::UiTweens::Fade(group, 0.f, 0.3f);
//   eng::UiTweens::FillAmount(clockBar, 0.f, levelSeconds);
//   eng::Tweens::Scale(popup.transform(), 1.f, 0.3f);   // scale and moves: the transform ones
//
// A tween whose component is removed from the object stops writing; with no active scene
// the calls return an inactive handle.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
 public:
  static Tween AnchorPos(RectTransform& rt, glm::vec2 end, float duration);
  // Both anchors at once (panel slides).
  static Tween Anchors(RectTransform& rt, glm::vec2 endMin, glm::vec2 endMax, float duration);
  static Tween SizeDelta(RectTransform& rt, glm::vec2 end, float duration);
  static Tween FillAmount(Image& image, float end, float duration);
  // The colour's alpha of an Image or Text.
  static Tween Fade(Graphic& graphic, float endAlpha, float duration);
  static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
  static Tween Color(Graphic& graphic, glm::vec4 end, float duration);
};

}  // namespace eng
