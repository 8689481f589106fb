#include "engine/render/GlMeshCache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/GlApi.h"

namespace eng {
namespace {

void FreeShadow(GlMesh& m) {
  if (m.shadowVao != m.hullVao) {
    glDeleteVertexArrays(1, &m.shadowVao);
    glDeleteBuffers(1, &m.shadowVbo);
    glDeleteBuffers(1, &m.shadowIbo);
  }
  m.shadowVao = m.shadowVbo = m.shadowIbo = 0;
  m.shadowIndexCount = 0;
}

void Free(GlMesh& m) {
  if (m.coarseVao != m.vao) {
    glDeleteVertexArrays(1, &m.coarseVao);
    glDeleteBuffers(1, &m.coarseVbo);
    glDeleteBuffers(1, &m.coarseIbo);
  }
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  FreeShadow(m);
  glDeleteVertexArrays(1, &m.hullVao);
  glDeleteBuffers(1, &m.hullVbo);
  glDeleteBuffers(1, &m.hullIbo);
  m = GlMesh{};
}

struct HullVertex {
  glm::vec3 position, outlineNormal;
};

// One vertex per distinct position (bit-exact: the shapes repeat corners exactly); the
// outline normal is already the same for every copy of a position. Triangles that collapse
// are dropped. With a cell size, positions are first snapped to a grid of that size (each
// cell's vertices become one, at their mean): the shadow pass's simplification, see Get.
void Weld(const MeshData& mesh, std::vector<HullVertex>& vertices, std::vector<uint32_t>& indices, float cell = 0.f) {
  struct Key {
    uint32_t bits[3];
    bool operator==(const Key& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
  };
  struct Hash {
    size_t operator()(const Key& k) const { return (k.bits[0] * 73856093u) ^ (k.bits[1] * 19349663u) ^ (k.bits[2] * 83492791u); }
  };
  std::unordered_map<Key, uint32_t, Hash> index;
  std::vector<uint32_t> remap(mesh.vertices().size());
  std::vector<int> members;
  for (size_t i = 0; i < mesh.vertices().size(); ++i) {
    const MeshVertex& v = mesh.vertices()[i];
    Key k;
    if (cell > 0.f) {
      const glm::ivec3 c(glm::floor(v.position / cell));
      std::memcpy(k.bits, &c, sizeof k.bits);
    } else {
      std::memcpy(k.bits, &v.position, sizeof k.bits);
    }
    auto [it, added] = index.emplace(k, static_cast<uint32_t>(vertices.size()));
    if (added) {
      vertices.push_back(cell > 0.f ? HullVertex{glm::vec3(0.f), glm::vec3(0.f)} : HullVertex{v.position, v.outlineNormal});
      members.push_back(0);
    }
    remap[i] = it->second;
    if (cell > 0.f) {
      vertices[it->second].position += v.position;
      vertices[it->second].outlineNormal += v.outlineNormal;
      ++members[it->second];
    }
  }
  if (cell > 0.f)
    for (size_t i = 0; i < vertices.size(); ++i) {
      vertices[i].position /= static_cast<float>(members[i]);
      const float len = glm::length(vertices[i].outlineNormal);
      vertices[i].outlineNormal = len > 1e-6f ? vertices[i].outlineNormal / len : glm::vec3(0.f, 1.f, 0.f);
    }
  const auto& src = mesh.indices();
  for (size_t t = 0; t + 2 < src.size(); t += 3) {
    const uint32_t a = remap[src[t]], b = remap[src[t + 1]], c = remap[src[t + 2]];
    if (a == b || b == c || a == c) continue;
    indices.insert(indices.end(), {a, b, c});
  }
}

void Upload(unsigned& vao, unsigned& vbo, unsigned& ibo, const void* vertices, size_t vertexBytes,
            const std::vector<uint32_t>& indices) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
}
// Uploads a welded mesh as a position + outline-normal vertex array; returns the index count.
int UploadWelded(const std::vector<HullVertex>& hull, const std::vector<uint32_t>& indices, unsigned& vao,
                 unsigned& vbo, unsigned& ibo) {
  Upload(vao, vbo, ibo, hull.data(), hull.size() * sizeof(HullVertex), indices);
  const auto stride = static_cast<GLsizei>(sizeof(HullVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(HullVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(HullVertex, outlineNormal)));
  glBindVertexArray(0);
  return static_cast<int>(indices.size());
}
int UploadHull(const MeshData& mesh, unsigned& vao, unsigned& vbo, unsigned& ibo) {
  std::vector<HullVertex> hull;
  std::vector<uint32_t> indices;
  Weld(mesh, hull, indices);
  return UploadWelded(hull, indices, vao, vbo, ibo);
}
// Uploads a mesh with its shading attributes; returns the index count.
int UploadFull(const MeshData& mesh, unsigned& vao, unsigned& vbo, unsigned& ibo) {
  Upload(vao, vbo, ibo, mesh.vertices().data(), mesh.vertices().size() * sizeof(MeshVertex), mesh.indices());
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, outlineNormal)));
  glEnableVertexAttribArray(kColorAttribute);
  glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glBindVertexArray(0);
  return static_cast<int>(mesh.indices().size());
}
}  // namespace

float GlMeshCache::ShadowCellsFor(int mapSize) {
  return std::max(kLeastShadowCells, 14.f * static_cast<float>(mapSize) / 1024.f);
}

// Shadows: the stand-in (or the mesh) snapped to cells of a share of its largest extent.
// The map's texels are coarser than a toy's facets and the receivers blur the edge, so the
// silhouette keeps its shape while the pass draws a fraction of the triangles.
void GlMeshCache::BuildShadow(GlMesh& m, const MeshData& caster) const {
  const glm::vec3 size = caster.boundsMax() - caster.boundsMin();
  const float cell = std::max({size.x, size.y, size.z}) / shadowCells_;
  std::vector<HullVertex> shadow;
  std::vector<uint32_t> shadowIndices;
  Weld(caster, shadow, shadowIndices, cell);
  if (!shadowIndices.empty() && shadowIndices.size() * 10 <= static_cast<size_t>(m.hullIndexCount) * 9) {
    m.shadowIndexCount = UploadWelded(shadow, shadowIndices, m.shadowVao, m.shadowVbo, m.shadowIbo);
  } else {
    // Nothing to gain (a box, a flat slab): draw the hull itself.
    m.shadowVao = m.hullVao;
    m.shadowVbo = m.hullVbo;
    m.shadowIbo = m.hullIbo;
    m.shadowIndexCount = m.hullIndexCount;
  }
  // The shadow array may be new: every array binds the instance attributes again (once).
  m.instanceAttributes = 0;
}

void GlMeshCache::SetShadowMapSize(int mapSize) {
  const float cells = ShadowCellsFor(mapSize);
  if (cells == shadowCells_) return;
  shadowCells_ = cells;
  for (auto& [id, m] : meshes_) {
    const auto mesh = m.source.lock();
    if (!mesh) continue;  // freed by the next Sweep
    FreeShadow(m);
    const auto caster = MeshLod::CasterProxy(*mesh);
    BuildShadow(m, caster ? *caster : *mesh);
  }
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<const MeshData>& mesh) {
  if (!mesh || mesh->indices().empty()) return nullptr;
  if (auto it = meshes_.find(mesh->id()); it != meshes_.end()) return &it->second;
  GlMesh m;
  m.source = mesh;
  m.indexCount = static_cast<int>(mesh->indices().size());
  m.boundsMin = mesh->boundsMin();
  m.boundsMax = mesh->boundsMax();
  UploadFull(*mesh, m.vao, m.vbo, m.ibo);
  m.hullIndexCount = UploadHull(*mesh, m.hullVao, m.hullVbo, m.hullIbo);
  const auto proxy = MeshLod::ShadowProxy(*mesh);
  if (proxy) {
    m.coarseIndexCount = UploadFull(*proxy, m.coarseVao, m.coarseVbo, m.coarseIbo);
  } else {
    m.coarseVao = m.vao;
    m.coarseVbo = m.vbo;
    m.coarseIbo = m.ibo;
    m.coarseIndexCount = m.indexCount;
  }
  m.coarseBelowFrom = m.coarseIndexCount;
  if (const auto sides = MeshLod::SidesOf(*mesh); sides && proxy && sides->aboveTo >= 0 &&
                                                    sides->aboveTo <= sides->belowFrom &&
                                                    sides->belowFrom <= m.coarseIndexCount) {
    m.coarseAboveTo = sides->aboveTo;
    m.coarseBelowFrom = sides->belowFrom;
  }
  const auto caster = MeshLod::CasterProxy(*mesh);
  BuildShadow(m, caster ? *caster : *mesh);
  return &meshes_.emplace(mesh->id(), m).first->second;
}

void GlMeshCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Destroy() {
  for (auto& [id, m] : meshes_) Free(m);
  meshes_.clear();
}

}  // namespace eng
