// Every popup's layout at the default window (540 x 960) and at the reference size: whatever
// a popup draws on its panel stays inside the panel, apart from the title ribbon and the
// corner cross, which sit on its edge by design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "common/Constant.h"
#include "engine/core/Input.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameState.h"
#include "screens/PopupButton.h"
#include "screens/StateClear.h"
#include "app/GameSceneFixture.h"

namespace tt::test {
namespace {

struct Box {
  glm::vec2 lo, hi;
};

Box CanvasBox(const eng::RectTransform& rt) {
  glm::vec2 c[4];
  rt.GetCanvasCorners(c);
  Box b{c[0], c[0]};
  for (const glm::vec2& p : c) {
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

// The drawn elements under `from` (active, with a visible graphic), skipping the panel's
// edge pieces and what they hold.
void DrawnUnder(eng::Transform& from, std::vector<eng::RectTransform*>& out) {
  for (eng::Transform* child : from.children()) {
    eng::GameObject& go = child->gameObject();
    if (!go.activeInHierarchy() || go.name() == "Title" || go.name() == PopupButton::kClose) continue;
    if (eng::RectTransform* rt = eng::RectTransform::Of(go)) {
      if (rt->graphic() && rt->graphic()->color.a > 0.f && rt->groupAlpha() > 0.f) out.push_back(rt);
    }
    DrawnUnder(*child, out);
  }
}

class PopupLayout : public GameSceneFixture, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(PopupLayout, EveryPopupKeepsWhatItDrawsInsideItsPanel) {
  eng::Input::SetScreenSize(GetParam());
  auto& canvas = h->scene().Service<eng::Canvas>();
  for (GameState* popup : sm().popups) {
    const std::string name = popup->gameObject().name();
    SCOPED_TRACE(name);
    sm().LoadPopup(name);
    h->Step(1.f);
    canvas.ForceLayout();
    eng::GameObject* panel = h->scene().Find(name + "/Panel");
    if (panel && panel->activeInHierarchy()) {
      const Box outer = CanvasBox(*eng::RectTransform::Of(*panel));
      std::vector<eng::RectTransform*> drawn;
      DrawnUnder(panel->transform(), drawn);
      for (eng::RectTransform* rt : drawn) {
        const Box b = CanvasBox(*rt);
        // Inside the panel's outline (UiKit draws it 10 canvas units wide).
        constexpr float kInset = 10.f;
        EXPECT_TRUE(b.lo.x >= outer.lo.x + kInset && b.lo.y >= outer.lo.y + kInset && b.hi.x <= outer.hi.x - kInset &&
                    b.hi.y <= outer.hi.y - kInset)
            << rt->gameObject().name() << " (under " << rt->transform().parent()->gameObject().name() << ") at ["
            << b.lo.x << ", " << b.lo.y << "]-[" << b.hi.x << ", " << b.hi.y << "] leaves the panel [" << outer.lo.x
            << ", " << outer.lo.y << "]-[" << outer.hi.x << ", " << outer.hi.y << "]";
      }
    }
    sm().ExitPopUpAll();
    h->Step(1.f);
  }
}

// Level Clear's bottom row (Home and Next, or Home alone while a chest waits at home) is
// centred on the panel, never one button beside an empty half.
TEST_P(PopupLayout, LevelClearCentresItsButtonRowWithOrWithoutNext) {
  eng::Input::SetScreenSize(GetParam());
  auto& canvas = h->scene().Service<eng::Canvas>();
  for (const bool chestWaiting : {false, true}) {
    SCOPED_TRACE(chestWaiting ? "a chest waits: Home alone" : "Home and Next");
    eng::Prefs::SetInt(GameData::KEY_STAR_CHEST_PROGRESS, chestWaiting ? Constant::STAR_CHEST_REWARD_TIME : 0);
    ASSERT_EQ(StateClear::RewardWaiting(), chestWaiting);
    sm().LoadPopup(ScreenNames::Clear);
    h->Step(1.f);
    canvas.ForceLayout();
    const Box panel = CanvasBox(*eng::RectTransform::Of(*h->scene().Find("Clear/Panel")));
    Box row{glm::vec2(1e9f), glm::vec2(-1e9f)};
    int shown = 0;
    for (const char* name : {StateClear::kHomeButton, StateClear::kNextButton}) {
      eng::GameObject* go = h->scene().Find(std::string("Clear/Panel/") + name);
      if (!go || !go->activeInHierarchy()) continue;
      ++shown;
      const Box b = CanvasBox(*eng::RectTransform::Of(*go));
      row.lo = glm::min(row.lo, b.lo);
      row.hi = glm::max(row.hi, b.hi);
    }
    EXPECT_EQ(shown, chestWaiting ? 1 : 2);
    EXPECT_NEAR((row.lo.x + row.hi.x) * 0.5f, (panel.lo.x + panel.hi.x) * 0.5f, 10.f);
    sm().ExitPopUpAll();
    h->Step(1.f);
  }
}

// Home after a level: its backdrop hides the board and tray left behind it.
TEST_P(PopupLayout, HomeAfterALevelHidesTheBoardBehindIt) {
  eng::Input::SetScreenSize(GetParam());
  PlayLevel(1);
  sm().LoadState(ScreenNames::Home);
  SettleScreens();
  ASSERT_EQ(sm().CurrentStateName(), ScreenNames::Home);
  auto* backdrop = h->scene().Find(ScreenNames::Home)->GetComponent<eng::Image>();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->color.a, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Windows, PopupLayout, ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace tt::test
