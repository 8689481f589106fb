/*
 * Derives one scale factor from the screen's shape, applies it to the object and keeps it in
 * shared state for others to read.
 */
#include "board/ScreenScale.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/StaticState.h"
#include "engine/render/Camera.h"

namespace tt {
namespace {
struct State {
  float ratio = 1.f;
};
State& S() {
  static State s;
  return s;
}
// Puts the factor back to 1 when the engine resets static state.
const bool registered = eng::StaticState::Register([] { S() = State{}; });
}  // namespace

float ScreenScale::ratioScale() { return S().ratio; }

float ScreenScale::ScreenRatio() {
  // At least 1 × 1, so a zero height cannot divide.
  const glm::vec2 s = glm::max(glm::vec2(eng::Input::ScreenSize()), glm::vec2(1.f));
  return (s.x / s.y) / kReferenceAspect;
}

void ScreenScale::Awake() {
  (void)registered;
  float r = ScreenRatio();
  // A 1080 × 2400 screen gives 0.45 / 0.5625 = 0.8.
  if (r < 1.f) {
    transform().SetLocalScale(transform().localScale() * r);
  } else {
    transform().SetLocalScale(glm::vec3(1.f));
    r = 1.f;
  }
  S().ratio = r;
  if (!MovesCamera()) return;
  if (eng::Camera* cam = eng::Camera::main()) {
    glm::vec3 p = cam->transform().position();
    p.y = cameraHeight * r;
    cam->transform().SetPosition(p);
  }
}

}  // namespace tt
