#pragma once
// CatmullRom: a uniform Catmull-Rom spline through points, walked at constant speed. Build
// fills an arc-length table once; Evaluate maps normalised progress t in [0, 1] to a point, so
// equal steps of t cover equal distances along the curve. The curve passes through every
// point; the end tangents mirror the neighbouring segment.
//
//   std::vector<float> table;
//   eng::CatmullRom::Build(points, table);
//   glm::vec3 p = eng::CatmullRom::Evaluate(points, table, 0.5f);
//
// It owns no memory: the caller keeps both vectors (the tween manager pools them).
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class CatmullRom {
 public:
  static constexpr int kSamplesPerSegment = 12;

  // table: cumulative length at each sample, kSamplesPerSegment per segment, plus the start.
  static void Build(std::span<const glm::vec3> points, std::vector<float>& table);
  static glm::vec3 Evaluate(std::span<const glm::vec3> points, std::span<const float> table, float t);
  static float Length(std::span<const float> table) { return table.empty() ? 0.f : table.back(); }

  // The point of segment i (from points[i] to points[i + 1]) at local parameter u in [0, 1].
  static glm::vec3 Point(std::span<const glm::vec3> points, size_t i, float u);
};

}  // namespace eng
