#pragma once
// RectTransform: the layout rectangle of a UI element, a component on a game object whose
// transform hierarchy is the UI tree (children draw over their parent; later siblings draw
// over earlier ones). The Canvas lays every active tree out each frame.
//
//   auto& go = scene.CreateGameObject("Play", &panel.transform());
//   auto& rt = go.AddComponent<eng::RectTransform>();   // add it first, before any graphic
//   rt.anchorMin = rt.anchorMax = {0.5f, 0.f};           // bottom centre of the parent
//   rt.pivot = {0.5f, 0.f};
//   rt.anchoredPosition = {0, 120};                      // canvas units, y up
//   rt.sizeDelta = {600, 180};
//
// Semantics as in the usual engines: the anchors are fractions of the parent's rect; the
// element's size is (anchorMax - anchorMin) * parentSize + sizeDelta; anchoredPosition is the
// pivot's offset from the anchor reference point (the anchors' rect sampled at the pivot).
// Scale and z rotation are the game object's Transform local scale and rotation, about the
// pivot, so ordinary transform tweens work on UI. Layout writes the Transform's local
// position (parent pivot to this pivot, canvas units); moving the Transform yourself moves
// anchoredPosition by the same amount at the next layout.
//
// A root element (one whose parent has no RectTransform) is laid out against the canvas's
// safe area, or the whole screen with ignoreSafeArea; roots draw in sortingOrder.
// Not here: layout groups, content-size fitting and masks.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class Graphic;
class CanvasGroup;

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f, 100.f};
  // Roots only.
  int sortingOrder = 0;
  bool ignoreSafeArea = false;

  // The RectTransform of an object, or null (cheap: no dynamic_cast).
  static RectTransform* Of(const GameObject& go);
  RectTransform* parentRect() const;

  // Fill the parent: anchors 0..1, no offsets.
  void Stretch();
  void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; }
  // Offsets of the lower-left and upper-right corners from their anchors.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot); }
  void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

  // ---- results of the last layout
  // Local rectangle around the pivot (min = -pivot * size), canvas units.
  const Rect& rect() const { return rect_; }
  glm::vec2 size() const { return rect_.size(); }
  // Local (rect) coordinates to canvas coordinates.
  const glm::mat3& localToCanvas() const { return world_; }
  glm::vec2 LocalToCanvas(glm::vec2 local) const { return glm::vec2(world_ * glm::vec3(local, 1.f)); }
  glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
  // The pivot and the rect's centre, in canvas coordinates.
  glm::vec2 canvasPosition() const { return LocalToCanvas({0.f, 0.f}); }
  glm::vec2 canvasCenter() const { return LocalToCanvas(rect_.center()); }
  // Bottom-left, top-left, top-right, bottom-right, in canvas coordinates.
  void GetCanvasCorners(glm::vec2 out[4]) const;
  bool ContainsCanvasPoint(glm::vec2 p) const { return rect_.Contains(CanvasToLocal(p)); }
  // Group state inherited down the tree at the last layout.
  float groupAlpha() const { return groupAlpha_; }
  bool groupInteractable() const { return groupInteractable_; }
  bool groupBlocksRaycasts() const { return groupBlocksRaycasts_; }
  Graphic* graphic() const { return graphic_; }

  // Lays this element out in its parent's local frame (parentRect around the parent pivot).
  void Layout(const glm::mat3& parentToCanvas, const Rect& parentRect);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Canvas;
  friend class Graphic;
  friend class CanvasGroup;

  Rect rect_;
  glm::mat3 world_{1.f};
  glm::mat3 inverse_{1.f};
  glm::vec2 writtenLocal_{0.f};  // the Transform local position layout last wrote
  bool wrote_ = false;
  float groupAlpha_ = 1.f;
  bool groupInteractable_ = true;
  bool groupBlocksRaycasts_ = true;
  Graphic* graphic_ = nullptr;     // the enabled graphic on this object, set by Graphic
  CanvasGroup* group_ = nullptr;   // the enabled group on this object, set by CanvasGroup
  uint64_t serial_ = 0;            // registration order, breaks sortingOrder ties
  int registryIndex_ = -1;
  // The canvas's root search: the first rect transform on the parent (destroyed or not), as
  // found under this parent at this registry revision.
  const Transform* rootKeyParent_ = nullptr;
  uint64_t rootKeyRevision_ = 0;
  RectTransform* parentFirstRect_ = nullptr;
};

}  // namespace eng
