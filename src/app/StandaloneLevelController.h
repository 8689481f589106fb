#pragma once
// StandaloneLevelController: the level controller of the board-only runs (the sandbox and
// the tray demo): the input gates as plain flags, the screen-shape factor taken when it
// wakes, the outline colour and the scene's main camera. The level index and the win are
// each run's own.
#include <algorithm>

#include "board/LevelController.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"

namespace tt {

class StandaloneLevelController : public LevelController {
 public:
  bool disableTouch() const override { return _disableTouch; }
  void SetDisableTouch(bool value) override { _disableTouch = value; }
  bool isSpawning() const override { return _isSpawning; }
  void SetIsSpawning(bool value) override { _isSpawning = value; }
  float ratioScale() const override { return _ratioScale; }
  glm::vec4 Blue() const override { return {0.16f, 0.55f, 1.f, 1.f}; }
  eng::Camera* CameraMain() const override { return eng::Camera::main(); }

 protected:
  void Awake() override {
    const glm::vec2 s = glm::max(glm::vec2(eng::Input::ScreenSize()), glm::vec2(1.f));
    _ratioScale = std::min(1.f, (s.x / s.y) / 0.5625f);
  }

  bool _disableTouch = true;
  bool _isSpawning = false;
  float _ratioScale = 1.f;
};

}  // namespace tt
