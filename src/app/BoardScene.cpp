#include "app/BoardScene.h"

#include "board/BoxManager.h"
#include "board/CardListManager.h"
#include "board/EventManager.h"
#include "board/GPoolManager.h"
#include "board/GameLogicController.h"
#include "board/ObjectLoader.h"
#include "board/ParticleMatchManager.h"
#include "board/SoundSpawnObjects.h"
#include "board/WallManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace tt {
namespace {

using glm::vec3;
using glm::vec4;

constexpr const char* kSpawnPatterClip = "Sounds/touch 1";
constexpr int kSpawnPatterSources = 4;
constexpr float kSpawnPatterVolume = 0.45f;

vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
          static_cast<float>(rgb & 255) / 255.f, 1.f};
}

eng::MeshRenderer& Look(eng::GameObject& go, const eng::MeshPtr& mesh, vec4 color, float specular = 0.15f) {
  auto& r = go.AddComponent<eng::MeshRenderer>();
  r.SetMesh(mesh);
  r.SetColor(color);
  r.SetSpecular(specular);
  return r;
}

eng::GameObject& Child(eng::Scene& scene, const char* name, eng::Transform* parent, vec3 localPosition) {
  auto& go = scene.CreateGameObject(name, parent);
  go.transform().SetLocalPosition(localPosition);
  return go;
}

eng::Camera& BuildCamera(eng::Scene& scene) {
  auto& go = scene.CreateGameObject("Main Camera");
  go.SetTag(eng::Renderer::kMainCameraTag);
  go.transform().SetPosition({0.f, BoardScene::kCameraHeight, 0.f});
  go.transform().SetEulerAngles({90.f, 0.f, 0.f});  // straight down, +z up the screen
  auto& cam = go.AddComponent<eng::Camera>();
  cam.SetFieldOfView(BoardScene::kFieldOfView);
  cam.SetClipPlanes(0.3f, 40.f);
  cam.SetBackgroundColor(Hex(0xF3D9B1));
  return cam;
}

eng::Light& BuildLight(eng::Scene& scene) {
  auto& go = scene.CreateGameObject("Sun");
  go.transform().SetEulerAngles({68.f, -25.f, 0.f});  // high, a little from the upper left
  auto& sun = go.AddComponent<eng::Light>();
  // Sun plus sky stay below white on the pale mat, so shadows on it can still be seen.
  sun.SetIntensity(0.8f);
  sun.SetAmbient({0.86f, 0.90f, 1.f}, {0.75f, 0.66f, 0.58f});
  sun.SetAmbientIntensity(0.45f);
  sun.SetShadowStrength(0.7f);
  return sun;
}

// The tabletop: one solid slab under everything, and a softer mat under the play area.
void BuildFloor(eng::Scene& scene) {
  auto& floor = scene.CreateGameObject("Floor");
  floor.transform().SetPosition({0.f, -0.5f, 0.f});
  floor.AddComponent<eng::BoxCollider>().SetSize({60.f, 1.f, 60.f});
  Look(floor, eng::Primitives::Box({60.f, 1.f, 60.f}), Hex(0xE9C79A)).SetCastShadows(false);

  auto& mat = scene.CreateGameObject("BoardMat");
  mat.transform().SetPosition({0.f, 0.005f, 1.7f});
  Look(mat, eng::Primitives::RoundedBox({11.f, 0.01f, 16.4f}, 0.004f), Hex(0xF6E3C4)).SetCastShadows(false);
}

eng::Transform& BuildWall(eng::Scene& scene, const char* name, vec3 size) {
  auto& go = scene.CreateGameObject(name);
  go.SetTag(BoardScene::kWallTag);
  auto& box = go.AddComponent<eng::BoxCollider>();
  box.SetSize(size);
  box.SetFriction(0.2f);
  return go.transform();
}

// A guard's local origin lies on its inner face, +x into the board and +y up the face; the
// slab stretches outwards and up from there. WallManager lays it along the view's edge.
eng::Transform& BuildGuard(eng::Scene& scene, const char* name) {
  auto& go = scene.CreateGameObject(name);
  go.SetTag(BoardScene::kWallTag);
  auto& box = go.AddComponent<eng::BoxCollider>();
  box.SetSize({BoardScene::kGuardThickness, BoardScene::kGuardLength, 60.f});
  box.SetCenter({-BoardScene::kGuardThickness * 0.5f, BoardScene::kGuardLength * 0.5f, 0.f});
  box.SetFriction(0.2f);
  return go.transform();
}

void BuildWalls(eng::Scene& scene, WallManager& walls) {
  constexpr float kLong = 60.f;
  walls.TopBoundary = &BuildWall(scene, "TopBoundary", {kLong, BoardScene::kWallHeight, BoardScene::kEndWallThickness});
  walls.BotBoundary = &BuildWall(scene, "BotBoundary", {kLong, BoardScene::kWallHeight, BoardScene::kEndWallThickness});
  walls.LeftBoundary = &BuildWall(scene, "LeftBoundary", {BoardScene::kSideWallThickness, BoardScene::kWallHeight, kLong});
  walls.RightBoundary =
      &BuildWall(scene, "RightBoundary", {BoardScene::kSideWallThickness, BoardScene::kWallHeight, kLong});
  walls.LeftGuard = &BuildGuard(scene, "LeftGuard");
  walls.RightGuard = &BuildGuard(scene, "RightGuard");
  walls.TopGuard = &BuildGuard(scene, "TopGuard");
  // The bottom wall is the only one on screen: a low rim between the heap and the tray.
  auto& rim = Child(scene, "Rim", walls.BotBoundary, {0.f, 0.06f, 0.f});
  Look(rim, eng::Primitives::RoundedBox({12.f, 0.12f, 0.22f}, 0.05f), Hex(0xC98F5A)).SetCastShadows(false);
  walls.UpdateBoundsObject();
}

// The tray strip and its seven slot anchors (slot 0 on the left), children of the tray so
// the tray's own screen scaling moves them too.
void BuildTray(eng::Scene& scene, BoxManager& box) {
  eng::Transform& tray = box.transform();
  tray.SetPosition({0.f, 0.f, BoardScene::kTrayZ});
  const float width = BoardScene::kSlotPitch * BoardScene::kSlots + 0.35f;
  auto& strip = Child(scene, "TrayStrip", &tray, {0.f, 0.02f, 0.f});
  Look(strip, eng::Primitives::RoundedBox({width, 0.04f, 1.9f}, 0.018f), Hex(0x8E5B3A)).SetCastShadows(false);
  for (int i = 0; i < BoardScene::kSlots; ++i) {
    const float x = (static_cast<float>(i) - (BoardScene::kSlots - 1) * 0.5f) * BoardScene::kSlotPitch;
    auto& well = Child(scene, "Well", &tray, {x, 0.045f, 0.f});
    Look(well, eng::Primitives::RoundedBox({1.3f, 0.01f, 1.55f}, 0.004f), Hex(0xB27A52)).SetCastShadows(false);
    auto& anchor = Child(scene, "Slot", &tray, {x, 0.f, 0.f});
    box.ListBoxes.push_back(&anchor.transform());
  }
}

void BuildBoardController(eng::Scene& scene, GameLogicController& board) {
  auto& pile = Child(scene, "PileParent", &board.transform(), {0.f, 0.f, 0.f});
  auto& head = Child(scene, "PileHead", &pile.transform(), {0.f, 3.f, 0.f});
  auto& rb = head.AddComponent<eng::RigidBody>();  // no collider: an anchor, never simulated
  rb.SetIsKinematic(true);
  board.PileParent = &pile;
  board.PileHead = &rb;
}

void BuildSpawnSound(eng::Scene& scene, SoundSpawnObjects& sound) {
  auto clip = eng::AudioClip::Load(kSpawnPatterClip);
  for (int i = 0; i < kSpawnPatterSources; ++i) {
    auto& src = Child(scene, "SpawnPatter", &sound.transform(), vec3(0.f)).AddComponent<eng::AudioSource>();
    src.SetClip(clip);
    src.SetVolume(kSpawnPatterVolume);
    sound.sources.push_back(&src);
  }
}

template <class T>
T& Manager(eng::Scene& scene, const char* name) {
  return scene.CreateGameObject(name).AddComponent<T>();
}

}  // namespace

BoardScene::Parts BoardScene::Build(eng::Scene& scene) {
  Parts p;
  // The bus first: every manager subscribes when it is enabled.
  p.events = &Manager<EventManager>(scene, EventManager::kObjectName);
  EventManager::instance();
  p.camera = &BuildCamera(scene);
  p.light = &BuildLight(scene);
  BuildFloor(scene);
  p.pools = &Manager<GPoolManager>(scene, "GPoolManager");
  p.loader = &Manager<ObjectLoader>(scene, "ObjectLoader");
  p.walls = &Manager<WallManager>(scene, "WallManager");
  p.walls->camera = p.camera;
  BuildWalls(scene, *p.walls);
  p.box = &Manager<BoxManager>(scene, "BoxManager");
  BuildTray(scene, *p.box);
  p.particles = &Manager<ParticleMatchManager>(scene, "ParticleMatchManager");
  p.board = &Manager<GameLogicController>(scene, "GameLogicController");
  BuildBoardController(scene, *p.board);
  p.cards = &Manager<CardListManager>(scene, "CardListManager");
  p.spawnSound = &Manager<SoundSpawnObjects>(scene, "SoundSpawnObjects");
  BuildSpawnSound(scene, *p.spawnSound);
  return p;
}

}  // namespace tt
