/*
 * Projects the screen's top-right corner onto the board plane once, caches it, and derives limits,
 * wall positions and random spots from it. Queries pass through EnsureBounds, so the first one
 * measures if Start has not run yet. The limits are computed afresh from the cached corner on each
 * call, while walls and guards move only in UpdateBoundsObject. After a new Recompute, that method
 * must run again or the scene objects keep their old places.
 */
#include "board/WallManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "board/LevelController.h"
#include "board/SafeAreaPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "levels/RemoteConfigMgr.h"

namespace tt {
namespace {

// Uniform in [lo, hi]; a range that has crossed over (a very narrow screen, a huge spawn
// number) collapses to its middle instead of drawing outside.
float RangeOrMiddle(float lo, float hi) { return lo <= hi ? eng::Random::Range(lo, hi) : (lo + hi) * 0.5f; }

// At most 1: a 1080 x 2400 screen gives 0.45 / 0.5625 = 0.8, and wider shapes stay at 1. The
// fallback clamps the size to 1 so that a zero height cannot divide.
float RatioScale() {
  if (LevelController* lc = LevelController::I()) return lc->ratioScale();
  const glm::vec2 s = glm::max(glm::vec2(eng::Input::ScreenSize()), glm::vec2(1.f));
  return std::min(1.f, (s.x / s.y) / 0.5625f);
}

}  // namespace

void WallManager::Start() { EnsureBounds(); }

eng::Camera* WallManager::Cam() const {
  if (camera) return camera;
  if (LevelController* lc = LevelController::I())
    if (eng::Camera* c = lc->CameraMain()) return c;
  return eng::Camera::main();
}

void WallManager::EnsureBounds() {
  if (!_computed) Recompute();
}

void WallManager::Recompute() {
  // Set before the camera check, so without a camera the zero bounds stay cached until Recompute
  // is called again.
  _computed = true;
  eng::Camera* cam = Cam();
  const glm::vec2 screen = glm::max(glm::vec2(eng::Input::ScreenSize()), glm::vec2(1.f));
  if (!cam) {
    _screenBounds = _screenBoundsSafeArea = glm::vec3(0.f);
    _safeAreaDiffers = false;
    return;
  }
  const float height = cam->transform().position().y;
  // Screen y runs down from the top: the top-right corner is (width, 0).
  _screenBounds = cam->ScreenToWorldPoint({screen.x, 0.f, height}, screen);
  float realHeight = screen.y;
  if (_safeAreaPanel) {
    const glm::vec2 panel = _safeAreaPanel->RectSize();
    // Converts the panel's height to pixels by the width ratio: a 540 x 1100 panel on a
    // 1080-pixel-wide screen gives 2200. A panel with no width yet leaves the full height.
    if (panel.x > 0.f) realHeight = panel.y * (screen.x / panel.x);
  }
  // Half a pixel of tolerance keeps rounding in the conversion from counting as a difference.
  _safeAreaDiffers = std::abs(realHeight - screen.y) > 0.5f;
  // The safe area's top edge, measured like the screen's from the bottom.
  _screenBoundsSafeArea = cam->ScreenToWorldPoint({screen.x, screen.y - realHeight, height}, screen);
}

const glm::vec3& WallManager::ScreenBounds() {
  EnsureBounds();
  return _screenBounds;
}

const glm::vec3& WallManager::ScreenBoundsSafeArea() {
  EnsureBounds();
  return _screenBoundsSafeArea;
}

bool WallManager::SafeAreaDiffers() {
  EnsureBounds();
  return _safeAreaDiffers;
}

float WallManager::LeftLimit() { return leftOffset - ScreenBounds().x; }
float WallManager::RightLimit() { return ScreenBounds().x - rightOffset; }

float WallManager::TopLimit() {
  // This call must come first: it fills _safeAreaDiffers, which is read directly below.
  const float bz = ScreenBounds().z;
  if (developmentMode) return bz - topOffset;
  const float ratio = RatioScale();
  const bool collection = RemoteConfigMgr::enableCollection;
  if (_safeAreaDiffers && ratio < 1.f) return collection ? bz - 1.3f / ratio : bz - 0.5f;
  // Dividing by the ratio widens the gap on narrow screens: at 0.8 it is 1.1 / 0.8 = 1.375.
  return collection ? bz - 1.1f / ratio : bz;
}

glm::vec3 WallManager::RandomPosInBounce(int spawnNumber) {
  const float bx = ScreenBounds().x;
  const float narrow = kSpawnNarrowing * static_cast<float>(spawnNumber);
  // With both offsets at -1.95 the side inset nets 1.3, so spawn number 100 stays within bx - 1.43
  // of the centre.
  const float x = RangeOrMiddle(leftOffset - bx + kSpawnSideInset + narrow, bx - rightOffset - kSpawnSideInset - narrow);
  const float z = RangeOrMiddle(kSpawnMinZ, TopLimit() - kSpawnTopGap);
  return {x, 0.f, z};
}

glm::vec3 WallManager::GetRandomPosInBound(int number) {
  const float reach = std::max(0.f, std::min(5.f, ScreenBounds().x - kRelocateEdgeGap));
  const float x = RangeOrMiddle(-reach, reach);
  const float z = RangeOrMiddle(1.38f, TopLimit()) - 3.f;
  return {x, 2.f + 0.02f * static_cast<float>(number), z};
}

void WallManager::UpdateBoundsObject() {
  if (TopBoundary) TopBoundary->SetPosition({0.f, 0.f, TopLimit()});
  if (BotBoundary) BotBoundary->SetPosition({0.f, 0.f, kBotLimit});
  if (LeftBoundary) LeftBoundary->SetPosition({LeftLimit(), 0.f, 0.f});
  if (RightBoundary) RightBoundary->SetPosition({RightLimit(), 0.f, 0.f});
  const glm::vec3& b = ScreenBounds();
  // The inner of wall line and screen edge wins; with a negative offset the wall lies off screen,
  // so the guard takes the edge.
  LayGuard(LeftGuard, {std::max(LeftLimit(), -b.x), 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f});
  LayGuard(RightGuard, {std::min(RightLimit(), b.x), 0.f, 0.f}, {0.f, 0.f, 1.f}, {-1.f, 0.f, 0.f});
  LayGuard(TopGuard, {0.f, 0.f, std::min(TopLimit(), b.z)}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
}

glm::vec3 WallManager::IntoView(glm::vec3 point, float margin) const {
  for (const eng::Transform* guard : {LeftGuard, RightGuard, TopGuard}) {
    if (!guard) continue;
    // The face's inward normal is the guard's local +x.
    const glm::vec3 normal = guard->rotation() * glm::vec3(1.f, 0.f, 0.f);
    const float inside = glm::dot(point - guard->position(), normal);
    if (inside < margin) point += normal * (margin - inside);
  }
  return point;
}

void WallManager::LayGuard(eng::Transform* guard, glm::vec3 base, glm::vec3 along, glm::vec3 inward) {
  eng::Camera* cam = Cam();
  if (!guard || !cam) return;
  // Up the face: from the base line towards the camera, across the line.
  glm::vec3 up = cam->transform().position() - base;
  // Removing the part along the edge leaves up square to it, so the face still contains the
  // camera.
  up -= along * glm::dot(up, along);
  // A camera on the edge line gives no direction to normalize, so the guard keeps its pose.
  if (glm::dot(up, up) < 1e-6f) return;
  up = glm::normalize(up);
  // The face's normal: the inward direction made square to the face (it points a little down).
  glm::vec3 normal = inward - up * glm::dot(inward, up);
  if (glm::dot(normal, normal) < 1e-6f) return;
  normal = glm::normalize(normal);
  guard->SetPosition(base);
  // The columns become local x, y and z, giving the +x inward normal that IntoView reads back.
  guard->SetRotation(glm::quat_cast(glm::mat3(normal, up, glm::cross(normal, up))));
}

}  // namespace tt
