/*
 * Works out a view rectangle in two steps without keeping state: Aspect picks the shape, Fit
 * places it, and ToView and Contains read pointer positions against the result.
 */
#include "engine/window/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace eng {

float ViewFit::Aspect(glm::ivec2 size, float minAspect, float maxAspect) {
  float a = static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
  if (minAspect > 0.f) a = std::max(a, minAspect);
  // Applied last, so the maximum wins if the bounds cross.
  if (maxAspect > 0.f) a = std::min(a, maxAspect);
  return a;
}

ViewFit::Rect ViewFit::Fit(glm::ivec2 window, float aspect) {
  const int w = std::max(window.x, 1), h = std::max(window.y, 1);
  Rect r{0, 0, w, h};
  if (aspect <= 0.f) return r;
  const float windowAspect = static_cast<float>(w) / static_cast<float>(h);
  if (windowAspect > aspect) {  // too wide: bars at the sides
    r.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * aspect)), 1, w);
  } else {  // too tall: bars at the top and bottom
    // At aspect 0.75 a 1000x2000 window gets height 1333.
    r.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) / aspect)), 1, h);
  }
  // Within a pixel of the window's own shape: no one-pixel bars.
  if (w - r.width <= 1) r.width = w;
  if (h - r.height <= 1) r.height = h;
  // Integer halving leaves an odd pixel to the right or bottom bar: 667 spare rows split into 333
  // above and 334 below.
  r.x = (w - r.width) / 2;
  r.y = (h - r.height) / 2;
  return r;
}

glm::vec2 ViewFit::ToView(glm::vec2 windowPixel, const Rect& view) {
  return windowPixel - glm::vec2(static_cast<float>(view.x), static_cast<float>(view.y));
}

// The right and bottom edges are outside.
bool ViewFit::Contains(const Rect& view, glm::vec2 p) {
  return p.x >= static_cast<float>(view.x) && p.y >= static_cast<float>(view.y) &&
         p.x < static_cast<float>(view.x + view.width) && p.y < static_cast<float>(view.y + view.height);
}

}  // namespace eng
