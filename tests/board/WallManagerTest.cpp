#include "board/WallManager.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "board/SafeAreaPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "levels/RemoteConfigMgr.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

// The level camera alone (no level controller: the walls work the screen factor out
// themselves), the walls and, with a notch, the in-level screen's safe-area panel.
class Walls : public ::testing::Test {
 protected:
  ~Walls() override { RemoteConfigMgr::ResetStatics(); }

  void Build(glm::ivec2 screen, float notchPixels = 0.f) {
    eng::Input::SetScreenSize(screen);
    if (notchPixels > 0.f) eng::Canvas::SetSafeAreaTopInset(notchPixels);
    auto& camGo = h->scene().CreateGameObject("Camera");
    camGo.transform().SetPosition({0.f, 15.f, 0.f});
    camGo.transform().SetEulerAngles({90.f, 0.f, 0.f});
    camera = &camGo.AddComponent<eng::Camera>();
    camera->SetFieldOfView(67.4f);
    auto& panelGo = h->scene().CreateGameObject("SafeArea");
    panelGo.AddComponent<eng::RectTransform>().Stretch();
    panel = &panelGo.AddComponent<SafeAreaPanel>();
    walls = &h->scene().CreateGameObject("Walls").AddComponent<WallManager>();
    walls->_safeAreaPanel = panel;
    walls->camera = camera;
    for (auto** wall : {&walls->TopBoundary, &walls->BotBoundary, &walls->LeftBoundary, &walls->RightBoundary})
      *wall = &h->scene().CreateGameObject("Wall").transform();
    h->StepFrames(1);
  }

  std::unique_ptr<GameHarness> h = std::make_unique<GameHarness>();
  eng::Camera* camera = nullptr;
  SafeAreaPanel* panel = nullptr;
  WallManager* walls = nullptr;
};

TEST_F(Walls, ScreenCornerAndSideLimitsComeFromTheCamera) {
  Build({1080, 1920});
  const glm::vec3 b = walls->ScreenBounds();
  const glm::vec3 corner = camera->WorldToScreenPoint({b.x, 0.f, b.z});
  EXPECT_NEAR(corner.x, 1080.f, 0.5f);
  EXPECT_NEAR(corner.y, 0.f, 0.5f);
  EXPECT_NEAR(b.x, b.z * 0.5625f, 1e-3f);
  EXPECT_FLOAT_EQ(walls->LeftLimit(), -1.95f - b.x);
  EXPECT_FLOAT_EQ(walls->RightLimit(), b.x + 1.95f);
  walls->UpdateBoundsObject();
  EXPECT_EQ(walls->TopBoundary->position(), glm::vec3(0.f, 0.f, walls->TopLimit()));
  EXPECT_EQ(walls->BotBoundary->position(), glm::vec3(0.f, 0.f, -6.62f));
  EXPECT_EQ(walls->LeftBoundary->position(), glm::vec3(walls->LeftLimit(), 0.f, 0.f));
  EXPECT_EQ(walls->RightBoundary->position(), glm::vec3(walls->RightLimit(), 0.f, 0.f));
}

TEST_F(Walls, TopLimitMakesRoomForNotchAndCollectedRow) {
  struct Case {
    glm::ivec2 screen;
    float notch;
    bool collection;
    float drop;  // bz - TopLimit; negative: 1.x / ratioScale
  };
  const Case cases[] = {
      {{1080, 1920}, 0.f, false, 0.f},    {{1080, 1920}, 120.f, false, 0.f},  // full 9:16: notch ignored
      {{1080, 2340}, 120.f, false, 0.5f}, {{1080, 2340}, 0.f, false, 0.f},
      {{1080, 2340}, 120.f, true, -1.3f}, {{1080, 2340}, 0.f, true, -1.1f},
      {{1080, 1920}, 0.f, true, -1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.y << " notch " << c.notch << " row " << c.collection);
    h = std::make_unique<GameHarness>();  // a fresh world per case
    RemoteConfigMgr::enableCollection = c.collection;
    Build(c.screen, c.notch);
    EXPECT_EQ(walls->SafeAreaDiffers(), c.notch > 0.f);
    const float ratio = std::min(1.f, (static_cast<float>(c.screen.x) / c.screen.y) / 0.5625f);
    const float drop = c.drop >= 0.f ? c.drop : -c.drop / ratio;
    EXPECT_NEAR(walls->ScreenBounds().z - walls->TopLimit(), drop, 1e-4f);
  }
}

TEST_F(Walls, LaterSpawnsDrawFromANarrowerStrip) {
  Build({1080, 1920});
  const float bx = walls->ScreenBounds().x;
  const float wide = bx - 1.3f;  // leftOffset - bx + 3.25 = -(bx - 1.3)
  const float narrow = wide - 49 * 0.0013f;
  float widest0 = 0.f, widest49 = 0.f;
  for (int i = 0; i < 3000; ++i) {
    const glm::vec3 p0 = walls->RandomPosInBounce(0), p49 = walls->RandomPosInBounce(49);
    widest0 = std::max(widest0, std::abs(p0.x));
    widest49 = std::max(widest49, std::abs(p49.x));
    ASSERT_LE(std::abs(p0.x), wide + 1e-4f);
    ASSERT_LE(std::abs(p49.x), narrow + 1e-4f);
    ASSERT_GE(p0.z, -3.4199998f);
    ASSERT_LE(p0.z, walls->TopLimit() - 3.7f + 1e-4f);
    ASSERT_EQ(p0.y, 0.f);
  }
  EXPECT_GT(widest0, narrow);  // the first object really can go wider (0.0637 per side)
  EXPECT_NEAR(wide - narrow, 0.0637f, 1e-5f);
}

TEST_F(Walls, RelocationSpotsStayOnScreenEvenWhenNarrow) {
  for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(700, 1920)}) {
    h = std::make_unique<GameHarness>();  // a fresh world per case
    Build(screen);
    const float reach = std::min(5.f, walls->ScreenBounds().x - WallManager::kRelocateEdgeGap);
    for (int i = 0; i < 500; ++i) {
      const glm::vec3 p = walls->GetRandomPosInBound(100);
      ASSERT_LE(std::abs(p.x), reach + 1e-4f);
      ASSERT_FLOAT_EQ(p.y, 4.f);
      ASSERT_GE(p.z, 1.38f - 3.f - 1e-4f);
      ASSERT_LE(p.z, walls->TopLimit() - 3.f + 1e-4f);
    }
  }
}

TEST_F(Walls, TooNarrowAStripCollapsesToItsMiddle) {
  Build({200, 1920});  // the side insets cross over
  for (int i = 0; i < 50; ++i) {
    const glm::vec3 p = walls->RandomPosInBounce(i);
    ASSERT_TRUE(std::isfinite(p.x));
    ASSERT_FLOAT_EQ(p.x, 0.f);
  }
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// The guards' inner faces lie on the view's side and top planes: a point anywhere on a
// face, from the board plane up to just below the camera, projects onto the screen's edge,
// and a point a little inside the face (local +x) projects to the screen's side of it.
TEST_F(Walls, ViewGuardsLieOnTheEdgesOfTheView) {
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(768, 1024), glm::ivec2(1200, 1200)}) {
    h = std::make_unique<GameHarness>();
    Build(screen);
    for (auto** guard : {&walls->LeftGuard, &walls->RightGuard, &walls->TopGuard})
      *guard = &h->scene().CreateGameObject("Guard").transform();
    walls->UpdateBoundsObject();
    const glm::vec2 size(screen);
    struct Edge {
      eng::Transform* guard;
      int axis;      // screen axis the edge is fixed in
      float at;      // where on that axis
    } edges[] = {{walls->LeftGuard, 0, 0.f}, {walls->RightGuard, 0, size.x}, {walls->TopGuard, 1, 0.f}};
    for (const Edge& e : edges) {
      const glm::mat4 m = e.guard->localToWorldMatrix();
      for (float up : {0.f, 3.f, 8.f, 14.f})
        for (float across : {-4.f, 0.f, 4.f}) {
          const glm::vec3 onFace = glm::vec3(m * glm::vec4(0.f, up, across, 1.f));
          const glm::vec3 inside = glm::vec3(m * glm::vec4(0.3f, up, across, 1.f));
          const glm::vec3 s = camera->WorldToScreenPoint(onFace);
          const glm::vec3 t = camera->WorldToScreenPoint(inside);
          EXPECT_NEAR(s[e.axis], e.at, 1.f) << screen.x << "x" << screen.y << " up " << up;
          const float inward = e.at == 0.f ? t[e.axis] - s[e.axis] : s[e.axis] - t[e.axis];
          EXPECT_GT(inward, 1.f) << screen.x << "x" << screen.y << " up " << up;
        }
    }
  }
}

// A spot above the board past the view's edge (a spawn at height 5 on a wide screen) is moved
// square to the guard until it lies the margin inside; a spot well inside stays put.
TEST_F(Walls, IntoViewMovesOuterSpotsInsideTheGuards) {
  Build({1440, 1080});
  for (auto** guard : {&walls->LeftGuard, &walls->RightGuard, &walls->TopGuard})
    *guard = &h->scene().CreateGameObject("Guard").transform();
  walls->UpdateBoundsObject();
  const glm::vec3 b = walls->ScreenBounds();
  for (float side : {-1.f, 1.f}) {
    const glm::vec3 moved = walls->IntoView({side * (b.x - 1.f), 5.f, 0.f}, 0.8f);
    const glm::vec3 s = camera->WorldToScreenPoint(moved);
    EXPECT_GT(s.x, 10.f) << side;
    EXPECT_LT(s.x, 1430.f) << side;
    EXPECT_LT(std::abs(moved.x), b.x - 1.f) << "moved inwards";
    // Exactly the margin inside the face, moved square to it.
    const eng::Transform* guard = side < 0.f ? walls->LeftGuard : walls->RightGuard;
    const glm::vec3 normal = guard->rotation() * glm::vec3(1.f, 0.f, 0.f);
    EXPECT_NEAR(glm::dot(moved - guard->position(), normal), 0.8f, 1e-3f) << side;
    const glm::vec3 step = moved - glm::vec3(side * (b.x - 1.f), 5.f, 0.f);
    EXPECT_NEAR(glm::length(glm::cross(step, normal)), 0.f, 1e-3f) << side;
  }
  const glm::vec3 top = walls->IntoView({0.f, 5.f, b.z - 0.5f}, 0.8f);
  EXPECT_GT(camera->WorldToScreenPoint(top).y, 10.f);
  const glm::vec3 inside(1.f, 2.f, 1.f);
  EXPECT_EQ(walls->IntoView(inside, 0.8f), inside);
}

// The notch coming and going during the run (a phone turned in a browser): the panel follows,
// and with the notch gone it has its own stretched layout back.
TEST_F(Walls, TheSafeAreaPanelFollowsTheInsets) {
  Build({1080, 1920});
  eng::RectTransform* rt = eng::RectTransform::Of(panel->gameObject());
  ASSERT_NE(rt, nullptr);
  EXPECT_FALSE(panel->applied());
  eng::Canvas::SetSafeAreaTopInset(96.f);
  h->StepFrames(1);
  EXPECT_TRUE(panel->applied());
  EXPECT_TRUE(rt->ignoreSafeArea);
  EXPECT_NEAR((1.f - rt->anchorMax.y) * 1920.f, 96.f, 0.5f);
  eng::Canvas::SetSafeAreaInsets(0.f, 0.f, 0.f, 60.f);  // turned: a home bar at the bottom only
  h->StepFrames(1);
  EXPECT_NEAR(rt->anchorMax.y, 1.f, 1e-4f);
  EXPECT_NEAR(rt->anchorMin.y * 1920.f, 60.f, 0.5f);
  eng::Canvas::SetSafeAreaInsets(0.f, 0.f, 0.f, 0.f);
  h->StepFrames(1);
  EXPECT_FALSE(panel->applied());
  EXPECT_FALSE(rt->ignoreSafeArea);
  EXPECT_EQ(rt->anchorMin, glm::vec2(0.f));
  EXPECT_EQ(rt->anchorMax, glm::vec2(1.f));
}

}  // namespace
}  // namespace tt::test
