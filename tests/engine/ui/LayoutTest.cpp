// Layout: anchors, pivots, scaling to the window and the safe area.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

namespace tt::test {
namespace {

// Checks how anchors, pivots, canvas scaling and the safe area turn into canvas rects, in units
// counted up from the bottom left. The tests build elements through the fixture, change their
// fields, their transform or the window size, run a layout and compare corners with numbers worked
// out by hand. Fields set after an element is created only show in its corners once layout has run
// again, so the order is build, change, ForceLayout, check.
void ExpectRect(const eng::RectTransform& rt, glm::vec2 min, glm::vec2 max) {
  glm::vec2 c[4];
  rt.GetCanvasCorners(c);
  // Corners 0 and 2 are opposite ones, bottom-left and top-right while the rect is not turned, so
  // these two fix the whole rect.
  EXPECT_NEAR(c[0].x, min.x, 1e-3f);
  EXPECT_NEAR(c[0].y, min.y, 1e-3f);
  EXPECT_NEAR(c[2].x, max.x, 1e-3f);
  EXPECT_NEAR(c[2].y, max.y, 1e-3f);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceChildrenInTheParentRect) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    glm::vec2 min, max;  // expected canvas rect, parent = (100,200)-(500,1000)
  };
  // The size is added to the span between the anchors. For the insets case the span is 400 x 800,
  // so (-20, -40) leaves 380 x 760 around the centre (300, 600): x 110 to 490, y 220 to 980.
  const Case cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 575}, {350, 625}},
      {"top-left point, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {110, 930}, {210, 980}},
      {"bottom-right, pivot centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40}, {480, 180}, {520, 220}},
      {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220}, {490, 980}},
      {"stretch across, fixed height at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}, {100, 890}, {500, 990}},
      {"half-width stretch, pivot right", {0.5f, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {0, 0}, {295, 200}, {495, 1000}},
  };
  auto& parent = Element("Parent", nullptr, {0, 0}, {400, 800});
  // With the pivot in the bottom-left corner, anchoredPosition is the rect's minimum, which gives
  // the (100,200)-(500,1000) the cases assume.
  parent.pivot = {0, 0};
  parent.anchoredPosition = {100, 200};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& rt = Element(c.what, &parent, c.anchorMin, c.size, c.pos);
    // Element() put both anchors on anchorMin; moving the maximum afterwards is what makes a
    // stretched case.
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    canvas().ForceLayout();
    ExpectRect(rt, c.min, c.max);
  }
}

TEST_F(LayoutTest, ScalesTheReferenceCanvasToTheWindow) {
  struct Case {
    glm::ivec2 screen;
    // Window pixels per canvas unit, the smaller of width / 1080 and height / 1920. For 1536 x
    // 2048 these are 1.422 and 1.067, so height decides and the canvas is 1536 / 1.067 = 1440
    // wide.
    float scale;
    glm::vec2 canvasSize;
  };
  // Expand: the 1080 x 1920 reference always fits; the longer side grows.
  const Case cases[] = {{{540, 960}, 0.5f, {1080, 1920}},
                        {{1080, 2400}, 1.f, {1080, 2400}},
                        {{1536, 2048}, 2048.f / 1920.f, {1440, 1920}}};
  auto& topBar = Element("TopBar", nullptr, {0.5f, 1}, {1080, 200});
  topBar.pivot = {0.5f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    eng::Input::SetScreenSize(c.screen);
    canvas().ForceLayout();
    EXPECT_NEAR(canvas().scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas().size().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas().size().y, c.canvasSize.y, 1e-2f);
    // The bar stays glued to the top edge and centred, at its reference size.
    ExpectRect(topBar, {c.canvasSize.x / 2 - 540, c.canvasSize.y - 200}, {c.canvasSize.x / 2 + 540, c.canvasSize.y});
    // Its top-left corner is the window's top-left corner in pixels.
    const glm::vec2 px = canvas().CanvasToScreen(topBar.LocalToCanvas({topBar.rect().min.x, topBar.rect().max.y}));
    // Screen y runs down from the top while canvas y runs up, so the canvas's top edge is pixel 0.
    EXPECT_NEAR(px.y, 0.f, 1e-2f);
    EXPECT_NEAR(canvas().ScreenToCanvas(px).y, c.canvasSize.y, 1e-2f);
  }
  eng::Input::SetScreenSize({1080, 2400});
  canvas().SetScaleMode(eng::Canvas::ScaleMode::MatchWidthOrHeight, 1.f);  // match height
  // Height alone decides now: 1.25, where Expand gave 1 for this same window.
  EXPECT_NEAR(canvas().scaleFactor(), 2400.f / 1920.f, 1e-5f);
}

// An element lays out in its parent's rect when the parent is a UI element and against the
// canvas when it has none: that follows re-parenting, a rect transform added to the parent
// and the parent's rect transform going, from the next layout on.
TEST_F(LayoutTest, AnElementIsARootExactlyWhileItsParentHasNoRect) {
  auto& box = Element("Box", nullptr, {0, 0}, {200, 100});
  box.pivot = {0, 0};
  auto& fill = Panel("Fill", &box);
  canvas().ForceLayout();
  ExpectRect(fill, {0, 0}, {200, 100});

  fill.transform().SetParent(nullptr, false);
  canvas().ForceLayout();
  ExpectRect(fill, {0, 0}, {1080, 1920});

  auto& plain = h.scene().CreateGameObject("Plain");  // no rect transform: its children are roots
  fill.transform().SetParent(&plain.transform(), false);
  canvas().ForceLayout();
  ExpectRect(fill, {0, 0}, {1080, 1920});

  auto& rect = plain.AddComponent<eng::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.sizeDelta = {300, 50};
  canvas().ForceLayout();
  ExpectRect(fill, {0, 0}, {300, 50});

  fill.transform().SetParent(&box.transform(), false);
  canvas().ForceLayout();
  ExpectRect(fill, {0, 0}, {200, 100});

  h.scene().Destroy(static_cast<eng::Component&>(box));  // the rect goes, the object stays
  canvas().ForceLayout();
  ExpectRect(fill, {0, 0}, {1080, 1920});
}

TEST_F(LayoutTest, SafeAreaPushesRootsBelowTheNotchUnlessTheyIgnoreIt) {
  eng::Input::SetScreenSize({540, 960});  // scale 0.5: 50 window pixels are 100 canvas units
  eng::Canvas::SetSafeAreaTopInset(50);
  auto& screen = Panel("Screen");
  auto& title = Element("Title", &screen, {0.5f, 1}, {400, 100});
  // The title hangs from its parent's top edge, so it follows the inset only through Screen: 1820
  // - 100 = 1720.
  title.pivot = {0.5f, 1};
  auto& backdrop = Panel("Backdrop");
  backdrop.ignoreSafeArea = true;
  canvas().ForceLayout();
  EXPECT_NEAR(canvas().safeArea().max.y, 1820.f, 1e-3f);
  ExpectRect(screen, {0, 0}, {1080, 1820});
  ExpectRect(title, {340, 1720}, {740, 1820});
  ExpectRect(backdrop, {0, 0}, {1080, 1920});
}

TEST_F(LayoutTest, ScaleAndRotationActAboutThePivotAndReachChildren) {
  auto& popup = Element("Popup", nullptr, {0.5f, 0.5f}, {400, 200});
  auto& child = Element("Button", &popup, {1, 1}, {40, 40});
  child.pivot = {1, 1};
  popup.transform().SetLocalScale({0.5f, 0.5f, 1});
  canvas().ForceLayout();
  // The pivot stays at (540, 960) and 400 x 200 halves to 200 x 100 around it. The child shrinks
  // to 20 x 20 and keeps to the popup's top-right corner.
  ExpectRect(popup, {440, 910}, {640, 1010});
  ExpectRect(child, {620, 990}, {640, 1010});

  popup.transform().SetLocalScale({1, 1, 1});
  popup.transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise quarter turn
  canvas().ForceLayout();
  // The popup's top-right corner, 200 right and 100 up of its pivot, turns to 100 left, 200 up.
  const glm::vec2 corner = child.LocalToCanvas(child.rect().max);
  EXPECT_NEAR(corner.x, 440.f, 1e-3f);
  EXPECT_NEAR(corner.y, 1160.f, 1e-3f);
  EXPECT_TRUE(popup.ContainsCanvasPoint({540, 1150}));   // inside the turned rect only
  // 160 right of the pivot is inside the unturned half width of 200 but outside the turned one of
  // 100.
  EXPECT_FALSE(popup.ContainsCanvasPoint({700, 960}));

  popup.transform().SetLocalScale({0, 0, 1});  // a popup before it scales in
  canvas().ForceLayout();
  // A zero scale cannot be inverted, and the point asked for is the pivot itself, so the hit test
  // has to answer no even there.
  EXPECT_FALSE(popup.ContainsCanvasPoint({540, 960}));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  auto& star = Element("Star", nullptr, {0.5f, 0.5f}, {50, 50}, {10, 20});
  canvas().ForceLayout();
  // The anchor is the canvas centre (540, 960), plus the offset (10, 20).
  EXPECT_EQ(glm::vec2(star.transform().localPosition()), glm::vec2(550, 980));
  star.transform().Translate({100, -30, 0});  // a move tween or a drag
  canvas().ForceLayout();
  // The move has to end up in the offset, (10 + 100, 20 - 30), or layout would put the star back.
  EXPECT_EQ(star.anchoredPosition, glm::vec2(110, -10));
  EXPECT_NEAR(star.canvasPosition().x, 650.f, 1e-3f);
  // Changing the size of the canvas keeps the offset from the anchor, not the old position.
  eng::Input::SetScreenSize({1080, 2400});
  canvas().ForceLayout();
  // The centre is now at 1200; a star that kept its old place would still be at 950.
  EXPECT_NEAR(star.canvasPosition().y, 1200.f - 10.f, 1e-3f);
}

TEST_F(LayoutTest, DrawOrderFollowsHierarchySiblingsAndRootSortingOrder) {
  auto& overlay = Panel("Overlay");
  // Overlay is created first, so only its sorting order can put it last.
  overlay.sortingOrder = 10;
  auto& screen = Panel("Screen");
  auto& a = Element("A", &screen, {0.5f, 0.5f}, {10, 10});
  auto& b = Element("B", &screen, {0.5f, 0.5f}, {10, 10});
  auto& hidden = Element("Hidden", &screen, {0.5f, 0.5f}, {10, 10});
  hidden.gameObject().SetActive(false);
  // B was added after A; moving it first must swap the two in the draw order, still behind their
  // parent.
  b.transform().SetAsFirstSibling();
  canvas().ForceLayout();
  const std::vector<eng::RectTransform*> expected{&screen, &b, &a, &overlay};
  EXPECT_EQ(canvas().drawOrder(), expected);

  // Destroyed elements leave the canvas at once.
  h.scene().Destroy(a.gameObject());
  h.StepFrames(1);
  const std::vector<eng::RectTransform*> after{&screen, &b, &overlay};
  EXPECT_EQ(canvas().drawOrder(), after);
}

}  // namespace
}  // namespace tt::test
