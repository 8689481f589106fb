#pragma once
// MeshLod: coarse stand-ins for meshes, drawn where their detail cannot be seen: the shadow
// map, whose texels are larger than a toy's facets and whose edges are blurred anyway, and
// the lit pass where the mesh is small on screen. Primitives registers a stand-in with fewer
// segments for each curved shape it builds; the GPU mesh cache looks it up once, when it
// uploads the mesh. A mesh without one casts its shadow with its own triangles, snapped to a
// coarse grid (GlMeshCache).
//
//   eng::MeshLod::SetShadowProxy(*fine, coarse);       // at build time
//   eng::MeshPtr p = eng::MeshLod::ShadowProxy(*fine); // null when there is none
//
// The registry holds the stand-ins (not the meshes they stand for) until Clear() or a
// StaticState reset; Primitives::ClearCache clears it too.
#include <memory>

#include "engine/render/MeshData.h"

namespace eng {

class MeshLod {
 public:
  static void SetShadowProxy(const MeshData& mesh, std::shared_ptr<const MeshData> proxy);
  static std::shared_ptr<const MeshData> ShadowProxy(const MeshData& mesh);
  static size_t Count();
  static void Clear();
};

}  // namespace eng
