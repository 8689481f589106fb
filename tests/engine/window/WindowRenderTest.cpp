// Draws small scenes through a hidden window and checks the pixels. Needs a display (CI runs
// these under xvfb-run); without one they are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/ResolutionGovernor.h"
#include "engine/window/Window.h"
#include "support/GameHarness.h"

namespace {

constexpr int kW = 160, kH = 240;

class WindowRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    eng::Window::Config c;
    c.width = kW;
    c.height = kH;
    c.hidden = true;
    c.fixedTimeStep = true;
    c.dynamicResolution = false;  // pictures must not depend on how fast the machine is
    window = &h.scene().Service<eng::Window>();
    std::string error;
    ASSERT_TRUE(window->Open(c, &error)) << error;

    auto& cam = h.scene().CreateGameObject("Cam");
    cam.transform().SetPosition({0, 10, 0});
    cam.transform().SetEulerAngles({90, 0, 0});
    camera = &cam.AddComponent<eng::Camera>();
    camera->SetFieldOfView(40);
    camera->SetBackgroundColor({0, 0, 1, 1});
    auto& sun = h.scene().CreateGameObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down: shadows right under casters
    light = &sun.AddComponent<eng::Light>();
    light->SetShadowStrength(1.f);
  }

  eng::MeshRenderer& Add(const eng::MeshPtr& mesh, glm::vec3 pos, glm::vec4 color) {
    auto& go = h.scene().CreateGameObject("M");
    go.transform().SetPosition(pos);
    auto& r = go.AddComponent<eng::MeshRenderer>();
    r.SetMesh(mesh);
    r.SetColor(color);
    r.SetSpecular(0);
    return r;
  }

  glm::ivec2 ScreenOf(glm::vec3 world) const {
    const glm::vec3 s = camera->WorldToScreenPoint(world, glm::vec2(kW, kH));
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }

  // Runs frames through the app loop and reads the finished frame back.
  void Frame(int frames = 2) {
    h.app().Run(*window, frames);
    window->renderer()->ReadPixels(pixels);
  }
  // Frame times for `windows` of the governor's decision windows, as if the last frame
  // took `seconds`: eight slow ones step it a level down.
  void ReportFrames(int windows, double seconds) {
    for (int i = 0; i < windows * eng::ResolutionGovernor::kWindow; ++i) window->renderer()->AddFrameTime(seconds);
  }
  static int BytesThatDiffer(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int off = 0;
    for (size_t i = 0; i < a.size(); ++i) off += a[i] != b[i] ? 1 : 0;
    return off;
  }
  glm::ivec3 Pixel(glm::ivec2 p) const {
    const size_t i = (static_cast<size_t>(p.y) * kW + static_cast<size_t>(p.x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  tt::test::GameHarness h;
  eng::Window* window = nullptr;
  eng::Camera* camera = nullptr;
  eng::Light* light = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(WindowRender, LitMeshOutlineAndShadowLandWhereTheCameraSays) {
  EXPECT_EQ(eng::Input::ScreenSize(), glm::ivec2(kW, kH)) << "the window reports its drawable size";
  auto& ball = Add(eng::Primitives::Sphere(0.6f), {0, 2, 0}, {1, 0, 0, 1});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).SetCastShadows(false);
  Frame();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH * 4));
  const glm::ivec3 centre = Pixel(ScreenOf({0, 2, 0}));
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 60);
  EXPECT_LT(centre.b, 60);
  const glm::ivec3 floorFar = Pixel(ScreenOf({3, 0, 3}));
  EXPECT_GT(floorFar.r, 100);
  EXPECT_NEAR(floorFar.r, floorFar.b, 8) << "grey floor stays grey";

  // Outline: a pixel just outside the silhouette turns to the outline colour.
  const glm::ivec2 edge = ScreenOf({0.6f, 2, 0}) + glm::ivec2(2, 0);
  const glm::ivec3 before = Pixel(edge);
  ball.SetOutline(true);
  ball.SetOutlineColor({0, 1, 0, 1});
  ball.SetOutlineWidth(8 * 1920.f / kH);  // 8 pixels on this small target
  Frame();
  const glm::ivec3 after = Pixel(edge);
  EXPECT_GT(before.r, 100) << "grey floor there before";
  EXPECT_GT(after.g, 240);
  EXPECT_LT(after.r, 20);
  ball.SetOutlineWidth(0);
  Frame();
  EXPECT_EQ(Pixel(edge), before) << "width 0 draws no outline";
}

TEST_F(WindowRender, CastersDarkenReceiversUnlessSwitchedOff) {
  // A small flat caster off to the side, the light straight down: its shadow is the square
  // right below it, which the perspective camera sees beside the caster's own image.
  auto& roof = Add(eng::Primitives::Box({1.f, 0.1f, 1.f}), {2, 6, 0}, {1, 1, 0, 1});
  auto& floor = Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.9f, 0.9f, 0.9f, 1});
  floor.SetCastShadows(false);
  const glm::ivec2 underEdge = ScreenOf({2, 0, 0});
  Frame();
  const int shaded = Pixel(underEdge).r, lit = Pixel(ScreenOf({-3, 0, -3})).r;
  EXPECT_LT(shaded + 40, lit);
  floor.SetReceiveShadows(false);
  Frame();
  EXPECT_NEAR(Pixel(underEdge).r, lit, 6);
  floor.SetReceiveShadows(true);
  roof.SetCastShadows(false);
  Frame();
  EXPECT_NEAR(Pixel(underEdge).r, lit, 6);
}

// A curved caster's shadow comes from a simplified stand-in: it must still be whole and of
// the caster's size. A unit sphere 3 up, the light slanting along +z: the shadow is an
// ellipse around (0, 0, 2), 1 across x and 1.67 along z; dark inside, lit just outside.
TEST_F(WindowRender, CurvedCasterThrowsAWholeShadowOfItsSize) {
  const glm::vec3 dir = glm::normalize(glm::vec3(0.f, -0.6f, 0.8f));
  light->transform().SetRotation(glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
  Add(eng::Primitives::Sphere(1.f), {0, 3, -2}, {1, 1, 0, 1});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.9f, 0.9f, 0.9f, 1}).SetCastShadows(false);
  Frame();
  const int lit = Pixel(ScreenOf({-2, 0, 0})).r;
  for (const glm::vec3 p : {glm::vec3(0, 0, 2), glm::vec3(0, 0, 3.2f), glm::vec3(0.8f, 0, 2), glm::vec3(-0.6f, 0, 1.f)})
    EXPECT_LT(Pixel(ScreenOf(p)).r + 40, lit) << p.x << "," << p.z;
  for (const glm::vec3 p : {glm::vec3(1.2f, 0, 2), glm::vec3(-1.2f, 0, 2), glm::vec3(0, 0, 0.05f)})
    EXPECT_NEAR(Pixel(ScreenOf(p)).r, lit, 12) << p.x << "," << p.z;
}

// Frustum culling must not drop shadow casters: a caster outside the view still throws its
// shadow onto the floor inside it.
TEST_F(WindowRender, CasterOutsideTheViewIsCulledButKeepsItsShadow) {
  const glm::vec3 dir = glm::normalize(glm::vec3(0.8f, -0.6f, 0.f));
  light->transform().SetRotation(glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
  ASSERT_NEAR(glm::dot(light->direction(), dir), 1.f, 1e-4f);
  const glm::vec3 shadowAt(-1, 0, 0), caster = shadowAt - dir * (2.f / -dir.y);  // 2 units up
  const glm::ivec2 casterOnScreen = ScreenOf(caster);
  ASSERT_LT(casterOnScreen.x + 20, 0) << "the caster sits well left of the view";
  Add(eng::Primitives::Box({1.2f, 0.1f, 1.2f}), caster, {1, 1, 0, 1});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.9f, 0.9f, 0.9f, 1}).SetCastShadows(false);
  Frame();
  const auto& stats = window->renderer()->stats();
  EXPECT_EQ(stats.culled, 1);
  EXPECT_EQ(stats.meshes, 1) << "only the floor is drawn";
  EXPECT_EQ(stats.casters, 1);
  EXPECT_LT(Pixel(ScreenOf(shadowAt)).r + 40, Pixel(ScreenOf({1.5f, 0, 2.5f})).r);
}

// A small mesh is lit with its coarse stand-in however it is turned: the choice follows the
// mesh's own size, not the world box around it, which grows as it tilts (a rod along the
// diagonal has a box 1.4 times as long as the rod's).
TEST_F(WindowRender, SmallMeshIsLitCoarseHoweverItIsTurned) {
  const eng::MeshPtr rod = eng::Primitives::Capsule(0.25f, 3.f);
  ASSERT_TRUE(eng::MeshLod::ShadowProxy(*rod));
  const int coarse = static_cast<int>(eng::MeshLod::ShadowProxy(*rod)->triangleCount());
  auto& r = Add(rod, {0, 0, 0}, {1, 1, 1, 1});
  r.SetCastShadows(false);
  const glm::vec3 up(0, 1, 0), diagonal = glm::normalize(glm::vec3(1, 1, 1));
  const glm::quat tilts[] = {glm::quat(1, 0, 0, 0),
                             glm::angleAxis(std::acos(glm::dot(up, diagonal)), glm::normalize(glm::cross(up, diagonal)))};
  for (const glm::quat& q : tilts) {
    r.transform().SetRotation(q);
    Frame();
    EXPECT_EQ(window->renderer()->stats().triangles, coarse) << q.w;
  }
}

// A stand-in in runs by side (a face on top, the same face mirrored underneath): seen within
// the side angle of its axis, from above or from below, the lit pass draws only the near
// side's runs, and the picture is the one the whole stand-in draws; tilted further, it draws
// the whole stand-in.
TEST_F(WindowRender, StandInSeenAlongItsAxisDrawsOnlyTheNearSideAndLooksTheSame) {
  const eng::MeshPtr ball = eng::Primitives::Sphere(0.5f);
  const glm::vec3 sizes[] = {{1.f, 0.4f, 1.f}, {0.16f, 0.16f, 0.16f}, {0.16f, 0.16f, 0.16f}};
  const glm::vec3 places[] = {{0, 0, 0}, {0.1f, 0.19f, 0.1f}, {0.1f, -0.19f, 0.1f}};
  const glm::vec4 paints[] = {{1, 1, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  auto part = [&](eng::MeshData& m, int i) {
    m.Append(*ball, glm::scale(glm::translate(glm::mat4(1.f), places[i]), sizes[i]), paints[i]);
  };
  auto fine = [&] {
    auto m = std::make_shared<eng::MeshData>();
    for (int i = 0; i < 3; ++i) part(*m, i);
    m->Finish();
    return m;
  };
  auto standIn = std::make_shared<eng::MeshData>();
  std::vector<size_t> cuts;
  for (int i : {1, 0, 2}) {  // top face, body, face underneath
    part(*standIn, i);
    cuts.push_back(standIn->indices().size());
  }
  cuts.pop_back();
  standIn->Finish(&cuts);
  const auto sided = fine(), whole = fine();
  for (const auto& m : {sided, whole}) eng::MeshLod::SetShadowProxy(*m, standIn);
  eng::MeshLod::SetSides(*sided, {static_cast<int>(cuts[0]), static_cast<int>(cuts[1])});
  const int all = static_cast<int>(standIn->triangleCount());
  const int face = static_cast<int>(cuts[0]) / 3;
  ASSERT_GT(face, 0);
  ASSERT_EQ(static_cast<int>(standIn->indices().size() - cuts[1]) / 3, face);

  auto& a = Add(sided, {0, 0, 0}, {1, 1, 1, 1});
  auto& b = Add(whole, {0, 0, 0}, {1, 1, 1, 1});
  for (auto* r : {&a, &b}) {
    r->SetCastShadows(false);
    r->transform().SetLocalScale(glm::vec3(2.f));
  }
  struct Turn {
    float degrees;  // about x
    int triangles;  // the sided stand-in's
  };
  const float side = glm::degrees(std::acos(eng::MeshLod::kSideCos));
  const Turn turns[] = {{0.f, all - face}, {side - 4.f, all - face}, {180.f, all - face},
                        {180.f - side + 4.f, all - face}, {side + 10.f, all}, {90.f, all}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.degrees);
    for (auto* r : {&a, &b}) r->transform().SetEulerAngles({t.degrees, 0, 0});
    b.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(window->renderer()->stats().triangles, t.triangles);
    const std::vector<uint8_t> drawn = pixels;
    a.gameObject().SetActive(false);
    b.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(window->renderer()->stats().triangles, all);
    EXPECT_EQ(BytesThatDiffer(drawn, pixels), 0);
  }
  // The face shows: red where it sits, seen from above and from below alike.
  for (float degrees : {0.f, 180.f}) {
    a.gameObject().SetActive(true);
    b.gameObject().SetActive(false);
    a.transform().SetEulerAngles({degrees, 0, 0});
    Frame();
    const glm::vec3 eye = glm::vec3(a.transform().localToWorldMatrix() * glm::vec4(places[degrees > 0 ? 2 : 1], 1.f));
    const glm::ivec3 c = Pixel(ScreenOf(eye));
    EXPECT_GT(c.r, 2 * std::max(c.g, c.b)) << degrees;
  }
}

// A toy spans the same share of the shadow map at any map size, so the grid its shadow
// geometry is snapped to keeps cells of about four texels: coarser in a smaller map, and
// meshes already uploaded are rebuilt (their vertex arrays bound anew) when it changes.
TEST_F(WindowRender, ShadowGeometryFollowsTheMapSize) {
  const std::pair<int, float> cells[] = {{256, 7.f}, {512, 7.f}, {768, 10.5f}, {1024, 14.f}, {2048, 28.f}};
  for (const auto& [map, expected] : cells) EXPECT_EQ(eng::GlMeshCache::ShadowCellsFor(map), expected) << map;

  eng::GlMeshCache cache;
  const eng::MeshPtr ball = eng::Primitives::Sphere(0.5f, 32, 16);
  cache.SetShadowMapSize(1024);
  const eng::GlMesh* m = cache.Get(ball);
  ASSERT_NE(m, nullptr);
  const int fine = m->shadowIndexCount;
  m->instanceAttributes = ~0u;
  cache.SetShadowMapSize(512);
  EXPECT_GT(m->shadowIndexCount, 0);
  EXPECT_LT(m->shadowIndexCount, fine * 3 / 4) << fine;
  EXPECT_EQ(m->instanceAttributes, 0u) << "the new array needs its instance attributes";
  cache.SetShadowMapSize(1024);
  EXPECT_EQ(m->shadowIndexCount, fine);
  cache.Destroy();
}

// Without MSAA the frame goes through the edge-smoothing pass: flat colour stays exact right
// up to the frame's border (the taps clamp there, never reading outside), while a hard
// silhouette gets in-between pixels.
TEST_F(WindowRender, SmoothingSoftensSilhouettesButNotFlatColourOrTheBorder) {
  ASSERT_EQ(window->renderer()->samples(), 1);
  Frame();
  for (int x = 0; x < kW; ++x)
    for (int y : {0, kH - 1}) ASSERT_EQ(Pixel({x, y}), glm::ivec3(0, 0, 255)) << x << "," << y;
  for (int y = 0; y < kH; ++y)
    for (int x : {0, kW - 1}) ASSERT_EQ(Pixel({x, y}), glm::ivec3(0, 0, 255)) << x << "," << y;

  // A red slab over the left half: its right edge is a vertical line across the middle.
  Add(eng::Primitives::Box({20, 1, 20}), {-10, 0, 0}, {1, 0, 0, 1}).SetCastShadows(false);
  Frame();
  int blended = 0;
  for (int x = 0; x < kW; ++x) {
    const int b = Pixel({x, kH / 2}).b;
    if (b > 40 && b < 215) ++blended;
  }
  EXPECT_GE(blended, 1) << "the edge gets in-between pixels";
  EXPECT_LE(blended, 3) << "only at the edge";
}

// A frame whose 3D content has not changed keeps the last picture (smoothed edges and all,
// byte for byte); any change to a pose, a colour, a shadow flag, an outline or the camera
// draws it again, and the change shows.
TEST_F(WindowRender, UnchangedSceneKeepsItsPictureAndAnyChangeRedraws) {
  auto& box = Add(eng::Primitives::Box({1, 1, 1}), {0, 0.5f, 0}, {1, 0, 0, 1});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).SetCastShadows(false);
  Frame(1);
  EXPECT_FALSE(window->renderer()->stats().reused);
  const std::vector<uint8_t> drawn = pixels;
  Frame(2);
  EXPECT_TRUE(window->renderer()->stats().reused);
  EXPECT_EQ(pixels, drawn) << "the kept picture is the drawn one";
  EXPECT_GT(Pixel(ScreenOf({0, 1, 0})).r, 150) << "the kept picture is still there";

  box.transform().SetPosition({2.5f, 0.5f, 0});
  Frame(1);
  EXPECT_FALSE(window->renderer()->stats().reused);
  EXPECT_GT(Pixel(ScreenOf({2.5f, 1, 0})).r, 110);
  EXPECT_LT(Pixel(ScreenOf({0, 1, 0})).r, 150) << "the old place shows the floor again";

  box.SetColor({0, 1, 0, 1});
  Frame(1);
  EXPECT_FALSE(window->renderer()->stats().reused);
  EXPECT_GT(Pixel(ScreenOf({2.5f, 1, 0})).g, 110);

  box.SetOutline(true);
  Frame(1);
  EXPECT_FALSE(window->renderer()->stats().reused);
  camera->transform().SetPosition({0, 9, 0});
  Frame(1);
  EXPECT_FALSE(window->renderer()->stats().reused);
  const std::vector<uint8_t> moved = pixels;
  Frame(1);
  EXPECT_TRUE(window->renderer()->stats().reused);
  EXPECT_EQ(pixels, moved) << "a picture kept after a change is the new one";
}

// After a small change only the damage is drawn again, and those pieces make exactly the
// picture a whole redraw makes: under a slanted light, so shadows fall on the floor and on
// neighbours, through moves, turns, a colour, an outline, a mesh hidden, one added and one
// lifted high (its shadow travels). A burst of particles is erased where it was once it ends.
TEST_F(WindowRender, DamagedPartsRedrawnMatchAWholeRedraw) {
  light->transform().SetEulerAngles({62, -30, 0});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.8f, 0.8f, 0.8f, 1}).SetCastShadows(false);
  std::vector<eng::MeshRenderer*> toys;
  for (int i = 0; i < 12; ++i) {
    const glm::vec3 at(-1.5f + static_cast<float>(i % 4), 0.4f + 0.1f * static_cast<float>(i % 3),
                       -2.f + 1.3f * static_cast<float>(i / 4));
    const eng::MeshPtr mesh = i % 2 ? eng::Primitives::Sphere(0.4f) : eng::Primitives::Box({0.7f, 0.7f, 0.7f});
    toys.push_back(&Add(mesh, at, {0.2f + 0.06f * static_cast<float>(i), 0.5f, 0.9f - 0.05f * static_cast<float>(i), 1}));
  }
  eng::GlRenderer& gl = *window->renderer();
  Frame(2);

  auto expectWholeEqualsPieces = [&](const char* what) {
    EXPECT_TRUE(gl.stats().partial) << what;
    EXPECT_LT(gl.stats().redrawn, 0.5f) << what;
    const std::vector<uint8_t> pieces = pixels;
    gl.DrawFullSizeNextFrame();
    Frame(1);
    EXPECT_FALSE(gl.stats().partial) << what;
    EXPECT_EQ(BytesThatDiffer(pixels, pieces), 0) << what << ": bytes that differ from a whole redraw";
  };
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"move", [&] { toys[1]->transform().SetPosition(toys[1]->transform().position() + glm::vec3(0.3f, 0, 0.2f)); }},
      {"turn", [&] { toys[4]->transform().SetEulerAngles({0, 25, 10}); }},
      {"colour", [&] { toys[6]->SetColor({1, 0.9f, 0.1f, 1}); }},
      {"outline", [&] { toys[9]->SetOutline(true); }},
      {"hidden", [&] { toys[10]->gameObject().SetActive(false); }},
      {"added", [&] { Add(eng::Primitives::Sphere(0.3f), {0.f, 0.3f, 0.f}, {1, 0.3f, 0.3f, 1}); }},
      {"lifted", [&] { toys[2]->transform().SetPosition({0.5f, 2.5f, -2.f}); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    Frame(1);
    expectWholeEqualsPieces(what);
  }

  auto& fx = h.scene().CreateGameObject("Fx").AddComponent<eng::ParticleBurst>();
  fx.transform().SetPosition({1.f, 1.f, 0.f});
  fx.settings().lifetime = {0.2f, 0.3f};
  fx.Play();
  Frame(2);
  EXPECT_GT(gl.stats().particles, 0);
  EXPECT_TRUE(gl.stats().partial) << "particles damage only where they are";
  const std::vector<uint8_t> withParticles = pixels;
  Frame(30);
  EXPECT_EQ(gl.stats().particles, 0);
  const std::vector<uint8_t> after = pixels;
  gl.DrawFullSizeNextFrame();
  Frame(1);
  EXPECT_EQ(pixels, after) << "no particle left behind in the kept picture";
  EXPECT_NE(withParticles, after);
}

// A mesh that creeps by a fraction of a pixel keeps the kept picture; the creeping adds up
// against that picture, so once it is past a third of a pixel the frame is drawn again.
// Turning in place counts like moving: the corners move.
TEST_F(WindowRender, SubPixelMovesKeepThePictureUntilTheyAddUp) {
  auto& box = Add(eng::Primitives::Box({1, 1, 1}), {0, 0.5f, 0}, {1, 0, 0, 1});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).SetCastShadows(false);
  Frame(2);
  // About 35 pixels per unit here: 0.002 units is 0.07 pixels.
  int kept = 0, drawn = 0;
  for (int i = 1; i <= 12; ++i) {
    box.transform().SetPosition({0.002f * static_cast<float>(i), 0.5f, 0});
    Frame(1);
    (window->renderer()->stats().reused ? kept : drawn) += 1;
  }
  EXPECT_GE(kept, 8);
  EXPECT_GE(drawn, 1) << "0.84 pixels in all: drawn again on the way";
  EXPECT_LE(drawn, 4);

  Frame(1);
  EXPECT_TRUE(window->renderer()->stats().reused);
  box.transform().SetPosition({0.1f, 0.5f, 0});
  Frame(1);
  EXPECT_FALSE(window->renderer()->stats().reused) << "3.5 pixels";
  box.transform().SetEulerAngles({0, 0.2f, 0});
  Frame(1);
  EXPECT_TRUE(window->renderer()->stats().reused) << "0.2 degrees: under 0.1 pixels at the corners";
  box.transform().SetEulerAngles({0, 3, 0});
  Frame(1);
  EXPECT_FALSE(window->renderer()->stats().reused) << "3 degrees: about 1 pixel at the corners";
}

// Under load a moving scene is drawn into a smaller target and scaled up: the picture still
// fills the frame and looks like the full-size one. As soon as the content stops changing it is
// drawn once more at full size and that picture is kept; a screenshot is always full size.
TEST_F(WindowRender, SlowFramesDrawASmallerSceneAndAStillOneAtFullSize) {
  auto& box = Add(eng::Primitives::Box({2, 2, 2}), {0, 1, -1}, {1, 0, 0, 1});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).SetCastShadows(false);
  eng::GlRenderer& gl = *window->renderer();
  gl.SetDynamicResolution(true);
  Frame(1);  // a whole picture at the scale in use: its frame (and the slow ones after it) count
  ReportFrames(4, 0.1);
  const float floor = eng::ResolutionGovernor::kLevels.back().scale;

  box.transform().SetPosition({0, 1, 0});
  Frame(1);
  EXPECT_EQ(gl.stats().sceneScale, floor);
  const std::vector<uint8_t> small = pixels;
  Frame(1);
  EXPECT_EQ(gl.stats().sceneScale, 1.f) << "still: drawn again at full size";
  EXPECT_FALSE(gl.stats().reused);
  const std::vector<uint8_t> full = pixels;
  Frame(1);
  EXPECT_TRUE(gl.stats().reused) << "and that picture is kept";
  EXPECT_EQ(pixels, full);

  // The scaled picture matches the full one but for edge pixels: all over, up to the border.
  int off = 0;
  for (size_t i = 0; i < small.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(static_cast<int>(small[i + c]) - static_cast<int>(full[i + c])));
    off += d > 40 ? 1 : 0;
  }
  EXPECT_LT(off, kW * kH / 50) << "pixels that differ much";
  for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(kW - 1, 0), glm::ivec2(0, kH - 1), glm::ivec2(kW - 1, kH - 1)}) {
    const size_t i = (static_cast<size_t>(corner.y) * kW + static_cast<size_t>(corner.x)) * 4;
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(small[i + c], full[i + c], 6) << corner.x << "," << corner.y;
  }

  // The quick frames that keep a still picture say nothing of what a moving one costs: however
  // long it stays still, the scale stays where moving frames put it.
  Frame(3 * eng::ResolutionGovernor::kWindow);
  EXPECT_TRUE(gl.stats().reused);
  box.transform().SetPosition({1, 1, 0});
  Frame(1);
  EXPECT_EQ(gl.stats().sceneScale, floor) << "moving again: smaller";
  EXPECT_GT(Pixel(ScreenOf({1, 2, 0})).r, 150);
  box.transform().SetPosition({0, 1, 0});
  window->ScheduleScreenshot(h.saveDir() / "shot.png", 1);
  Frame(1);
  EXPECT_EQ(gl.stats().sceneScale, 1.f) << "a screenshot frame is full size";
  EXPECT_EQ(window->screenshotResult(), "ok");
}

// The governor learns only from frames that drew the whole picture at its level: a partial
// redraw at its scale and a full-size still picture teach it nothing, however quick they are.
TEST_F(WindowRender, OnlyWholeFramesAtTheGovernorsLevelTeachIt) {
  auto& box = Add(eng::Primitives::Box({1, 1, 1}), {0, 0.5f, 0}, {1, 0, 0, 1});
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).SetCastShadows(false);
  eng::GlRenderer& gl = *window->renderer();
  gl.SetDynamicResolution(true);
  Frame(1);
  // The smallest scale with the edge filter on.
  const int level = static_cast<int>(eng::ResolutionGovernor::kLevels.size()) - 2;
  const auto [scale, filtered] = eng::ResolutionGovernor::kLevels[static_cast<size_t>(level)];
  ReportFrames(level, 0.1);
  box.transform().SetPosition({0.5f, 0.5f, 0});
  Frame(1);
  ASSERT_EQ(gl.stats().sceneScale, scale);
  ASSERT_EQ(gl.stats().smoothed, filtered);
  auto quick = [&] {
    ReportFrames(2, 0.001);
  };
  box.transform().SetPosition({0.55f, 0.5f, 0});
  Frame(1);
  ASSERT_TRUE(gl.stats().partial);
  ASSERT_EQ(gl.stats().sceneScale, scale);
  quick();
  Frame(1);
  ASSERT_EQ(gl.stats().sceneScale, 1.f) << "still: full size";
  ASSERT_TRUE(gl.stats().smoothed);
  quick();
  box.transform().SetPosition({-1.f, 0.5f, 0});
  Frame(1);
  ASSERT_FALSE(gl.stats().partial);
  EXPECT_EQ(gl.stats().sceneScale, scale) << "the governor kept its level";
  EXPECT_EQ(gl.stats().smoothed, filtered);
}

// A picture drawn smaller is smoothed at its own size: a part of it drawn again must be
// smoothed again with the neighbours the filter reaches, as a whole redraw at that size is.
// At the lowest level the filter is off, for the parts drawn again too.
TEST_F(WindowRender, DamagedPartsOfASmallerPictureMatchAWholeRedrawAtItsSize) {
  Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.5f, 0.5f, 0.5f, 1}).SetCastShadows(false);
  std::vector<eng::MeshRenderer*> toys;
  for (int i = 0; i < 6; ++i)
    toys.push_back(&Add(eng::Primitives::Sphere(0.45f), {-1.2f + static_cast<float>(i % 3) * 1.2f, 0.5f, -1.f + static_cast<float>(i / 3) * 1.5f},
                        {0.9f - 0.12f * static_cast<float>(i), 0.3f, 0.2f + 0.1f * static_cast<float>(i), 1}));
  eng::GlRenderer& gl = *window->renderer();
  const glm::vec3 home = toys[1]->transform().position();
  // The two lowest levels: the smallest scale with the edge filter, then without it.
  const int lowest = static_cast<int>(eng::ResolutionGovernor::kLevels.size()) - 1;
  std::vector<uint8_t> whole[2];
  for (const bool filtered : {true, false}) {
    SCOPED_TRACE(filtered ? "filtered" : "unfiltered");
    gl.SetDynamicResolution(true);
    camera->SetBackgroundColor({0, 0, 0.8f, 1});
    Frame(1);
    ReportFrames(filtered ? lowest - 1 : lowest, 0.1);
    camera->SetBackgroundColor({0, 0, 0.9f, 1});
    Frame(1);
    ASSERT_EQ(gl.stats().sceneScale, eng::ResolutionGovernor::kLevels.back().scale);
    ASSERT_EQ(gl.stats().smoothed, filtered);

    toys[1]->transform().SetPosition(home + glm::vec3(0.25f, 0, 0.15f));
    Frame(1);
    ASSERT_TRUE(gl.stats().partial);
    ASSERT_EQ(gl.stats().sceneScale, eng::ResolutionGovernor::kLevels.back().scale);
    EXPECT_EQ(gl.stats().smoothed, filtered) << "a partial redraw keeps the picture's filtering";
    const std::vector<uint8_t> pieces = pixels;
    // Another background and back: two whole redraws at the same (smaller) size.
    camera->SetBackgroundColor({0, 0, 0.8f, 1});
    Frame(1);
    camera->SetBackgroundColor({0, 0, 0.9f, 1});
    Frame(1);
    ASSERT_FALSE(gl.stats().partial);
    ASSERT_EQ(gl.stats().sceneScale, eng::ResolutionGovernor::kLevels.back().scale);
    EXPECT_EQ(BytesThatDiffer(pixels, pieces), 0) << "bytes that differ from a whole redraw";
    whole[filtered ? 0 : 1] = pixels;
    toys[1]->transform().SetPosition(home);
  }
  // The same scene with and without the filter: only its edges differ.
  const int edges = BytesThatDiffer(whole[0], whole[1]);
  EXPECT_GT(edges, 0);
  EXPECT_LT(edges, static_cast<int>(whole[0].size()) / 10);
}

TEST_F(WindowRender, ScreenshotWritesTheFrameAsPng) {
  Add(eng::Primitives::Box({2, 2, 2}), {0, 0, 0}, {1, 0.5f, 0, 1});
  const auto file = h.saveDir() / "shot.png";
  window->ScheduleScreenshot(file, 3);
  h.app().Run(*window, 3);
  ASSERT_EQ(window->screenshotResult(), "ok");
  int w = 0, hh = 0, n = 0;
  unsigned char* img = stbi_load(file.string().c_str(), &w, &hh, &n, 3);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(hh, kH);
  // Top row is the top of the screen: the corner is background blue, the middle orange.
  EXPECT_GT(img[2], 200);
  const size_t mid = (static_cast<size_t>(kH / 2) * kW + kW / 2) * 3;
  EXPECT_GT(img[mid], 200);
  EXPECT_LT(img[mid + 2], 60);
  stbi_image_free(img);

  window->ScheduleScreenshot(h.saveDir() / "no-such-dir" / "x.png", 1);
  h.app().Run(*window, 1);
  EXPECT_NE(window->screenshotResult(), "ok");
  EXPECT_FALSE(window->screenshotResult().empty());
}

// A window of another shape than the game's, or resized, shows the game's view centred with
// bars of the bar colour; the game sees only the view, and its shape stays the one it opened
// with.
TEST_F(WindowRender, AWindowOfAnotherShapeShowsTheViewCentredBetweenBars) {
  eng::Window::Config c;
  c.width = 300;
  c.height = 200;
  c.hidden = true;
  c.fixedTimeStep = true;
  c.dynamicResolution = false;
  c.minAspect = 0.5f;
  c.maxAspect = 0.75f;
  c.barColor = {1.f, 0.f, 0.f};
  std::string error;
  ASSERT_TRUE(window->Open(c, &error)) << error;
  auto shot = [&](const char* name, glm::ivec2 size) {
    const auto file = h.saveDir() / name;
    window->ScheduleScreenshot(file, 2);
    h.app().Run(*window, 2);
    EXPECT_EQ(window->screenshotResult(), "ok");
    int w = 0, hh = 0, n = 0;
    unsigned char* img = stbi_load(file.string().c_str(), &w, &hh, &n, 3);
    std::vector<glm::ivec3> out;
    if (!img) return out;
    EXPECT_EQ(glm::ivec2(w, hh), size) << "the whole window, bars too";
    for (const glm::ivec2 p : {glm::ivec2(4, hh / 2), glm::ivec2(w / 2, hh / 2), glm::ivec2(w - 5, hh / 2),
                               glm::ivec2(w / 2, 2), glm::ivec2(w / 2, hh - 3)}) {
      const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 3;
      out.emplace_back(img[i], img[i + 1], img[i + 2]);
    }
    stbi_image_free(img);
    return out;
  };
  auto isBar = [](glm::ivec3 c) { return c.r > 240 && c.g < 15 && c.b < 15; };
  auto isView = [](glm::ivec3 c) { return c.b > 240 && c.r < 15; };  // the camera's blue

  h.app().Run(*window, 1);
  EXPECT_EQ(eng::Input::ScreenSize(), glm::ivec2(150, 200)) << "a 3:4 view in a 3:2 window";
  EXPECT_EQ(window->view(), (eng::ViewFit::Rect{75, 0, 150, 200}));
  auto px = shot("wide.png", {300, 200});
  ASSERT_EQ(px.size(), 5u);
  EXPECT_TRUE(isBar(px[0]) && isBar(px[2])) << "bars at the sides";
  EXPECT_TRUE(isView(px[1]) && isView(px[3]) && isView(px[4]));

  window->Resize(150, 400);  // resized: the shape it opened with stays, now between bars above and below
  h.app().Run(*window, 1);
  EXPECT_EQ(eng::Input::ScreenSize(), glm::ivec2(150, 200));
  EXPECT_EQ(window->view(), (eng::ViewFit::Rect{0, 100, 150, 200}));

  // Opened too tall for the range: bars at the top and bottom. (A fresh window: the X server
  // grows a resized window's buffer in its own time, so its pixels are not read here.)
  c.width = 150;
  c.height = 400;
  ASSERT_TRUE(window->Open(c, &error)) << error;
  h.app().Run(*window, 1);
  EXPECT_EQ(eng::Input::ScreenSize(), glm::ivec2(150, 300)) << "held at the tallest shape, 1:2";
  px = shot("tall.png", {150, 400});
  ASSERT_EQ(px.size(), 5u);
  EXPECT_TRUE(isView(px[0]) && isView(px[1]) && isView(px[2]));
  EXPECT_TRUE(isBar(px[3]) && isBar(px[4])) << "bars at the top and bottom";
}

// In a run of whole pictures at the lowest level the lit pass uses the shadow map the last
// frame left, and the map is drawn for this frame's casters after it: the shadows of a moving
// picture follow a frame late. A picture whose shadows lag is drawn again whole, with its
// shadows first, and a change of light draws them afresh at once.
TEST_F(WindowRender, InARunOfWholePicturesAtTheLowestLevelShadowsFollowAFrameLate) {
  light->transform().SetEulerAngles({62, -30, 0});
  auto& floor = Add(eng::Primitives::Box({20, 0.2f, 20}), {0, -0.1f, 0}, {0.8f, 0.8f, 0.8f, 1});
  floor.SetCastShadows(false);
  auto& caster = Add(eng::Primitives::Box({0.8f, 0.8f, 0.8f}), {-0.5f, 1.2f, 0}, {0.9f, 0.3f, 0.2f, 1});
  // Two casters that stay put hold the shadow fit while the other one moves between them.
  Add(eng::Primitives::Box({0.6f, 0.6f, 0.6f}), {-2.5f, 1.6f, -3.f}, {0.3f, 0.3f, 0.9f, 1});
  Add(eng::Primitives::Box({0.6f, 0.6f, 0.6f}), {2.5f, 0.3f, 3.f}, {0.3f, 0.3f, 0.9f, 1});
  auto& marker = Add(eng::Primitives::Sphere(0.2f), {1.2f, 0.2f, 2.5f}, {0.2f, 0.9f, 0.3f, 1});
  marker.SetCastShadows(false);
  eng::GlRenderer& gl = *window->renderer();
  gl.SetDynamicResolution(true);
  Frame(1);
  const int lowest = static_cast<int>(eng::ResolutionGovernor::kLevels.size()) - 1;
  // The same scene drawn whole with fresh shadows: a new background twice is a new view.
  auto fresh = [&] {
    camera->SetBackgroundColor({0, 0, 0.8f, 1});
    Frame(1);
    ReportFrames(1, 0.1);
    camera->SetBackgroundColor({0, 0, 1, 1});
    Frame(1);
    ReportFrames(1, 0.1);
    EXPECT_FALSE(gl.stats().shadowsBehind) << "a new view draws its shadows first";
    return pixels;
  };
  // A new colour of the floor under everything is a change all over: a whole redraw.
  float grey = 0.8f;
  auto wholeFrame = [&] {
    grey = grey > 0.79f ? 0.78f : 0.8f;
    floor.SetColor({grey, grey, grey, 1});
    Frame(1);
    ReportFrames(1, 0.1);
    EXPECT_FALSE(gl.stats().partial);
  };
  auto nudge = [&](eng::MeshRenderer& r, glm::vec3 by) {
    r.transform().SetPosition(r.transform().position() + by);
    Frame(1);
    ReportFrames(1, 0.1);
  };

  // The smallest scale with the filter, then (slow frames) without it.
  ReportFrames(lowest - 1, 0.1);
  camera->SetBackgroundColor({0, 0, 0.9f, 1});
  Frame(1);
  ASSERT_EQ(gl.stats().sceneScale, eng::ResolutionGovernor::kLevels.back().scale);
  ASSERT_TRUE(gl.stats().smoothed);
  wholeFrame();
  EXPECT_FALSE(gl.stats().shadowsBehind) << "filtered: not the lowest level";
  wholeFrame();
  ASSERT_FALSE(gl.stats().smoothed);
  EXPECT_FALSE(gl.stats().shadowsBehind) << "the first whole picture at the lowest level";

  caster.transform().SetPosition({0.5f, 1.2f, 0});
  wholeFrame();
  EXPECT_TRUE(gl.stats().shadowsBehind);
  const std::vector<uint8_t> late = pixels;
  const std::vector<uint8_t> right = fresh();
  EXPECT_GT(BytesThatDiffer(late, right), 0) << "the shadow is where the caster was";
  EXPECT_LT(BytesThatDiffer(late, right), static_cast<int>(late.size()) / 10) << "and nothing else differs";

  // After a late picture the caster moves by a little: that frame is drawn whole, with its
  // shadows first, and the next little move is drawn in part again.
  caster.transform().SetPosition({1.f, 1.2f, 0.3f});
  wholeFrame();
  ASSERT_TRUE(gl.stats().shadowsBehind);
  nudge(caster, {0.1f, 0, 0});
  EXPECT_FALSE(gl.stats().partial) << "the kept shadows lagged their caster";
  EXPECT_FALSE(gl.stats().shadowsBehind);
  nudge(caster, {0.1f, 0, 0});
  EXPECT_TRUE(gl.stats().partial);
  const std::vector<uint8_t> moved = pixels;
  EXPECT_EQ(BytesThatDiffer(moved, fresh()), 0) << "bytes that differ from fresh shadows";

  // A run in which no caster moved leaves nothing behind: the next small change is drawn in
  // part. The first whole picture after a partial one draws its shadows first.
  nudge(marker, {0.05f, 0, 0});
  ASSERT_TRUE(gl.stats().partial);
  wholeFrame();
  EXPECT_FALSE(gl.stats().shadowsBehind) << "the first of a run";
  wholeFrame();
  ASSERT_TRUE(gl.stats().shadowsBehind);
  nudge(marker, {-0.05f, 0, 0});
  EXPECT_TRUE(gl.stats().partial);

  // A turned light is a new shadow fit: the old map does not fit it.
  wholeFrame();
  wholeFrame();
  ASSERT_TRUE(gl.stats().shadowsBehind);
  light->transform().SetEulerAngles({60, -20, 0});
  Frame(1);
  ReportFrames(1, 0.1);
  EXPECT_FALSE(gl.stats().shadowsBehind);
  const std::vector<uint8_t> turned = pixels;
  EXPECT_EQ(BytesThatDiffer(turned, fresh()), 0) << "bytes that differ from fresh shadows";

  // Still: drawn again at full size with its shadows right, and that picture is kept.
  Frame(1);
  EXPECT_EQ(gl.stats().sceneScale, 1.f);
  EXPECT_FALSE(gl.stats().shadowsBehind);
  const std::vector<uint8_t> still = pixels;
  gl.DrawFullSizeNextFrame();
  Frame(1);
  EXPECT_EQ(pixels, still);
}

}  // namespace
