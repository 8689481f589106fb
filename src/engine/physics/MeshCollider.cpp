#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <limits>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/BulletConvert.h"

namespace eng {
namespace {

// Farthest-point selection: start from the vertex farthest from the centroid, then keep
// adding the vertex farthest from everything chosen. Spreads the kept points over the
// hull so its extent survives the reduction. Ties go to the lower index.
std::vector<glm::vec3> Spread(const std::vector<glm::vec3>& verts, size_t keep) {
  glm::vec3 centroid(0.f);
  for (const glm::vec3& v : verts) centroid += v;
  centroid /= static_cast<float>(verts.size());
  size_t first = 0;
  float best = -1.f;
  for (size_t i = 0; i < verts.size(); ++i) {
    const glm::vec3 d = verts[i] - centroid;
    if (glm::dot(d, d) > best) {
      best = glm::dot(d, d);
      first = i;
    }
  }
  std::vector<float> nearest(verts.size(), std::numeric_limits<float>::max());
  std::vector<glm::vec3> out;
  out.reserve(keep);
  size_t next = first;
  while (out.size() < keep) {
    out.push_back(verts[next]);
    float far = -1.f;
    for (size_t i = 0; i < verts.size(); ++i) {
      const glm::vec3 d = verts[i] - verts[next];
      nearest[i] = std::min(nearest[i], glm::dot(d, d));
    }
    for (size_t i = 0; i < verts.size(); ++i)
      if (nearest[i] > far) {
        far = nearest[i];
        next = i;
      }
    if (far <= 0.f) break;  // every vertex already chosen
  }
  return out;
}

}  // namespace

std::vector<glm::vec3> MeshCollider::BuildHull(std::span<const glm::vec3> points, int maxPoints) {
  std::vector<glm::vec3> finite;
  finite.reserve(points.size());
  for (const glm::vec3& p : points)
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) finite.push_back(p);
  if (finite.empty()) return {};
  btConvexHullComputer hull;
  hull.compute(&finite[0].x, sizeof(glm::vec3), static_cast<int>(finite.size()), 0.f, 0.f);
  std::vector<glm::vec3> verts;
  verts.reserve(hull.vertices.size());
  for (int i = 0; i < hull.vertices.size(); ++i) verts.push_back(bt::V(hull.vertices[i]));
  if (verts.empty()) verts = finite;  // flat or degenerate input: keep what was given
  if (maxPoints > 0 && verts.size() > static_cast<size_t>(maxPoints))
    verts = Spread(verts, static_cast<size_t>(maxPoints));
  return verts;
}

void MeshCollider::SetPoints(std::span<const glm::vec3> points, int maxPoints) {
  SetHull(std::make_shared<const std::vector<glm::vec3>>(BuildHull(points, maxPoints)));
}

void MeshCollider::SetHull(std::shared_ptr<const std::vector<glm::vec3>> hull) {
  hull_ = std::move(hull);
  ShapeChanged();
}

void MeshCollider::DescribeShape(std::vector<ShapePart>& parts, bool& compound) const {
  parts.push_back(ShapePart::Hull(hull_));
  compound = false;
}

}  // namespace eng
