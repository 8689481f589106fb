// The banner's strip leaves room: on phone and tablet shapes, with banners on, home's bottom
// row and the in-level tray sit above the strip that NoInternetController sized; without
// banners the board keeps its usual framing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/BoardScene.h"
#include "app/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/NoInternetController.h"
#include "common/ScreenNames.h"
#include "screens/StateHome.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

struct Shape {
  int width, height;
};

class BannerRoom : public ::testing::TestWithParam<Shape> {
 protected:
  void TearDown() override {
    h.reset();
    eng::Prefs::Close();
  }
  void Open(bool banners) {
    ASSERT_TRUE(eng::Prefs::Open(h->saveDir()));
    eng::Settings::SetString(eng::Settings::kAdAppKey, banners ? "local-test-key" : "");
    eng::Input::SetScreenSize({GetParam().width, GetParam().height});
    parts = GameScene::Build(h->scene());
    h->StepFrames(2);
  }
  eng::Canvas& canvas() { return h->scene().Service<eng::Canvas>(); }
  // Bottom and top edges of a laid-out rect, canvas units from the screen's bottom.
  static float Bottom(const eng::RectTransform& rt) {
    glm::vec2 c[4];
    rt.GetCanvasCorners(c);
    return c[0].y;
  }
  static float Top(const eng::RectTransform& rt) {
    glm::vec2 c[4];
    rt.GetCanvasCorners(c);
    return c[1].y;
  }
  // The tray strip's lower edge on screen, canvas units from the bottom.
  float TrayBottom() {
    const glm::vec3 sp = parts.board.camera->WorldToScreenPoint(
        {0.f, 0.f, BoardScene::kTrayZ - BoardScene::kTrayDepth * 0.5f});
    return canvas().ScreenToCanvas({sp.x, sp.y}).y;
  }
  eng::RectTransform& Find(const std::string& name) {
    eng::GameObject* go = h->scene().Find(name, true);
    EXPECT_NE(go, nullptr) << name;
    return *eng::RectTransform::Of(*go);
  }

  std::unique_ptr<GameHarness> h = std::make_unique<GameHarness>();
  GameScene::Parts parts;
};

TEST_P(BannerRoom, HomeAndTheTrayStayAboveTheStrip) {
  Open(true);
  ASSERT_GT(NoInternetController::ReservedHeight(), 0.f);
  const eng::RectTransform& strip = *NoInternetController::I()->BannerBackground;
  ASSERT_TRUE(strip.gameObject().activeInHierarchy());
  const float stripTop = Top(strip);
  EXPECT_GE(TrayBottom(), stripTop);
  // ... and no further up than that needs: the board gives up no more room than the strip's.
  if (parts.board.camera->transform().position().z < 0.f) {
    EXPECT_NEAR(TrayBottom(), stripTop, 1.f);
  }
  EXPECT_GE(Bottom(Find(std::string(ScreenNames::Home) + "/Panel/" + StateHome::kLeaderboardButton)), stripTop);
  EXPECT_GE(Bottom(Find(std::string(ScreenNames::Home) + "/Panel/" + StateHome::kPlayButton)), stripTop);
}

TEST_P(BannerRoom, WithoutBannersTheBoardKeepsItsFraming) {
  Open(false);
  EXPECT_EQ(NoInternetController::ReservedHeight(), 0.f);
  EXPECT_EQ(parts.board.camera->transform().position().z, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerRoom,
                         ::testing::Values(Shape{540, 960}, Shape{1080, 1920}, Shape{1080, 2400}, Shape{1536, 2048}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tt::test
