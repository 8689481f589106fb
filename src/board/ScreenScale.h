#pragma once
// ScreenScale: shrinks a scene object on screens wider than 9:16 and publishes the factor.
// When created it computes r = (screen width / height) / 0.5625; below 1 the object is
// scaled uniformly by r, otherwise its scale is set to 1 and r taken as 1. r is kept as the
// shared ratioScale(). ScreenScale itself then puts the main camera at height
// cameraHeight × r (CustomScreenScale, the variant, leaves the camera alone).
//
//   obj.AddComponent<tt::ScreenScale>();       // scales obj, moves the camera
//   float r = tt::ScreenScale::ratioScale();   // 1 until one was created
//
// The screen size is read once, at creation. Not here: following a resize.
#include "engine/core/Component.h"

namespace tt {

class ScreenScale : public eng::Component {
 public:
  static constexpr float kReferenceAspect = 0.5625f;  // 9:16 portrait
  // Camera height factor (world units per unit of r).
  float cameraHeight = 0.55f;

  // The factor of the last ScreenScale created (1 before any).
  static float ratioScale();
  // r for the current screen, before capping.
  static float ScreenRatio();

 protected:
  void Awake() override;
  // The variant does not move the camera.
  virtual bool MovesCamera() const { return true; }
};

}  // namespace tt
