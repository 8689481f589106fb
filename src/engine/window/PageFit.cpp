/*
 * Converts page points to drawing-buffer pixels without keeping state: PixelRatio's result feeds
 * CanvasPixels, and ToPixels and ViewInsets then scale each axis by the actual buffer size over
 * the points, so the rounding to whole pixels is accounted for.
 */
#include "engine/window/PageFit.h"

#include <algorithm>
#include <cmath>

namespace eng {

float PageFit::PixelRatio(float devicePixelRatio) {
  // Negating the comparison sends NaN to 1 along with zero and negatives; infinity passes it,
  // hence the second test.
  if (!(devicePixelRatio > 0.f) || !std::isfinite(devicePixelRatio)) return 1.f;
  return std::min(devicePixelRatio, kMaxPixelRatio);
}

glm::ivec2 PageFit::CanvasPixels(glm::vec2 points, float ratio) {
  auto side = [ratio](float p) {
    const float v = p * ratio;
    return std::isfinite(v) ? std::max(1, static_cast<int>(std::lround(v))) : 1;
  };
  return {side(points.x), side(points.y)};
}

glm::ivec2 PageFit::UprightShape(glm::vec2 points) {
  const int a = std::max(1, static_cast<int>(std::lround(points.x)));
  const int b = std::max(1, static_cast<int>(std::lround(points.y)));
  return {std::min(a, b), std::max(a, b)};
}

glm::vec2 PageFit::ToPixels(glm::vec2 point, glm::vec2 points, glm::ivec2 pixels) {
  return point * glm::vec2(pixels) / glm::max(points, glm::vec2(1e-3f));
}

PageFit::Insets PageFit::ViewInsets(const Insets& page, glm::vec2 points, glm::ivec2 pixels, const ViewFit::Rect& view) {
  const glm::vec2 scale = glm::vec2(pixels) / glm::max(points, glm::vec2(1e-3f));
  const float barLeft = static_cast<float>(view.x), barTop = static_cast<float>(view.y);
  const float barRight = static_cast<float>(pixels.x - view.x - view.width);
  const float barBottom = static_cast<float>(pixels.y - view.y - view.height);
  // An inset hidden behind its bar counts as 0: 94 pixels against a 30-pixel bar leaves 64,
  // against a 100-pixel bar nothing.
  auto past = [](float inset, float bar) { return std::max(0.f, inset - bar); };
  return {past(page.left * scale.x, barLeft), past(page.top * scale.y, barTop), past(page.right * scale.x, barRight),
          past(page.bottom * scale.y, barBottom)};
}

}  // namespace eng
