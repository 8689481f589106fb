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
//   eng::MeshLod::SetCasterProxy(*fine, casting);     // optional: the shadow pass's own
//
// The registry holds the stand-ins (not the meshes they stand for) until Clear() or a
// StaticState reset; Primitives::ClearCache clears it too.
#include <memory>
#include <optional>

#include "engine/render/MeshData.h"

namespace eng {

class MeshLod {
 public:
  // The lit pass draws a mesh's stand-in while the diagonal of its box spans fewer pixels
  // than this on screen (a toy about 60 pixels wide spans about 95).
  static constexpr float kCoarseBelowPixels = 120.f;
  // Segments around a round part of a stand-in whose radius spans `radiusPixels` at most:
  // as few as keep the outline within 0.75 pixels of the true curve, and at least 6.
  static int SegmentsAround(float radiusPixels);

  static void SetShadowProxy(const MeshData& mesh, std::shared_ptr<const MeshData> proxy);
  static std::shared_ptr<const MeshData> ShadowProxy(const MeshData& mesh);
  // The shadow pass's own stand-in, where a mesh has one that leaves out what cannot change
  // its silhouette (a toy's face mirrored underneath casts where the face above does);
  // CasterProxy falls back to ShadowProxy, then null.
  static void SetCasterProxy(const MeshData& mesh, std::shared_ptr<const MeshData> proxy);
  static std::shared_ptr<const MeshData> CasterProxy(const MeshData& mesh);
  // A coarse stand-in laid out in three runs of triangles: parts that only show from the
  // mesh's +y side, parts that show from either side, parts that only show from its -y side
  // (a toy's face on top and the same face mirrored underneath, each hidden behind the other
  // and the body when the toy is seen along y). Where the view from the mesh's centre is
  // within acos(kSideCos) of its +y axis, the lit pass draws only indices [0, belowFrom); of
  // its -y axis, only [aboveTo, end). Offsets count indices.
  struct Sides {
    int aboveTo = 0, belowFrom = 0;
  };
  static constexpr float kSideCos = 0.9f;  // about 26 degrees
  static void SetSides(const MeshData& mesh, Sides sides);
  static std::optional<Sides> SidesOf(const MeshData& mesh);

  static size_t Count();
  static void Clear();
};

}  // namespace eng
