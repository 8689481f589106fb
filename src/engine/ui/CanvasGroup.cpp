/*
 * Links an enabled group to its object's RectTransform, where Canvas::Flatten reads it; disabling
 * clears the link only if it still points to this group.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void CanvasGroup::OnEnable() {
  rect_ = RectTransform::Of(gameObject());
  if (!rect_) {
    Log::Error("CanvasGroup without a RectTransform: " + gameObject().name());
    return;
  }
  rect_->group_ = this;
}

void CanvasGroup::OnDisable() {
  if (rect_ && rect_->group_ == this) rect_->group_ = nullptr;
}

}  // namespace eng
