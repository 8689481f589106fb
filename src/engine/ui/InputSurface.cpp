#include "engine/ui/InputSurface.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void InputSurface::Awake() {
  if (RectTransform* rt = RectTransform::Of(gameObject())) {
    rt->Stretch();
    rt->ignoreSafeArea = true;  // the board runs under the notch too
  }
}

}  // namespace eng
