#include "app/Showcase.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/CustomBaseButton.h"

namespace tt {
namespace {

using eng::Primitives;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265f;
// Play area (world units): the board's inner floor, x across and z up the screen.
constexpr float kBoardHalfWidth = 3.1f;
constexpr float kBoardBottom = -2.6f;
constexpr float kBoardTop = 4.9f;
constexpr float kTrayZ = -3.95f;
constexpr float kSlotPitch = 0.92f;
constexpr int kSlots = 7;
constexpr float kOutlineWidth = 6.f;
const vec4 kOutlineBlue{0.16f, 0.55f, 1.f, 1.f};

vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
          static_cast<float>(rgb & 255) / 255.f, 1.f};
}

// A tiny deterministic generator: the picture must not depend on the game's seed.
struct Scatter {
  uint32_t s = 20240601u;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

eng::MeshRenderer& Part(eng::Scene& scene, eng::Transform* parent, const eng::MeshPtr& mesh, vec4 color,
                        vec3 position = vec3(0.f), vec3 euler = vec3(0.f), float specular = 0.35f) {
  auto& go = scene.CreateGameObject("Part", parent);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalEulerAngles(euler);
  auto& r = go.AddComponent<eng::MeshRenderer>();
  r.SetMesh(mesh);
  r.SetColor(color);
  r.SetSpecular(specular);
  return r;
}

std::vector<glm::vec2> StarOutline(int points, float outer, float inner) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    const float r = (i % 2) ? inner : outer;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

std::vector<glm::vec2> HeartOutline(float size) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < 40; ++i) {
    const float t = 2.f * kPi * static_cast<float>(i) / 40.f;
    const float x = 16.f * std::pow(std::sin(t), 3.f);
    const float y = 13.f * std::cos(t) - 5.f * std::cos(2 * t) - 2.f * std::cos(3 * t) - std::cos(4 * t);
    out.push_back({x * size / 34.f, (y + 2.f) * size / 34.f});
  }
  return out;
}

// ---- the toys: each builds its parts under a root; sizes about one unit.
using Toy = std::function<void(eng::Scene&, eng::Transform*)>;

const std::vector<Toy>& Toys() {
  static const std::vector<Toy> toys = {
      // apple
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Sphere(0.42f), Hex(0xF2383A), {0, 0, 0}, {0, 0, 0}, 0.6f);
        Part(s, t, Primitives::Cylinder(0.04f, 0.22f, 8), Hex(0x7A4A2A), {0, 0.45f, 0});
        Part(s, t, Primitives::Sphere(0.12f, 12, 8), Hex(0x4CC94A), {0.13f, 0.45f, 0}, {0, 0, -35});
      },
      // donut
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Torus(0.3f, 0.16f), Hex(0xE8B070));
        Part(s, t, Primitives::Torus(0.3f, 0.13f), Hex(0xFF6FB5), {0, 0.06f, 0}, {0, 0, 0}, 0.7f);
      },
      // star
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Extrude(StarOutline(5, 0.5f, 0.22f), 0.22f), Hex(0xFFD21F), {0, 0, 0}, {90, 0, 0}, 0.6f);
      },
      // heart
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Extrude(HeartOutline(0.85f), 0.25f), Hex(0xFF3D7F), {0, 0, 0}, {90, 0, 0}, 0.6f);
      },
      // dice
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::RoundedBox({0.62f, 0.62f, 0.62f}, 0.12f), Hex(0xFFFFFF), {0, 0, 0}, {0, 0, 0}, 0.5f);
        for (auto p : std::array<vec3, 5>{vec3{0, 0.315f, 0}, {0.15f, 0.315f, 0.15f}, {-0.15f, 0.315f, -0.15f},
                                          {0.15f, 0.315f, -0.15f}, {-0.15f, 0.315f, 0.15f}})
          Part(s, t, Primitives::Cylinder(0.055f, 0.02f, 10), Hex(0x2B2D42), p);
      },
      // carrot
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Cone(0.2f, 0.85f), Hex(0xFF8A1F), {0, 0, 0}, {0, 0, 90});
        Part(s, t, Primitives::Cone(0.08f, 0.3f, 8), Hex(0x3DBE55), {0.52f, 0.06f, 0}, {0, 0, -70});
        Part(s, t, Primitives::Cone(0.08f, 0.3f, 8), Hex(0x2FA84A), {0.52f, -0.06f, 0}, {0, 0, -110});
      },
      // mushroom
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Lathe({{0, 0}, {0.42f, 0.02f}, {0.4f, 0.14f}, {0.3f, 0.3f}, {0.15f, 0.38f}, {0, 0.4f}}),
             Hex(0xE53935), {0, 0.05f, 0}, {0, 0, 0}, 0.6f);
        Part(s, t, Primitives::Cylinder(0.13f, 0.32f, 12), Hex(0xFFF1D6), {0, -0.1f, 0});
        for (auto p : std::array<vec3, 3>{vec3{0.2f, 0.32f, 0.05f}, {-0.12f, 0.37f, 0.14f}, {-0.05f, 0.33f, -0.22f}})
          Part(s, t, Primitives::Sphere(0.06f, 10, 6), Hex(0xFFFFFF), p);
      },
      // ice cream cone
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Cone(0.22f, 0.6f), Hex(0xD99A4E), {0, 0, -0.1f}, {-90, 0, 0});
        Part(s, t, Primitives::Sphere(0.25f), Hex(0x9BE3FF), {0, 0, 0.32f}, {0, 0, 0}, 0.5f);
      },
      // cheese wedge
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Wedge({0.7f, 0.45f, 0.75f}), Hex(0xFFC83D), {0, 0, 0}, {0, 0, 0}, 0.3f);
      },
      // pill capsule, two colours
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Capsule(0.2f, 0.85f), Hex(0x7C4DFF), {0, 0, 0}, {0, 0, 90}, 0.8f);
        Part(s, t, Primitives::Cylinder(0.205f, 0.2f), Hex(0xFFFFFF), {0, 0, 0}, {0, 0, 90}, 0.8f);
      },
      // soda can
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Cylinder(0.25f, 0.7f), Hex(0x00B3A4), {0, 0, 0}, {0, 0, 90}, 0.9f);
        Part(s, t, Primitives::Torus(0.22f, 0.04f, 20, 8), Hex(0xD0D6DE), {0.35f, 0, 0}, {0, 0, 90}, 0.9f);
        Part(s, t, Primitives::Torus(0.22f, 0.04f, 20, 8), Hex(0xD0D6DE), {-0.35f, 0, 0}, {0, 0, 90}, 0.9f);
      },
      // gem
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Lathe({{0, -0.35f}, {0.4f, 0.05f}, {0.3f, 0.22f}, {0, 0.22f}}, 8), Hex(0x2EC4FF), {0, 0, 0},
             {0, 0, 0}, 1.f);
      },
      // beach ball
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Sphere(0.4f), Hex(0xFFFFFF), {0, 0, 0}, {0, 0, 0}, 0.7f);
        Part(s, t, Primitives::Torus(0.36f, 0.08f, 32, 8), Hex(0xFF5252), {0, 0, 0}, {90, 0, 0}, 0.7f);
        Part(s, t, Primitives::Torus(0.36f, 0.08f, 32, 8), Hex(0x448AFF), {0, 0, 0}, {90, 90, 0}, 0.7f);
      },
      // cupcake
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Lathe({{0, -0.3f}, {0.24f, -0.3f}, {0.32f, 0.05f}, {0, 0.05f}}, 16), Hex(0x5AC8FA));
        Part(s, t, Primitives::Sphere(0.3f, 20, 12), Hex(0xFFB3D1), {0, 0.1f, 0}, {0, 0, 0}, 0.5f);
        Part(s, t, Primitives::Sphere(0.08f, 10, 6), Hex(0xE0102F), {0, 0.4f, 0}, {0, 0, 0}, 0.9f);
      },
      // ring with a jewel
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::Torus(0.3f, 0.07f), Hex(0xFFC400), {0, 0, 0}, {0, 0, 0}, 1.f);
        Part(s, t, Primitives::Sphere(0.12f, 12, 8), Hex(0xFF2D6F), {0.34f, 0.05f, 0}, {0, 0, 0}, 1.f);
      },
      // toy block with a lego-like top
      [](eng::Scene& s, eng::Transform* t) {
        Part(s, t, Primitives::RoundedBox({0.8f, 0.35f, 0.4f}, 0.05f), Hex(0x43A047));
        for (float x : {-0.2f, 0.2f})
          Part(s, t, Primitives::Cylinder(0.09f, 0.1f, 12), Hex(0x43A047), {x, 0.2f, 0});
      },
  };
  return toys;
}

eng::GameObject& SpawnToy(eng::Scene& scene, size_t kind, vec3 position, vec3 euler, float scale) {
  auto& root = scene.CreateGameObject("Toy");
  root.transform().SetLocalPosition(position);
  root.transform().SetLocalEulerAngles(euler);
  root.transform().SetLocalScale(vec3(scale));
  Toys()[kind % Toys().size()](scene, &root.transform());
  return root;
}

void SetOutline(eng::GameObject& toy, bool on) {
  for (auto* r : toy.GetComponentsInChildren<eng::MeshRenderer>()) {
    r->SetOutline(on);
    r->SetOutlineColor(kOutlineBlue);
    r->SetOutlineWidth(kOutlineWidth);
  }
}

void BuildStage(eng::Scene& scene) {
  auto& cam = scene.CreateGameObject("Main Camera");
  cam.SetTag(eng::Renderer::kMainCameraTag);
  // High above, tilted a little so the walls show their inner faces.
  cam.transform().SetPosition({0, 17.8f, -1.95f});
  cam.transform().SetEulerAngles({83, 0, 0});
  auto& camera = cam.AddComponent<eng::Camera>();
  camera.SetFieldOfView(38);
  camera.SetClipPlanes(0.5f, 60.f);
  camera.SetBackgroundColor(Hex(0x8E7CF0));

  auto& sun = scene.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({62, 28, 0});
  auto& light = sun.AddComponent<eng::Light>();
  light.SetColor({1.f, 0.97f, 0.92f});
  light.SetIntensity(0.95f);
  light.SetAmbient({0.78f, 0.86f, 1.f}, {0.62f, 0.5f, 0.5f});
  light.SetAmbientIntensity(0.5f);
  light.SetShadowStrength(0.9f);

  // Backdrop, board floor and walls.
  const float cz = (kBoardTop + kBoardBottom) * 0.5f, depth = kBoardTop - kBoardBottom;
  auto& stage = scene.CreateGameObject("Stage");
  auto& back = Part(scene, &stage.transform(), Primitives::Box({30, 0.2f, 40}), Hex(0x7D6BE8), {0, -0.45f, 0});
  back.SetSpecular(0.f);
  back.SetCastShadows(false);
  Part(scene, &stage.transform(), Primitives::RoundedBox({2 * kBoardHalfWidth + 0.9f, 0.4f, depth + 0.9f}, 0.15f),
       Hex(0xFFB74D), {0, -0.3f, cz})
      .SetSpecular(0.2f);
  Part(scene, &stage.transform(), Primitives::Box({2 * kBoardHalfWidth, 0.1f, depth}), Hex(0xFFE7C2), {0, -0.06f, cz})
      .SetSpecular(0.05f);
  const eng::MeshPtr side = Primitives::RoundedBox({0.36f, 0.55f, depth + 0.72f}, 0.16f);
  const eng::MeshPtr end = Primitives::RoundedBox({2 * kBoardHalfWidth + 0.72f, 0.55f, 0.36f}, 0.16f);
  for (float sx : {-1.f, 1.f}) Part(scene, &stage.transform(), side, Hex(0xFF8A65), {sx * (kBoardHalfWidth + 0.18f), 0.2f, cz});
  for (float z : {kBoardBottom - 0.18f, kBoardTop + 0.18f}) Part(scene, &stage.transform(), end, Hex(0xFF8A65), {0, 0.2f, z});
}

void BuildHeap(eng::Scene& scene) {
  Scatter rng;
  const size_t kinds = Toys().size();
  eng::GameObject* highlighted = nullptr;
  // Two layers: a floor layer on a jittered grid, and a loose layer resting on it.
  const int cols = 6, rows = 7;
  const float cellX = 2 * kBoardHalfWidth / cols, cellZ = (kBoardTop - kBoardBottom) / rows;
  int n = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c, ++n) {
      const vec3 p(-kBoardHalfWidth + cellX * (c + 0.5f) + rng.Range(-0.2f, 0.2f), 0.38f,
                   kBoardBottom + cellZ * (r + 0.5f) + rng.Range(-0.2f, 0.2f));
      auto& toy = SpawnToy(scene, (static_cast<size_t>(n) * 7 + 3) % kinds, p,
                           {rng.Range(-25, 25), rng.Range(0, 360), rng.Range(-25, 25)}, rng.Range(1.05f, 1.2f));
      if (r == 5 && c == 1) highlighted = &toy;
    }
  for (int i = 0; i < 20; ++i) {
    const vec3 p(rng.Range(-kBoardHalfWidth + 0.5f, kBoardHalfWidth - 0.5f), 0.85f,
                 rng.Range(kBoardBottom + 0.5f, kBoardTop - 0.5f));
    SpawnToy(scene, static_cast<size_t>(i) * 5 % kinds, p, {rng.Range(-40, 40), rng.Range(0, 360), rng.Range(-40, 40)},
             rng.Range(1.f, 1.15f));
  }
  // The highlighted toy: lifted, enlarged a little and outlined, as under the finger.
  if (highlighted) {
    highlighted->transform().SetLocalScale(vec3(1.2f));
    highlighted->transform().SetLocalPosition(highlighted->transform().localPosition() + vec3(0, 0.9f, 0));
    SetOutline(*highlighted, true);
  }
}

void BuildTray(eng::Scene& scene) {
  auto& tray = scene.CreateGameObject("Tray");
  tray.transform().SetPosition({0, 0, kTrayZ});
  const float width = kSlotPitch * kSlots + 0.3f;
  Part(scene, &tray.transform(), Primitives::RoundedBox({width, 0.3f, 1.15f}, 0.14f), Hex(0x5E4BC4), {0, -0.15f, 0})
      .SetSpecular(0.25f);
  const eng::MeshPtr slot = Primitives::RoundedBox({kSlotPitch - 0.1f, 0.08f, 0.9f}, 0.035f);
  for (int i = 0; i < kSlots; ++i)
    Part(scene, &tray.transform(), slot, Hex(0xEDE7FF), {(i - (kSlots - 1) * 0.5f) * kSlotPitch, 0.02f, 0}).SetSpecular(0.1f);
  // A few toys sitting in the slots, grouped by kind as the tray keeps them.
  const std::array<size_t, 4> held = {0, 0, 2, 1};
  for (size_t i = 0; i < held.size(); ++i) {
    auto& toy = SpawnToy(scene, held[i], {(static_cast<float>(i) - (kSlots - 1) * 0.5f) * kSlotPitch, 0.32f, kTrayZ},
                         {0, 180, 0}, 0.68f);
    for (auto* r : toy.GetComponentsInChildren<eng::MeshRenderer>()) r->SetReceiveShadows(false);
  }
  // The match burst over the next free slot: gold sparkles over a soft glow.
  auto& fx = scene.CreateGameObject("MatchBurst");
  fx.transform().SetPosition({(4 - (kSlots - 1) * 0.5f) * kSlotPitch, 0.9f, kTrayZ + 0.1f});
  auto& sparkles = fx.AddComponent<eng::ParticleBurst>();
  auto& s = sparkles.settings();
  s.count = 40;
  s.emitDuration = 0.7f;
  s.loop = true;
  s.lifetime = {0.6f, 1.1f};
  s.startSpeed = {1.5f, 3.2f};
  s.startSize = {0.4f, 0.75f};
  s.gravity = {0, -1.5f, 0};
  s.shape = eng::ParticleBurst::Shape::Star;
  s.colorOverLife = {{0.f, {1.f, 1.f, 0.85f, 1.f}}, {0.5f, {1.f, 0.85f, 0.3f, 0.95f}}, {1.f, {1.f, 0.5f, 0.2f, 0.f}}};
  s.sizeOverLife = {{0.f, 0.4f}, {0.2f, 1.f}, {1.f, 0.2f}};
  s.tintB = {1.f, 0.7f, 0.9f, 1.f};
  sparkles.Play();
  auto& glow = fx.AddComponent<eng::ParticleBurst>();
  auto& g = glow.settings();
  g.count = 14;
  g.emitDuration = 0.7f;
  g.loop = true;
  g.lifetime = {0.4f, 0.7f};
  g.startSpeed = {0.3f, 1.f};
  g.startSize = {0.9f, 1.4f};
  g.gravity = {0, 0, 0};
  g.colorOverLife = {{0.f, {1.f, 0.9f, 0.5f, 0.7f}}, {1.f, {1.f, 0.6f, 0.3f, 0.f}}};
  g.sizeOverLife = {{0.f, 0.5f}, {1.f, 1.2f}};
  glow.Play();
}


// ---- canvas (reference 1080 x 1920, y up)

eng::RectTransform& Rect(eng::Scene& scene, const char* name, eng::Transform* parent, glm::vec2 anchor, glm::vec2 pivot,
                         glm::vec2 position, glm::vec2 size) {
  auto& go = scene.CreateGameObject(name, parent);
  auto& rt = go.AddComponent<eng::RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

eng::Image& Panel(eng::RectTransform& rt, vec4 color, float radius, float border = 0.f, vec4 borderColor = vec4(1.f)) {
  auto& img = rt.gameObject().AddComponent<eng::Image>();
  img.color = color;
  img.cornerRadius = radius;
  img.borderWidth = border;
  img.borderColor = borderColor;
  return img;
}

eng::Text& Label(eng::Scene& scene, eng::Transform* parent, const std::string& text, float size, vec4 color,
                 glm::vec2 position = {0, 0}, glm::vec2 box = {0, 0}) {
  auto& rt = Rect(scene, "Label", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
  if (box == glm::vec2(0, 0)) rt.Stretch();
  auto& t = rt.gameObject().AddComponent<eng::Text>();
  t.SetText(text);
  t.fontSize = size;
  t.color = color;
  t.wrap = false;
  t.shadowColor = {0.f, 0.f, 0.f, 0.25f};
  t.shadowOffset = {0.f, -5.f};
  return t;
}

void Icon(eng::Scene& scene, eng::Transform* parent, const char* name, vec4 color, glm::vec2 position, float size) {
  auto& rt = Rect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
  auto& img = rt.gameObject().AddComponent<eng::Image>();
  img.SetSprite(name);
  img.preserveAspect = true;
  img.color = color;
  img.raycastTarget = false;
}

eng::RectTransform& ButtonAt(eng::Scene& scene, const char* name, eng::Transform* parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, vec4 color) {
  auto& rt = Rect(scene, name, parent, anchor, {0.5f, 0.5f}, position, size);
  Panel(rt, color, size.y * 0.3f, 6.f, Hex(0xFFFFFF));
  rt.gameObject().AddComponent<CustomBaseButton>().buttonName = name;
  return rt;
}

void BuildCanvas(eng::Scene& scene) {
  scene.Service<eng::Canvas>();
  const vec4 white = Hex(0xFFFFFF), ink = Hex(0x3A2E7A), violet = Hex(0x5E4BC4);

  // Top bar: level, clock, coins.
  auto& top = Rect(scene, "TopBar", nullptr, {0.5f, 1.f}, {0.5f, 1.f}, {0, -24}, {1040, 150});
  auto& level = Rect(scene, "Level", &top.transform(), {0.f, 0.5f}, {0.f, 0.5f}, {0, 0}, {250, 104});
  Panel(level, violet, 52, 6, white);
  Label(scene, &level.transform(), "Lv. 12", 54, white);
  auto& clock = Rect(scene, "Clock", &top.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 124});
  Panel(clock, white, 62, 8, Hex(0xFF8A65));
  Icon(scene, &clock.transform(), "clock", Hex(0xFF7043), {-98, 2}, 76);
  Label(scene, &clock.transform(), "01:45", 66, ink, {38, 0}, {200, 100});
  auto& coins = Rect(scene, "Coins", &top.transform(), {1.f, 0.5f}, {1.f, 0.5f}, {0, 0}, {290, 104});
  Panel(coins, violet, 52, 6, white);
  Icon(scene, &coins.transform(), "coin", Hex(0xFFC400), {-95, 0}, 78);
  Label(scene, &coins.transform(), "1,250", 54, white, {30, 0}, {200, 90});

  // Boosters along the bottom, each with its count badge.
  auto& boosters = Rect(scene, "Boosters", nullptr, {0.5f, 0.f}, {0.5f, 0.f}, {0, 14}, {1000, 170});
  struct Booster {
    const char* name;
    const char* icon;
    unsigned color;
    int count;
  };
  const Booster list[] = {{"Hint", "lightbulb", 0xFFC107, 3}, {"Freeze", "snowflake", 0x29B6F6, 2},
                          {"Magnet", "magnet", 0xEF5350, 1}, {"ExtraTime", "hourglass", 0x66BB6A, 5}};
  for (int i = 0; i < 4; ++i) {
    auto& b = ButtonAt(scene, list[i].name, &boosters.transform(), {0.5f, 0.5f}, {(i - 1.5f) * 240.f, 0}, {180, 150},
                       Hex(list[i].color));
    Icon(scene, &b.transform(), list[i].icon, white, {0, 0}, 92);
    auto& badge = Rect(scene, "Count", &b.transform(), {1.f, 1.f}, {0.5f, 0.5f}, {-12, -10}, {66, 66});
    Panel(badge, Hex(0xFF3D57), 33, 5, white).raycastTarget = false;
    Label(scene, &badge.transform(), std::to_string(list[i].count), 40, white);
  }

  // A popup in the middle: title and two buttons.
  auto& popup = Rect(scene, "Popup", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {760, 470});
  popup.sortingOrder = 10;
  Panel(popup, Hex(0xFFFDF7), 64, 10, violet);
  auto& ribbon = Rect(scene, "Title", &popup.transform(), {0.5f, 1.f}, {0.5f, 0.5f}, {0, -6}, {560, 130});
  Panel(ribbon, Hex(0xFF6F91), 65, 8, white);
  Label(scene, &ribbon.transform(), "Paused", 76, white);
  Label(scene, &popup.transform(), "Take a breather!", 52, ink, {0, 40}, {680, 90});
  auto& resume = ButtonAt(scene, "Resume", &popup.transform(), {0.5f, 0.f}, {-170, 100}, {300, 120}, Hex(0x4CAF50));
  Label(scene, &resume.transform(), "Resume", 54, white);
  auto& home = ButtonAt(scene, "Home", &popup.transform(), {0.5f, 0.f}, {170, 100}, {300, 120}, Hex(0xFF9800));
  Label(scene, &home.transform(), "Home", 54, white);
}

}  // namespace

void Showcase::Build(eng::Scene& scene) {
  BuildStage(scene);
  BuildHeap(scene);
  BuildTray(scene);
  BuildCanvas(scene);
}

}  // namespace tt
