// Where the game's view sits in a window of any shape: the aspect it keeps, the rectangle it
// gets, and window pixels measured from its corner.
#include "engine/window/ViewFit.h"

#include <gtest/gtest.h>

namespace {

using eng::ViewFit;

TEST(ViewFit, TheShapeIsTheWindowsHeldWithinTheRange) {
  EXPECT_FLOAT_EQ(ViewFit::Aspect({540, 960}, 9.f / 21.f, 0.75f), 0.5625f);
  EXPECT_FLOAT_EQ(ViewFit::Aspect({1280, 720}, 9.f / 21.f, 0.75f), 0.75f);
  EXPECT_FLOAT_EQ(ViewFit::Aspect({400, 1200}, 9.f / 21.f, 0.75f), 9.f / 21.f);
  EXPECT_FLOAT_EQ(ViewFit::Aspect({1280, 720}, 0.f, 0.f), 1280.f / 720.f);  // no bounds
}

TEST(ViewFit, TheLargestRectangleOfTheShapeIsCentred) {
  struct Case {
    glm::ivec2 window;
    float aspect;
    ViewFit::Rect view;
  };
  const Case cases[] = {
      {{540, 960}, 0.5625f, {0, 0, 540, 960}},      // the game's own shape: no bars
      {{1280, 720}, 0.75f, {370, 0, 540, 720}},     // landscape: bars at the sides
      {{1280, 720}, 0.5625f, {437, 0, 405, 720}},   // resized after opening portrait
      {{540, 1300}, 0.5625f, {0, 170, 540, 960}},   // too tall: bars above and below
      {{541, 960}, 0.5625f, {0, 0, 541, 960}},      // a pixel off: no one-pixel bar
      {{800, 600}, 0.f, {0, 0, 800, 600}},          // no shape kept: the whole window
      {{0, 0}, 0.75f, {0, 0, 1, 1}},                // a window with no size yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewFit::Fit(c.window, c.aspect), c.view) << c.window.x << "x" << c.window.y << " at " << c.aspect;
  }
}

TEST(ViewFit, WindowPixelsAreMeasuredFromTheViewsCorner) {
  const ViewFit::Rect view{370, 0, 540, 720};
  EXPECT_EQ(ViewFit::ToView({370.f, 10.f}, view), glm::vec2(0.f, 10.f));
  EXPECT_TRUE(ViewFit::Contains(view, {370.f, 0.f}));
  EXPECT_TRUE(ViewFit::Contains(view, {909.f, 719.f}));
  EXPECT_FALSE(ViewFit::Contains(view, {369.f, 300.f}));  // on the left bar
  EXPECT_FALSE(ViewFit::Contains(view, {910.f, 300.f}));  // on the right bar
}

}  // namespace
