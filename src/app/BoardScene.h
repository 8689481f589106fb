#pragma once
// BoardScene: builds the level's board in code: the camera looking straight down at the
// board, a soft sun, the tabletop, the four play-area walls (tagged "Wall"), the tray strip
// with its seven slot anchors below the play area, the spawn sound and every board manager
// (bus, pools, catalogue, tray, match sparkle, board controller, walls, collected row).
//
//   eng::Input::SetScreenSize({1080, 1920});        // before: the layout reads the screen
//   tt::BoardScene::Parts parts = tt::BoardScene::Build(scene);
//   parts.loader->InitPrefab();                     // the level controller's start-up
//
// World layout (units): board plane y = 0, x to the right, z up the screen. The camera sits
// kCameraHeight above the origin with a vertical field of view chosen so that a 9:16 screen
// shows x in about ±5.6 and z in about ±10 on the board plane: the heap lies between the
// bottom wall (z = −6.62) and the top of the screen, the tray strip below the bottom wall.
// Side walls are thick slabs whose inner faces meet the screen's edges on the board plane;
// above it, leaning guards along the view's side and top planes (laid by WallManager) keep
// every object inside the picture at any height, so none can come to rest out of sight. Not here: the level controller, screens and the catalogue's
// loading (the caller's start-up order decides when).
#include "engine/core/Scene.h"

namespace eng {
class Camera;
class Light;
}  // namespace eng

namespace tt {

class BoxManager;
class CardListManager;
class EventManager;
class GPoolManager;
class GameLogicController;
class ObjectLoader;
class ParticleMatchManager;
class SoundSpawnObjects;
class WallManager;

class BoardScene {
 public:
  static constexpr float kCameraHeight = 15.f;
  static constexpr float kFieldOfView = 67.4f;  // vertical, degrees
  static constexpr float kTrayZ = -8.1f;
  static constexpr float kTrayDepth = 1.9f;  // the strip's extent along z
  static constexpr float kSlotPitch = 1.45f;
  static constexpr int kSlots = 7;
  static constexpr float kSideWallThickness = 3.9f;  // twice the walls' 1.95 outset
  static constexpr float kEndWallThickness = 0.4f;
  static constexpr float kWallHeight = 12.f;
  // The view guards: slabs this thick, from the board plane up to just below the camera.
  // Toys appear inside the guards (WallManager::IntoView), so the slabs need no great depth;
  // thicker ones (12) made the heap rock for twice as long before it slept.
  static constexpr float kGuardThickness = 4.f;
  static constexpr float kGuardLength = 16.f;  // along the face; the camera is about 15.5 away
  static constexpr const char* kWallTag = "Wall";

  struct Parts {
    eng::Camera* camera = nullptr;
    eng::Light* light = nullptr;
    EventManager* events = nullptr;
    GPoolManager* pools = nullptr;
    ObjectLoader* loader = nullptr;
    BoxManager* box = nullptr;
    ParticleMatchManager* particles = nullptr;
    GameLogicController* board = nullptr;
    WallManager* walls = nullptr;
    CardListManager* cards = nullptr;
    SoundSpawnObjects* spawnSound = nullptr;
  };

  // bottomReserve: canvas units at the screen's bottom kept clear of the board (the banner's
  // strip); the camera moves down the board just enough that the tray stays above them.
  static Parts Build(eng::Scene& scene, float bottomReserve = 0.f);
  // How far the camera moves down the board (world units, towards -z) to keep `bottomReserve`
  // canvas units under the tray free; 0 while the tray's own margin is enough.
  static float CameraShiftFor(float bottomReserve);
};

}  // namespace tt
