#pragma once
// WallManager: the play area's edges. From the camera and the screen it works out where the
// screen's top-right corner lies on the board plane (and the safe area's top edge), derives
// the four limits, places the four wall objects on them and draws random spots inside.
//
//   auto* walls = WallManager::I();
//   walls->UpdateBoundsObject();                 // at start and at every level start
//   glm::vec3 p = walls->RandomPosInBounce(i);   // where spawn number i appears
//   if (x > walls->RightLimit()) ...
//
// Board plane: y = 0; x to the right and z up the screen. The camera looks down at the
// board, so the board plane lies at a view depth equal to the camera's height. The bounds
// are worked out once, when the component starts (or on the first query before that), from
// the screen size and camera of that moment; Recompute() does it again (a test changing the
// screen, a window resize). Not here: the walls' shape and look (scene data).
//
// View guards: the walls stand upright, but the camera's view narrows towards it, so a toy
// leaning on a side wall above the board would lie past the screen's edge. Each guard (an
// optional scene object whose local origin lies on its inner face, local +x pointing into
// the board and local +y up the face) is laid by UpdateBoundsObject along the plane through
// the camera and the visible edge of the play area: the left, right and top edges of the
// screen on the board plane, or the wall's line where that lies further in. Whatever rests
// inside the walls and guards is inside the view and under the finger, on any screen shape.
#include <glm/glm.hpp>

#include "engine/core/Singleton.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

namespace tt {

class SafeAreaPanel;

class WallManager : public eng::MonoSingleton<WallManager> {
 public:
  static constexpr float kBotLimit = -6.62f;
  // Spawn area: inset from the side limits, z range below the top limit.
  static constexpr float kSpawnSideInset = 3.25f;
  static constexpr float kSpawnNarrowing = 0.0013f;  // per spawn number, each side
  static constexpr float kSpawnMinZ = -3.4199998f;
  static constexpr float kSpawnTopGap = 3.7f;
  // A relocated object keeps this far inside the visible width (about half an object), so
  // it never lands where it cannot be seen or reached.
  static constexpr float kRelocateEdgeGap = 0.6f;

  // ---- scene data
  SafeAreaPanel* _safeAreaPanel = nullptr;
  float leftOffset = -1.95f;
  float rightOffset = -1.95f;
  float topOffset = 0.f;
  bool developmentMode = false;  // fixed top limit bz - topOffset (a development tool's scene)
  eng::Transform* TopBoundary = nullptr;
  eng::Transform* BotBoundary = nullptr;
  eng::Transform* RightBoundary = nullptr;
  eng::Transform* LeftBoundary = nullptr;
  // Leaning inner faces that keep the heap inside the view (null: none).
  eng::Transform* LeftGuard = nullptr;
  eng::Transform* RightGuard = nullptr;
  eng::Transform* TopGuard = nullptr;
  // The camera to measure with; null: the level controller's, else the scene's main camera.
  eng::Camera* camera = nullptr;

  float LeftLimit();
  float RightLimit();
  float TopLimit();
  float BotLimit() const { return kBotLimit; }
  glm::vec3 RandomPosInBounce(int spawnNumber);
  glm::vec3 GetRandomPosInBound(int number);
  void UpdateBoundsObject();
  // The point moved square to each laid guard until it lies at least `margin` inside it: a
  // toy placed above the board near an edge (a spawn at height 5, a relocation) appears in
  // view instead of inside a guard, from where it could be pushed out behind it. Points
  // already inside, and boards without guards, are returned as they are.
  glm::vec3 IntoView(glm::vec3 point, float margin) const;

  const glm::vec3& ScreenBounds();
  const glm::vec3& ScreenBoundsSafeArea();
  SafeAreaPanel* SafeAreaPanelRef() const { return _safeAreaPanel; }
  // True when the safe area is shorter than the screen (a notch).
  bool SafeAreaDiffers();
  void Recompute();

 protected:
  void Start() override;

 private:
  void EnsureBounds();
  eng::Camera* Cam() const;
  // Lays a guard along the plane through the camera and the line through `base` along
  // `along` (horizontal), facing `inward` (horizontal, towards the board).
  void LayGuard(eng::Transform* guard, glm::vec3 base, glm::vec3 along, glm::vec3 inward);

  glm::vec3 _screenBounds{0.f};
  glm::vec3 _screenBoundsSafeArea{0.f};
  bool _safeAreaDiffers = false;
  bool _computed = false;
};

}  // namespace tt
