/*
 * Checks that a camera's conversions between world, viewport and screen agree with one another,
 * and which camera counts as the main one. The parameterised suite runs one round trip through
 * four poses, two for each projection, passing the screen size in. The plain tests pin down the
 * pixel axes, the difference between the projections and the choice of main camera. Calls there
 * without a size rely on the one set through Input beforehand.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/GameHarness.h"

namespace {

using eng::Camera;

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraCase {
  const char* name;
  Camera::Projection projection;
  glm::vec3 position;
  glm::vec3 euler;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
 protected:
  Camera& Make() {
    auto& go = h.scene().CreateGameObject("Cam");
    go.transform().SetPosition(GetParam().position);
    go.transform().SetEulerAngles(GetParam().euler);
    auto& cam = go.AddComponent<Camera>();
    cam.SetProjection(GetParam().projection);
    // Both values are set in each case, and the projection decides which of them shapes the view.
    cam.SetFieldOfView(40);
    cam.SetOrthographicSize(6);
    return cam;
  }
  tt::test::GameHarness h;
};

TEST_P(CameraProjection, WorldScreenRoundTripAndCentreRay) {
  Camera& cam = Make();
  const glm::vec2 size(540, 960);
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2.5f, 0.3f, -1.f), glm::vec3(-1.f, 1.f, 3.f)}) {
    const glm::vec3 s = cam.WorldToScreenPoint(p, size);
    EXPECT_GT(s.z, 0.f) << "point should be in front of the camera";
    // The depth in s.z has to be passed back too: x and y alone fix a line through the scene, not
    // a point.
    ExpectNear(cam.ScreenToWorldPoint(s, size), p);
  }
  // The ray through the screen centre runs along the view axis and hits what projects there.
  const eng::Ray ray = cam.ScreenPointToRay(size * 0.5f, size);
  ExpectNear(ray.direction, cam.transform().forward());
  const glm::vec3 hit = ray.GetPoint(5.f);
  const glm::vec3 s = cam.WorldToScreenPoint(hit, size);
  // The centre of a 540 × 960 screen is (270, 480).
  EXPECT_NEAR(s.x, 270.f, 1e-2f);
  EXPECT_NEAR(s.y, 480.f, 1e-2f);
  // Any ray's points project back onto the pixel it was cast through.
  const glm::vec2 corner(40, 900);
  const eng::Ray r2 = cam.ScreenPointToRay(corner, size);
  // Distance 0 puts the ray's own origin to the test. A perspective ray that began exactly at the
  // eye would fail here, as the eye has no defined pixel.
  for (float d : {0.f, 3.f, 12.f}) {
    const glm::vec3 q = cam.WorldToScreenPoint(r2.GetPoint(d), size);
    EXPECT_NEAR(q.x, corner.x, 1e-2f);
    EXPECT_NEAR(q.y, corner.y, 1e-2f);
  }
}

// The lambda's result becomes part of the test's name, so case names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraProjection,
                         ::testing::Values(CameraCase{"PerspectiveDown", Camera::Projection::Perspective, {0, 15, -2}, {83, 0, 0}},
                                           CameraCase{"PerspectiveTilted", Camera::Projection::Perspective, {3, 4, -6}, {20, -30, 5}},
                                           CameraCase{"OrthoDown", Camera::Projection::Orthographic, {0, 15, 0}, {90, 0, 0}},
                                           CameraCase{"OrthoTilted", Camera::Projection::Orthographic, {1, 5, -8}, {30, 10, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(Camera, ScreenIsTopLeftYDownAndPerspectiveDiffersFromOrtho) {
  tt::test::GameHarness h;
  auto& go = h.scene().CreateGameObject("Cam");
  go.transform().SetPosition({0, 0, -10});
  auto& cam = go.AddComponent<Camera>();
  eng::Input::SetScreenSize({400, 800});
  // World +y is up on screen, so a point above the axis has a smaller screen y.
  const glm::vec3 up = cam.WorldToScreenPoint({0, 1, 0});
  // 400 is the middle row of the 800-pixel-high screen.
  EXPECT_LT(up.y, 400.f);
  EXPECT_NEAR(up.x, 200.f, 1e-3f);
  const glm::vec3 v = cam.WorldToViewportPoint({0, 1, 0});
  // Viewport y is the same measure as a fraction of the height, so it too grows downwards.
  EXPECT_NEAR(v.y, up.y / 800.f, 1e-5f);

  // Perspective: farther objects shrink and rays fan out; orthographic: neither.
  const float nearOffset = cam.WorldToScreenPoint({1, 0, 0}).x - 200.f;
  const float farOffset = cam.WorldToScreenPoint({1, 0, 20}).x - 200.f;
  // Offsets shrink with depth: the points are 10 and 30 units away, so the near one is about 3
  // times as far off centre.
  EXPECT_GT(nearOffset, farOffset * 2.f);
  const glm::vec3 d1 = cam.ScreenPointToRay({0, 0}).direction, d2 = cam.ScreenPointToRay({400, 800}).direction;
  // Two parallel unit directions would give a dot product of 1.
  EXPECT_LT(glm::dot(d1, d2), 0.99f);

  cam.SetProjection(Camera::Projection::Orthographic);
  cam.SetOrthographicSize(5);
  EXPECT_NEAR(cam.WorldToScreenPoint({1, 0, 0}).x, cam.WorldToScreenPoint({1, 0, 20}).x, 1e-3f);
  // Half the height is 5 units: the top edge of the screen is y = 5.
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 3}).y, 0.f, 1e-3f);
  const eng::Ray a = cam.ScreenPointToRay({0, 0}), b = cam.ScreenPointToRay({400, 800});
  ExpectNear(a.direction, b.direction);
  // Parallel rays can differ only in origin. The view is 10 units high and, at 400 × 800, 5 wide,
  // so opposite corners are about 11.2 apart.
  EXPECT_GT(glm::length(a.origin - b.origin), 1.f);
}

TEST(Camera, MainCameraPrefersTagAndFollowsEnable) {
  tt::test::GameHarness h;
  EXPECT_EQ(Camera::main(), nullptr);
  auto& a = h.scene().CreateGameObject("A").AddComponent<Camera>();
  auto& bGo = h.scene().CreateGameObject("B");
  auto& b = bGo.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &a);
  bGo.SetTag(eng::Renderer::kMainCameraTag);
  EXPECT_EQ(Camera::main(), &b);
  bGo.SetActive(false);
  // B keeps its tag, but an inactive object's camera no longer counts, so the choice falls back to
  // the untagged A.
  EXPECT_EQ(Camera::main(), &a);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
