/*
 * Fades a graphic's tint through an accessor pair written for the tween engine's plain Object
 * targets.
 */
#include "widgets/TintFade.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace tt {
namespace {

// The downcast holds because To passes a Graphic as target.
glm::vec4 GetTint(eng::Object& o) { return static_cast<eng::Graphic&>(o).tint; }
void SetTint(eng::Object& o, const glm::vec4& v) { static_cast<eng::Graphic&>(o).tint = v; }

}  // namespace

void TintFade::To(eng::Graphic& graphic, glm::vec4 tint, float duration) {
  // Needed before the immediate branch too, or a running fade would overwrite the tint set there.
  eng::Tweens::Kill(static_cast<const eng::Object&>(graphic));
  if (duration <= 0.f) {
    graphic.tint = tint;
    return;
  }
  eng::Tweens::To<glm::vec4>(graphic, &GetTint, &SetTint, tint, duration).SetUnscaled();
}

}  // namespace tt
