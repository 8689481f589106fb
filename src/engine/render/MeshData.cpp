#include "engine/render/MeshData.h"

#include <atomic>
#include <cmath>
#include <unordered_map>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextId{1};

// Positions closer than this are one corner when averaging outline normals.
constexpr float kWeldGrid = 1e-4f;

struct GridKey {
  int64_t x, y, z;
  bool operator==(const GridKey&) const = default;
};
struct GridHash {
  size_t operator()(const GridKey& k) const {
    return static_cast<size_t>(k.x * 73856093) ^ static_cast<size_t>(k.y * 19349663) ^
           static_cast<size_t>(k.z * 83492791);
  }
};
GridKey KeyOf(const glm::vec3& p) {
  return {static_cast<int64_t>(std::llround(p.x / kWeldGrid)), static_cast<int64_t>(std::llround(p.y / kWeldGrid)),
          static_cast<int64_t>(std::llround(p.z / kWeldGrid))};
}
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-12f ? v / len : fallback;
}
}  // namespace

MeshData::MeshData() : id_(g_nextId++) {}
MeshData::MeshData(const MeshData& other)
    : vertices_(other.vertices_),
      indices_(other.indices_),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      id_(g_nextId++) {}
MeshData& MeshData::operator=(const MeshData& other) {
  if (this != &other) {
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    boundsMin_ = other.boundsMin_;
    boundsMax_ = other.boundsMax_;
    id_ = g_nextId++;
  }
  return *this;
}

uint32_t MeshData::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
  vertices_.push_back({position, normal, normal});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.insert(indices_.end(), {a, b, c});
}

void MeshData::AddFlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 n = SafeNormalize(glm::cross(b - a, c - a), glm::vec3(0, 1, 0));
  const uint32_t i = AddVertex(a, n);
  AddVertex(b, n);
  AddVertex(c, n);
  AddTriangle(i, i + 1, i + 2);
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
  const auto base = vertices_.size();
  Append(other, transform, glm::vec4(1.f));
  for (size_t i = 0; i < other.vertices_.size(); ++i) vertices_[base + i].color = other.vertices_[i].color;
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform, const glm::vec4& color) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (const MeshVertex& v : other.vertices_) {
    const uint32_t i = AddVertex(glm::vec3(transform * glm::vec4(v.position, 1.f)), normalMatrix * v.normal);
    vertices_[i].color = color;
  }
  for (uint32_t i : other.indices_) indices_.push_back(base + i);
}

void MeshData::Finish(std::vector<size_t>* cuts) {
  for (MeshVertex& v : vertices_) v.normal = SafeNormalize(v.normal, glm::vec3(0, 1, 0));
  boundsMin_ = boundsMax_ = vertices_.empty() ? glm::vec3(0.f) : vertices_.front().position;
  for (const MeshVertex& v : vertices_) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
  // Triangles without area (a grid row at a pole, the band between a hard edge's doubled
  // rings: a quarter of a catalogue toy's triangles) cover no pixel but still cost every draw
  // its vertex and set-up work, so they go; "without" is against the mesh's size, as a pole's
  // ring is rounded, not exactly zero. The rest are wound so that the face's geometric normal
  // agrees with its vertices' normals.
  const glm::vec3 span = boundsMax_ - boundsMin_;
  const float tiny = 1e-7f * glm::dot(span, span);
  size_t kept = 0, cut = 0;
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    for (; cuts && cut < cuts->size() && (*cuts)[cut] <= t; ++cut) (*cuts)[cut] = kept;
    const MeshVertex& a = vertices_[indices_[t]];
    const MeshVertex& b = vertices_[indices_[t + 1]];
    const MeshVertex& c = vertices_[indices_[t + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, face) <= tiny * tiny) continue;
    const bool flip = glm::dot(face, a.normal + b.normal + c.normal) < 0.f;
    const uint32_t ia = indices_[t], ib = indices_[t + 1], ic = indices_[t + 2];
    indices_[kept] = ia;
    indices_[kept + 1] = flip ? ic : ib;
    indices_[kept + 2] = flip ? ib : ic;
    kept += 3;
  }
  for (; cuts && cut < cuts->size(); ++cut) (*cuts)[cut] = kept;
  indices_.resize(kept);
  // Outline normals: average over welded corners.
  std::unordered_map<GridKey, glm::vec3, GridHash> sums;
  sums.reserve(vertices_.size());
  for (const MeshVertex& v : vertices_) sums[KeyOf(v.position)] += v.normal;
  for (MeshVertex& v : vertices_) v.outlineNormal = SafeNormalize(sums[KeyOf(v.position)], v.normal);
}

std::vector<glm::vec3> MeshData::positions() const {
  std::vector<glm::vec3> out;
  out.reserve(vertices_.size());
  for (const MeshVertex& v : vertices_) out.push_back(v.position);
  return out;
}

}  // namespace eng
