#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace eng {

RectTransform* RectTransform::Of(const GameObject& go) {
  // RectTransform is final, so a typeid match is exact; UI objects add it first, so this
  // usually stops at the first component.
  for (const auto& c : go.components()) {
    const Component& comp = *c;
    if (typeid(comp) == typeid(RectTransform) && !comp.destroyPending()) return static_cast<RectTransform*>(c.get());
  }
  return nullptr;
}

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  return p ? Of(p->gameObject()) : nullptr;
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.f);
  anchorMax = glm::vec2(1.f);
  anchoredPosition = glm::vec2(0.f);
  sizeDelta = glm::vec2(0.f);
}

void RectTransform::SetOffsets(glm::vec2 offMin, glm::vec2 offMax) {
  sizeDelta = offMax - offMin;
  anchoredPosition = offMin + sizeDelta * pivot;
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 p) const { return glm::vec2(inverse_ * glm::vec3(p, 1.f)); }

void RectTransform::GetCanvasCorners(glm::vec2 out[4]) const {
  out[0] = LocalToCanvas(rect_.min);
  out[1] = LocalToCanvas({rect_.min.x, rect_.max.y});
  out[2] = LocalToCanvas(rect_.max);
  out[3] = LocalToCanvas({rect_.max.x, rect_.min.y});
}

void RectTransform::Layout(const glm::mat3& parentToCanvas, const Rect& parent) {
  Transform& t = transform();
  const glm::vec3 local = t.localPosition();
  // Someone moved the Transform since the last layout (a move tween, a drag): keep it.
  if (wrote_ && glm::vec2(local) != writtenLocal_) anchoredPosition += glm::vec2(local) - writtenLocal_;

  const glm::vec2 aMin = parent.PointAt(anchorMin);
  const glm::vec2 aMax = parent.PointAt(anchorMax);
  const glm::vec2 size = (aMax - aMin) + sizeDelta;
  const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
  rect_ = Rect{-pivot * size, (glm::vec2(1.f) - pivot) * size};

  t.SetLocalPosition({pivotPos, local.z});
  writtenLocal_ = pivotPos;
  wrote_ = true;

  // Orthographic view of the 3D rotation: a z spin rotates, an x or y tilt squashes.
  const glm::mat3 r = glm::mat3_cast(t.localRotation());
  const glm::vec3 s = t.localScale();
  const glm::mat3 own(glm::vec3(glm::vec2(r[0]) * s.x, 0.f), glm::vec3(glm::vec2(r[1]) * s.y, 0.f),
                      glm::vec3(pivotPos, 1.f));
  world_ = parentToCanvas * own;
  const float det = world_[0][0] * world_[1][1] - world_[0][1] * world_[1][0];
  if (std::abs(det) > 1e-12f) {
    inverse_ = glm::inverse(world_);
  } else {
    // Collapsed (scale 0, as a popup before it scales in): contains no point.
    inverse_ = glm::mat3(glm::vec3(0.f), glm::vec3(0.f), glm::vec3(INFINITY, INFINITY, 1.f));
  }
}

void RectTransform::Awake() { scene().Service<Canvas>().Register(*this); }

void RectTransform::OnDestroy() {
  if (Canvas* c = scene().FindService<Canvas>()) c->Unregister(*this);
}

}  // namespace eng
