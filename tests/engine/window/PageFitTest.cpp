// The browser page's screen: CSS points become drawing-buffer pixels at the capped pixel ratio,
// a finger's point lands on the same pixel of the game's view at any ratio and orientation, and
// the page's safe-area insets reach the view only past its bars.
#include "engine/window/PageFit.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using eng::PageFit;
using eng::ViewFit;

TEST(PageFit, TheBufferIsTheCssSizeAtTheDeviceRatioHeldAtTwo) {
  struct Case {
    float dpr;
    glm::vec2 points;
    float ratio;
    glm::ivec2 pixels;
  };
  const Case cases[] = {
      {1.f, {390.f, 844.f}, 1.f, {390, 844}},
      {2.f, {390.f, 844.f}, 2.f, {780, 1688}},
      {3.f, {390.f, 844.f}, 2.f, {780, 1688}},      // a DPR-3 phone draws at 2
      {2.625f, {412.f, 915.f}, 2.f, {824, 1830}},
      {1.5f, {390.4f, 844.f}, 1.5f, {586, 1266}},   // fractional points round to whole pixels
      {0.5f, {1600.f, 900.f}, 0.5f, {800, 450}},    // zoomed out: the screen's own pixels
      {0.f, {390.f, 844.f}, 1.f, {390, 844}},       // no ratio reported
      {std::numeric_limits<float>::quiet_NaN(), {390.f, 844.f}, 1.f, {390, 844}},
      {2.f, {0.f, 0.f}, 2.f, {1, 1}},               // a canvas not laid out yet
      {2.f, {std::numeric_limits<float>::infinity(), 844.f}, 2.f, {1, 1688}},
  };
  for (const Case& c : cases) {
    const float ratio = PageFit::PixelRatio(c.dpr);
    EXPECT_FLOAT_EQ(ratio, c.ratio) << c.dpr;
    EXPECT_EQ(PageFit::CanvasPixels(c.points, ratio), c.pixels) << c.dpr << " " << c.points.x << "x" << c.points.y;
  }
}

TEST(PageFit, TheGamesShapeIsThePageHeldUpright) {
  EXPECT_EQ(PageFit::UprightShape({390.f, 844.f}), glm::ivec2(390, 844));
  EXPECT_EQ(PageFit::UprightShape({844.f, 390.f}), glm::ivec2(390, 844));  // opened in landscape
  EXPECT_EQ(PageFit::UprightShape({0.f, 0.f}), glm::ivec2(1, 1));
}

// A toy under the finger at a CSS point is at the same view point whatever the pixel ratio:
// the point goes to the buffer's pixels once, then into the view (bars in landscape).
TEST(PageFit, AFingersPointLandsOnTheSameViewPointAtRatioOneTwoAndThree) {
  const float aspect = 390.f / 844.f;  // the game opened upright on this phone
  struct Case {
    float dpr;
    glm::vec2 points;
    glm::vec2 finger;  // CSS points on the canvas
    glm::vec2 view;    // where the game sees it, in its view's pixels
  };
  const Case cases[] = {
      {1.f, {390.f, 844.f}, {200.f, 500.f}, {200.f, 500.f}},
      {2.f, {390.f, 844.f}, {200.f, 500.f}, {400.f, 1000.f}},
      {3.f, {390.f, 844.f}, {200.f, 500.f}, {400.f, 1000.f}},
      {1.f, {390.f, 844.f}, {389.f, 843.f}, {389.f, 843.f}},  // the last point is still the view's
      // Landscape: the view is 360 x 780 pixels at x 664 (DPR 3, held at 2); the page's
      // centre is the view's centre.
      {3.f, {844.f, 390.f}, {422.f, 195.f}, {180.f, 390.f}},
      {1.f, {844.f, 390.f}, {422.f, 195.f}, {90.f, 195.f}},
  };
  for (const Case& c : cases) {
    const glm::ivec2 pixels = PageFit::CanvasPixels(c.points, PageFit::PixelRatio(c.dpr));
    const ViewFit::Rect view = ViewFit::Fit(pixels, aspect);
    const glm::vec2 p = PageFit::ToPixels(c.finger, c.points, pixels);
    const glm::vec2 got = ViewFit::ToView(p, view);
    EXPECT_NEAR(got.x, c.view.x, 1.f) << "DPR " << c.dpr << " " << c.points.x << "x" << c.points.y;
    EXPECT_NEAR(got.y, c.view.y, 1.f) << "DPR " << c.dpr << " " << c.points.x << "x" << c.points.y;
    EXPECT_TRUE(ViewFit::Contains(view, p));
  }
}

TEST(PageFit, SafeAreaInsetsReachTheViewOnlyPastItsBars) {
  struct Case {
    const char* what;
    PageFit::Insets page;  // CSS points
    glm::vec2 points;
    glm::ivec2 pixels;
    ViewFit::Rect view;
    PageFit::Insets expected;  // view pixels
  };
  const Case cases[] = {
      {"portrait notch and home bar at 2x", {0.f, 47.f, 0.f, 34.f}, {390.f, 844.f}, {780, 1688}, {0, 0, 780, 1688},
       {0.f, 94.f, 0.f, 68.f}},
      {"landscape: the side notch falls on the bar", {47.f, 0.f, 47.f, 21.f}, {844.f, 390.f}, {1688, 780},
       {664, 0, 360, 780}, {0.f, 0.f, 0.f, 42.f}},
      {"a notch deeper than the top bar", {0.f, 60.f, 0.f, 0.f}, {400.f, 1000.f}, {400, 1000}, {0, 50, 400, 900},
       {0.f, 10.f, 0.f, 0.f}},
      {"a home bar deeper than the bottom bar", {0.f, 0.f, 0.f, 60.f}, {400.f, 1000.f}, {400, 1000},
       {0, 50, 400, 900}, {0.f, 0.f, 0.f, 10.f}},
      {"a notch inside the top bar", {0.f, 40.f, 0.f, 0.f}, {400.f, 1000.f}, {400, 1000}, {0, 50, 400, 900},
       {0.f, 0.f, 0.f, 0.f}},
      {"a side bar narrower than the inset", {30.f, 0.f, 30.f, 0.f}, {500.f, 844.f}, {1000, 1688},
       {20, 0, 960, 1688}, {40.f, 0.f, 40.f, 0.f}},
  };
  for (const Case& c : cases) EXPECT_EQ(PageFit::ViewInsets(c.page, c.points, c.pixels, c.view), c.expected) << c.what;
}

}  // namespace
