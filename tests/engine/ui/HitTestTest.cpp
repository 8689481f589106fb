// Hit testing and pointer dispatch: canvas groups, buttons, the input surface.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputSurface.h"
#include "support/LogCapture.h"
#include "engine/ui/UiFixture.h"

namespace tt::test {
namespace {

// Presses points on a small canvas and checks which receiver gets them. The constructor stacks a
// board surface, a screen panel, a popup and its button. Tests then either feed raw pointer events
// through Down, Move and Up, or name a target by scene path with the canvas's Press. The counters
// clicks and surfaceDowns record what arrived, and table tests zero them between cases.
class HitTestTest : public UiFixture {
 protected:
  // A board surface at the bottom, a screen panel, a popup with a group and a button.
  HitTestTest() {
    auto& surfaceRt = Panel("Surface");
    surface = &surfaceRt.gameObject().AddComponent<eng::InputSurface>();
    surface->onDown = [this](const eng::PointerEvent&) { ++surfaceDowns; };
    // Covers the surface, yet a press outside the popup must still get past it to the board;
    // UiTakesFirstRefusalOfThePointer depends on that.
    auto& screen = Panel("Home");
    auto& popup = Element("Popup", &screen, {0.5f, 0.5f}, {800, 600});
    WithImage(popup);
    group = &popup.gameObject().AddComponent<eng::CanvasGroup>();
    auto& play = Element("Play", &popup, {0.5f, 0.5f}, {300, 120});
    playImage = &WithImage(play);
    button = &play.gameObject().AddComponent<eng::Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }

  // Input is fed in screen positions, so test points stay in canvas units and are converted here.
  glm::vec2 Px(glm::vec2 canvasPoint) { return canvas().CanvasToScreen(canvasPoint); }
  void Down(glm::vec2 c) {
    eng::Input::FeedPointerDown(Px(c));
    // The frame gives the scene its turn to handle this event before the next one is fed or an
    // expectation is read.
    h.StepFrames(1);
  }
  void Move(glm::vec2 c) {
    eng::Input::FeedPointerMove(Px(c));
    h.StepFrames(1);
  }
  void Up(glm::vec2 c) {
    eng::Input::FeedPointerUp(Px(c));
    h.StepFrames(1);
  }

  eng::InputSurface* surface = nullptr;
  eng::CanvasGroup* group = nullptr;
  eng::Image* playImage = nullptr;
  eng::Button* button = nullptr;
  int clicks = 0, surfaceDowns = 0;
  // The popup is 800 wide around x 540, so it covers 140 to 940, and the 300 wide button covers
  // 390 to 690. kPopupEdge at x 190 is therefore on the popup but off the button, and kOutside at
  // x 100 misses both.
  const glm::vec2 kButton{540, 960}, kPopupEdge{540 - 350, 960}, kOutside{100, 100};
};

TEST_F(HitTestTest, CanvasGroupsGateTouchesAsTheUsualEnginesDo) {
  struct Case {
    const char* what;
    float alpha;
    bool interactable, blocks;
    bool clicked, reachesBoard;
  };
  const Case cases[] = {
      {"plain", 1, true, true, true, false},
      {"not interactable: caught, no click", 1, false, true, false, false},
      {"blocks raycasts off: falls through", 1, true, false, false, true},
      {"alpha 0 still catches", 0, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group->alpha = c.alpha;
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocks;
    clicks = surfaceDowns = 0;
    const bool hit = canvas().Press("Home/Popup/Play");
    // The result says whether the press landed on the named element's side, not whether it
    // clicked: the non-interactable row returns true with no click. With raycasts off it returns
    // false, yet the surface still receives the press.
    EXPECT_EQ(hit, !c.reachesBoard);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(surfaceDowns, c.reachesBoard ? 1 : 0);
  }
}

TEST_F(HitTestTest, UiTakesFirstRefusalOfThePointer) {
  Down(kPopupEdge);  // on the popup's image, not the button
  EXPECT_TRUE(eng::Input::PointerOverUi());
  Move(kOutside);
  EXPECT_TRUE(eng::Input::PointerOverUi()) << "the whole gesture belongs to the UI";
  Up(kOutside);
  EXPECT_TRUE(eng::Input::PointerOverUi());
  EXPECT_EQ(surfaceDowns, 0);

  // The earlier gesture ended with its release, so this press is judged afresh by what lies under
  // it.
  Down(kOutside);  // only the surface is there: the board gets it, polling sees it too
  EXPECT_FALSE(eng::Input::PointerOverUi());
  EXPECT_TRUE(eng::Input::PointerDown());
  EXPECT_EQ(surfaceDowns, 1);
  Up(kOutside);
}

TEST_F(HitTestTest, ClickFiresOnReleaseInsideTheButtonThatWasPressed) {
  struct Step {
    enum { Down, Move, Up } kind;
    glm::vec2 at;
  };
  // Both points lie on the popup, so sliding between them leaves the button without leaving the
  // UI.
  const glm::vec2 in = kButton, out = kPopupEdge;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int clicks;
  };
  const Case cases[] = {
      {"tap", {{Step::Down, in}, {Step::Up, in}}, 1},
      {"slide off and release", {{Step::Down, in}, {Step::Move, out}, {Step::Up, out}}, 0},
      {"slide off and back", {{Step::Down, in}, {Step::Move, out}, {Step::Move, in}, {Step::Up, in}}, 1},
      {"press elsewhere, release on it", {{Step::Down, out}, {Step::Move, in}, {Step::Up, in}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Down) Down(s.at);
      if (s.kind == Step::Move) Move(s.at);
      if (s.kind == Step::Up) Up(s.at);
    }
    // Only the press and release points decide: sliding off and back still gives 1, while a press
    // begun on the popup gives 0 even when released on the button.
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(HitTestTest, PressFeedbackTintsAndScalesThenRestores) {
  button->pressedScale = 0.9f;
  Down(kButton);
  h.Step(0.2f);  // longer than the 0.1 s fade
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(playImage->tint, button->pressedColor);
  EXPECT_NEAR(button->transform().localScale().x, 0.9f, 1e-5f);
  Move(kPopupEdge);
  h.Step(0.2f);
  EXPECT_EQ(playImage->tint, button->normalColor) << "feedback follows the pointer off the button";
  Up(kPopupEdge);
  h.Step(0.2f);
  EXPECT_EQ(button->transform().localScale(), glm::vec3(1.f));

  button->interactable = false;
  Down(kButton);
  h.Step(0.2f);
  EXPECT_EQ(playImage->tint, button->disabledColor);
  EXPECT_EQ(button->transform().localScale(), glm::vec3(1.f)) << "no scale feedback when not interactable";
  Up(kButton);
  // Covers both halves: the first press was released off the button, the second was released on it
  // while it was not interactable.
  EXPECT_EQ(clicks, 0);
}

TEST_F(HitTestTest, CoveredOrCollapsedElementsDoNotTakePresses) {
  // A full-screen shield over the popup.
  auto& shield = Panel("Shield");
  // Fully transparent, yet it must still block: catching a press does not depend on visible
  // colour.
  WithImage(shield).color = {0, 0, 0, 0};
  EXPECT_FALSE(canvas().Press("Home/Popup/Play"));
  EXPECT_EQ(clicks, 0);
  // With the shield gone, the next refusal can only come from the zero scale.
  shield.gameObject().SetActive(false);

  button->transform().SetLocalScale({0, 0, 1});  // before a scale-in
  EXPECT_FALSE(canvas().Press("Home/Popup/Play"));
  EXPECT_EQ(clicks, 0);
  button->transform().SetLocalScale({1, 1, 1});
  EXPECT_TRUE(canvas().Press("Home/Popup/Play"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, AListenerMayDestroyItsOwnButton) {
  // The button pointer must not be used after this runs, so the checks below go by path and by the
  // fixture's counter.
  button->onClick.AddListener([this] { h.scene().Destroy(button->gameObject()); });
  EXPECT_TRUE(canvas().Press("Home/Popup/Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(h.scene().Find("Home/Popup/Play"), nullptr);
  EXPECT_FALSE(canvas().Press("Home/Popup/Play"));
}

// Handlers that, while the press is being handed out, add handlers to their own object, build
// many new elements (one on top of the button) and destroy another.
struct Listener : eng::Component, eng::PointerHandler {
  int clicks = 0;
  void OnPointerClick(const eng::PointerEvent&) override { ++clicks; }
};

TEST_F(HitTestTest, HandlersMayAddAndRemoveReceiversWhileAPressIsSent) {
  // Offset by 300 and 100 wide, it starts 250 from the centre, clear of the button, which ends at
  // 150.
  auto& sibling = Element("Sibling", eng::RectTransform::Of(*h.scene().Find("Home/Popup")),
                          {0.5f, 0.5f}, {100, 100}, {300, 0});
  WithImage(sibling);
  int coverClicks = 0;
  button->onClick.AddListener([&] {
    button->gameObject().AddComponent<Listener>();
    for (int i = 0; i < 100; ++i) WithImage(Element("Made", nullptr, {0.f, 0.f}, {10, 10}));
    h.scene().Destroy(sibling.gameObject());
    auto& cover = Element("Cover", nullptr, {0.5f, 0.5f}, {300, 120});
    WithImage(cover);
    cover.sortingOrder = 10;
    cover.gameObject().AddComponent<eng::Button>().onClick.AddListener([&] { ++coverClicks; });
  });
  EXPECT_TRUE(canvas().Press("Home/Popup/Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(h.scene().Find("Home/Popup/Sibling"), nullptr);
  EXPECT_TRUE(canvas().Press("Cover"));  // the element built in the click is on top now
  EXPECT_EQ(coverClicks, 1);
  // Still 1, so the second press did not reach the covered button or run its building listener
  // again.
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, PressingAMissingPathIsReported) {
  LogCapture log;
  // A covered element also returns false, so the warning is what tells a wrong path apart.
  EXPECT_FALSE(canvas().Press("Home/Nope"));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Home/Nope"), 1u);
}

}  // namespace
}  // namespace tt::test
