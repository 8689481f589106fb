#pragma once
// Rect: an axis-aligned rectangle by its min and max corners. In the UI canvas, units are
// canvas units (the 1080 x 1920 reference, scaled to the window) with y up.
#include <glm/glm.hpp>

namespace eng {

struct Rect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  static Rect FromPosSize(glm::vec2 pos, glm::vec2 size) { return {pos, pos + size}; }
  glm::vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  // Min-inclusive, max-exclusive, so two touching rects never both contain a point.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  // The point at normalised coordinates (0,0 = min, 1,1 = max).
  glm::vec2 PointAt(glm::vec2 normalized) const { return min + size() * normalized; }
  bool operator==(const Rect&) const = default;
};

}  // namespace eng
