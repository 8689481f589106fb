#pragma once
// PageFit: the browser page's screen as arithmetic. The page measures in CSS points (the
// canvas's size on the page, its safe-area insets, where a finger is); the game draws and
// hit-tests in the canvas's drawing-buffer pixels. Points become pixels here, once, at one
// ratio per frame: the device's pixel ratio, held at most kMaxPixelRatio.
//
//   const float ratio = eng::PageFit::PixelRatio(3.f);                      // 2
//   const glm::ivec2 px = eng::PageFit::CanvasPixels({390.f, 844.f}, ratio); // 780 x 1688
//   glm::vec2 p = eng::PageFit::ToPixels({200.f, 500.f}, {390.f, 844.f}, px); // (400, 1000)
//
// Pure arithmetic, built on every platform (the web's window uses it each frame; the desktop's
// uses ToPixels for its own points and pixels).
#include <glm/glm.hpp>

#include "engine/window/ViewFit.h"

namespace eng {

class PageFit {
 public:
  // Two pixels per point is as sharp as a phone's screen shows at arm's length with this UI
  // (a 390-point-wide phone gets 780 pixels, near the 1080 of the UI's reference canvas); at
  // three the scene, shadow and edge passes would fill 2.25 times the pixels for little to see.
  static constexpr float kMaxPixelRatio = 2.f;

  struct Insets {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    bool operator==(const Insets&) const = default;
  };

  // Drawing-buffer pixels per point for a device pixel ratio (not a positive number: 1). A
  // ratio below 1 (a page zoomed out) is kept: the buffer then matches the screen's pixels.
  static float PixelRatio(float devicePixelRatio);
  // The drawing buffer of a canvas `points` in size at `ratio`: whole pixels, at least 1.
  static glm::ivec2 CanvasPixels(glm::vec2 points, float ratio);
  // The page's shape held upright (shorter side, longer side): the game's shape comes from it,
  // so a page opened in landscape still starts the portrait game the phone shows upright.
  static glm::ivec2 UprightShape(glm::vec2 points);
  // A point on a canvas `points` in size as a pixel of its `pixels` drawing buffer.
  static glm::vec2 ToPixels(glm::vec2 point, glm::vec2 points, glm::ivec2 pixels);
  // The page's safe-area insets (points, from the canvas's edges) as insets of the view
  // (pixels, from the view's edges): only what reaches past the bars into the view.
  static Insets ViewInsets(const Insets& pageInsets, glm::vec2 points, glm::ivec2 pixels, const ViewFit::Rect& view);
};

}  // namespace eng
