/*
 * Links a graphic to its object's RectTransform on enable, claiming the rect's graphic slot if it
 * is free.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace eng {

glm::vec4 Graphic::drawColor() const {
  glm::vec4 c = color * tint;
  if (rect_) c.a *= rect_->groupAlpha();
  return c;
}

void Graphic::OnEnable() {
  rect_ = RectTransform::Of(gameObject());
  if (!rect_) {
    Log::Error("UI graphic without a RectTransform: " + gameObject().name());
    return;
  }
  if (!rect_->graphic_) rect_->graphic_ = this;
}

void Graphic::OnDisable() {
  // A graphic that found the slot taken must not clear the holder's entry.
  if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
}

}  // namespace eng
