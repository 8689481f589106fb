#pragma once
// TintFade: cross-fades a UI graphic's press tint (Graphic::tint, multiplied into its colour)
// to a colour over unscaled seconds, replacing any tint fade already running on it. The
// tween's target is the graphic component itself, so fades and colour tweens on its object
// (which target the object) never cancel each other.
//
//   tt::TintFade::To(image, {0.6f, 0.6f, 0.6f, 1.f}, 0.1f);
#include <glm/glm.hpp>

namespace eng {
class Graphic;
}

namespace tt {

class TintFade {
 public:
  // duration <= 0 sets the tint at once.
  static void To(eng::Graphic& graphic, glm::vec4 tint, float duration);
};

}  // namespace tt
