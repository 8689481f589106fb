/*
 * Samples a smooth curve through the points and walks it by distance. Build calls Point at even
 * parameter steps and stores the running sum of chord lengths; Evaluate searches that table to
 * turn a distance back into a segment and local parameter, then calls Point again. The table must
 * come from the same points, because Evaluate does not check that they match.
 */
#include "engine/tween/CatmullRom.h"

#include <algorithm>

namespace eng {

glm::vec3 CatmullRom::Point(std::span<const glm::vec3> pts, size_t i, float u) {
  const size_t n = pts.size();
  if (n == 0) return glm::vec3(0.f);
  if (n == 1) return pts[0];
  // At least two points remain here, so n - 2 cannot wrap below zero.
  i = std::min(i, n - 2);
  const glm::vec3 p1 = pts[i], p2 = pts[i + 1];
  // A missing neighbour is mirrored: ends 0 and 1 give p0 = -1.
  const glm::vec3 p0 = i > 0 ? pts[i - 1] : p1 * 2.f - p2;
  const glm::vec3 p3 = i + 2 < n ? pts[i + 2] : p2 * 2.f - p1;
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

void CatmullRom::Build(std::span<const glm::vec3> pts, std::vector<float>& table) {
  table.clear();
  if (pts.size() < 2) return;
  const size_t segments = pts.size() - 1;
  table.push_back(0.f);
  float total = 0.f;
  glm::vec3 last = pts[0];
  for (size_t s = 0; s < segments; ++s)
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      const glm::vec3 p = Point(pts, s, static_cast<float>(k) / kSamplesPerSegment);
      total += glm::length(p - last);
      last = p;
      table.push_back(total);
    }
}

glm::vec3 CatmullRom::Evaluate(std::span<const glm::vec3> pts, std::span<const float> table, float t) {
  if (pts.empty()) return glm::vec3(0.f);
  if (pts.size() == 1 || table.size() < 2) return pts[0];
  t = std::clamp(t, 0.f, 1.f);
  const float total = table.back();
  if (total <= 0.f) return pts[0];
  const float want = t * total;
  // First sample at or beyond the wanted length; interpolate inside that sample step.
  size_t hi = static_cast<size_t>(std::lower_bound(table.begin(), table.end(), want) - table.begin());
  // At t = 0 the search returns index 0; raising it to 1 keeps lo valid.
  hi = std::clamp<size_t>(hi, 1, table.size() - 1);
  const size_t lo = hi - 1;
  const float span = table[hi] - table[lo];
  const float f = span > 0.f ? (want - table[lo]) / span : 0.f;
  const float sample = static_cast<float>(lo) + f;  // in sample steps from the start
  // With three points, t = 1 gives sample 24 and 24 / 12 = 2, capped to segment 1 with u = 1.
  const size_t seg = std::min(static_cast<size_t>(sample / kSamplesPerSegment), pts.size() - 2);
  const float u = sample / kSamplesPerSegment - static_cast<float>(seg);
  return Point(pts, seg, std::clamp(u, 0.f, 1.f));
}

}  // namespace eng
