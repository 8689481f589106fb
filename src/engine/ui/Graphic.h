#pragma once
// Graphic: the base of everything the canvas draws and hit-tests (Image, Text, the input
// surface). One graphic per object; its object must carry a RectTransform, added first.
//
// The drawn colour is color x tint x the inherited canvas-group alpha. `tint` belongs to
// press feedback (Button), so a colour or alpha tween on `color` and a press tint combine
// instead of fighting. Colours are straight (not premultiplied) RGBA in 0..1.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class RectTransform;
class UiDrawList;

class Graphic : public Component {
 public:
  glm::vec4 color{1.f};
  glm::vec4 tint{1.f};
  // Whether a press on this graphic is caught here (and so not by what lies below).
  bool raycastTarget = true;

  RectTransform* rectTransform() const { return rect_; }
  glm::vec4 drawColor() const;
  // Appends this graphic's quads, in canvas coordinates.
  virtual void Populate(UiDrawList& out) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* rect_ = nullptr;
};

}  // namespace eng
