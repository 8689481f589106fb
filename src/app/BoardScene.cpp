#include "app/BoardScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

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
#include "engine/ui/Canvas.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

using glm::vec3;
using glm::vec4;

constexpr const char* kSpawnPatterClip = "Sounds/touch 1";
constexpr int kSpawnPatterSources = 4;
constexpr float kSpawnPatterVolume = 0.45f;

// The board's look, in the screens' palette: a violet table, a cream mat walled by orange.
const vec4 kBackdrop = UiKit::Hex(0x7D6BE8);
const vec4 kMat = UiKit::Hex(0xFFE7C2);
const vec4 kFrame = UiKit::Hex(0xEF6C00);
const vec4 kFrameStep = UiKit::Hex(0xFF9E40);
const vec4 kTrayViolet = UiKit::Hex(0x2E2080);  // the top bar's violet, deepened: the strip is lit from above
const vec4 kSlotWhite = UiKit::Hex(0xF4F0FF);
constexpr float kBoardWidth = 32.f;    // wider than any screen's view of the board
constexpr float kFrameLength = 24.f;   // side rails: from the bottom wall past any screen's top
constexpr float kSideRailWidth = 0.8f;
constexpr float kEndRailWidth = 0.55f;
constexpr float kRailHeight = 0.42f;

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
  cam.SetBackgroundColor(kBackdrop);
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

// A mesh of several coloured parts drawn as one (each part's colour on its vertices; rgb
// albedo, a specular): the board's dressing costs a handful of draws.
struct Painted {
  std::shared_ptr<eng::MeshData> mesh = std::make_shared<eng::MeshData>();
  Painted& Add(const eng::MeshPtr& part, vec3 at, vec4 color, float specular) {
    mesh->Append(*part, glm::translate(glm::mat4(1.f), at), vec4(vec3(color), specular));
    return *this;
  }
  eng::MeshPtr Done() {
    mesh->Finish();
    return mesh;
  }
};

// Scenery draws no shadow, and the walls take none (the cheaper shader, and at the screen's
// edge a toy's shadow on them would only be a sliver).
eng::MeshRenderer& Dress(eng::GameObject& go, const eng::MeshPtr& mesh, bool receivesShadows) {
  eng::MeshRenderer& r = Look(go, mesh, UiKit::kWhite, 1.f);
  r.SetCastShadows(false);
  r.SetReceiveShadows(receivesShadows);
  return r;
}

// The tabletop: a violet floor under everything (seen around the tray), and the board's cream
// mat from the bottom wall up past the top of any screen, wider than any screen.
void BuildFloor(eng::Scene& scene) {
  auto& floor = scene.CreateGameObject("Floor");
  floor.transform().SetPosition({0.f, -0.5f, 0.f});
  floor.AddComponent<eng::BoxCollider>().SetSize({60.f, 1.f, 60.f});
  Look(floor, eng::Primitives::Box({60.f, 1.f, 60.f}), kBackdrop, 0.f).SetCastShadows(false);

  constexpr float kMatTop = 14.f;
  auto& mat = scene.CreateGameObject("BoardMat");
  mat.transform().SetPosition({0.f, 0.005f, (kMatTop + WallManager::kBotLimit) * 0.5f});
  Look(mat, eng::Primitives::Box({kBoardWidth, 0.01f, kMatTop - WallManager::kBotLimit}), kMat, 0.05f)
      .SetCastShadows(false);
}

// A wall's visible frame: a rounded orange rail on a wider, lower, lighter step, both
// `length` long along local z and `width` across local x, standing on local y = 0.
eng::MeshPtr FrameRail(float length, float width, float height) {
  return Painted{}
      .Add(eng::Primitives::RoundedBox({width + 0.4f, height * 0.4f, length}, 0.06f), {0.f, height * 0.2f, 0.f},
           kFrameStep, 0.2f)
      .Add(eng::Primitives::RoundedBox({width, height, length}, width * 0.35f), {0.f, height * 0.5f, 0.f}, kFrame,
           0.25f)
      .Done();
}

// The frame pieces follow their wall objects (WallManager lays those for the screen), so the
// frame meets the screen's edges on every aspect without being rebuilt.
void BuildFrame(eng::Scene& scene, WallManager& walls) {
  // Side walls' inner faces lie on the screen's edges: their rails straddle the face, so
  // half of each shows; the side walls are kSideWallThickness thick, centred on the limit.
  const float sideFace = BoardScene::kSideWallThickness * 0.5f;
  const eng::MeshPtr side = FrameRail(kFrameLength, kSideRailWidth, kRailHeight);
  auto& left = Child(scene, "LeftFrame", walls.LeftBoundary, {sideFace, 0.f, kFrameLength * 0.5f + WallManager::kBotLimit});
  Dress(left, side, false);
  auto& right =
      Child(scene, "RightFrame", walls.RightBoundary, {-sideFace, 0.f, kFrameLength * 0.5f + WallManager::kBotLimit});
  Dress(right, side, false);
  // Top and bottom walls are thin and on screen: their rails cover them.
  const eng::MeshPtr end = FrameRail(kBoardWidth, kEndRailWidth, kRailHeight);
  for (eng::Transform* wall : {walls.TopBoundary, walls.BotBoundary}) {
    auto& rail = Child(scene, wall == walls.TopBoundary ? "TopFrame" : "BotFrame", wall, vec3(0.f));
    rail.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});  // length along x
    Dress(rail, end, false);
  }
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
  BuildFrame(scene, walls);
  walls.UpdateBoundsObject();
}

// The tray strip and its seven slot anchors (slot 0 on the left), children of the tray so
// the tray's own screen scaling moves them too.
void BuildTray(eng::Scene& scene, BoxManager& box) {
  eng::Transform& tray = box.transform();
  tray.SetPosition({0.f, 0.f, BoardScene::kTrayZ});
  const float width = BoardScene::kSlotPitch * BoardScene::kSlots + 0.35f;
  // The strip and its white slots are one mesh.
  Painted look;
  look.Add(eng::Primitives::RoundedBox({width, 0.3f, BoardScene::kTrayDepth}, 0.14f), {0.f, -0.1f, 0.f}, kTrayViolet, 0.25f);
  const eng::MeshPtr slot = eng::Primitives::RoundedBox({BoardScene::kSlotPitch - 0.14f, 0.04f, 1.5f}, 0.05f);
  for (int i = 0; i < BoardScene::kSlots; ++i) {
    const float x = (static_cast<float>(i) - (BoardScene::kSlots - 1) * 0.5f) * BoardScene::kSlotPitch;
    look.Add(slot, {x, 0.055f, 0.f}, kSlotWhite, 0.1f);
  }
  Dress(Child(scene, "TrayStrip", &tray, vec3(0.f)), look.Done(), true);
  for (int i = 0; i < BoardScene::kSlots; ++i) {
    const float x = (static_cast<float>(i) - (BoardScene::kSlots - 1) * 0.5f) * BoardScene::kSlotPitch;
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

float BoardScene::CameraShiftFor(float bottomReserve) {
  if (bottomReserve <= 0.f) return 0.f;
  // The view's height on the board plane is fixed by the vertical field of view.
  const float viewHeight = 2.f * kCameraHeight * std::tan(glm::radians(kFieldOfView) * 0.5f);
  const float reserve = viewHeight * bottomReserve / eng::Canvas::kReferenceSize.y;
  const float margin = (kTrayZ - kTrayDepth * 0.5f) - (-viewHeight * 0.5f);  // under the tray now
  return std::max(0.f, reserve - margin);
}

BoardScene::Parts BoardScene::Build(eng::Scene& scene, float bottomReserve) {
  Parts p;
  // The bus first: every manager subscribes when it is enabled.
  p.events = &Manager<EventManager>(scene, EventManager::kObjectName);
  EventManager::instance();
  p.camera = &BuildCamera(scene);
  // Before the walls: they follow the screen's edges as the camera sees them.
  p.camera->transform().SetPosition({0.f, kCameraHeight, -CameraShiftFor(bottomReserve)});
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
