#pragma once
// MeshData: a triangle mesh on the CPU (positions, normals, indices), usable headless.
// The renderer uploads it once per GL context (keyed by id()); physics builds convex hulls
// from positions(). Meshes are immutable once built and shared through
// std::shared_ptr<const MeshData>; build them with Primitives (which caches by shape and
// parameters) or by hand:
//
//   eng::MeshData m;
//   m.AddTriangle(a, b, c);          // or push vertices/indices, then
//   m.Finish();                      // winding, outline normals, bounds
//
// Conventions: a triangle's front face is the side its normal points to; Finish() orders
// every triangle so that cross(b - a, c - a) points along its vertices' normals (outward for
// closed shapes). Each vertex also carries an "outline normal": the average of the normals
// of every vertex at the same position, so an inverted hull pushed along it has no cracks at
// hard edges. A vertex's colour multiplies its renderer's colour (rgb) and specular (a): white
// for the primitives, a part's own colour where several parts are merged into one mesh, so a
// many-coloured object is one draw.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct MeshVertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec3 outlineNormal{0.f, 1.f, 0.f};
  glm::vec4 color{1.f};  // rgb: albedo factor; a: specular factor
};

class MeshData {
 public:
  MeshData();
  // Copies get their own id (the GPU cache keys on it).
  MeshData(const MeshData& other);
  MeshData& operator=(const MeshData& other);

  // Appends a vertex and returns its index.
  uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // A flat-shaded triangle with its own three vertices (normal from the corner order).
  void AddFlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
  // Appends another mesh moved by a matrix (normals follow its inverse transpose).
  void Append(const MeshData& other, const glm::mat4& transform);
  // As Append, every appended vertex painted `color` (rgb albedo, a specular factor).
  void Append(const MeshData& other, const glm::mat4& transform, const glm::vec4& color);
  // Fixes winding, normalises normals, computes outline normals and bounds. Call once after
  // building and before sharing.
  // cuts: offsets into the index list (ascending, whole triangles), moved to where the same
  // place falls once triangles without area are gone (a stand-in drawn in ranges).
  void Finish(std::vector<size_t>* cuts = nullptr);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  // Vertex positions only (for convex hulls and bounds); built on each call.
  std::vector<glm::vec3> positions() const;
  const glm::vec3& boundsMin() const { return boundsMin_; }
  const glm::vec3& boundsMax() const { return boundsMax_; }
  // Unique per mesh built in this process; never reused.
  uint64_t id() const { return id_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  glm::vec3 boundsMin_{0.f}, boundsMax_{0.f};
  uint64_t id_;
};

}  // namespace eng
