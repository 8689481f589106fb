#pragma once
// Primitives: meshes built in code from a few shapes, shared by everything that uses them.
// Each call returns the one mesh built for that shape and those parameters (built on first
// use, then cached for the process; StaticState::ResetAll empties the cache). Shapes are
// centred on the origin with y up; sizes are full extents in world units.
//
//   auto box  = eng::Primitives::Box({1, 0.5f, 1});
//   auto ball = eng::Primitives::Sphere(0.5f);
//   auto vase = eng::Primitives::Lathe({{0, -0.5f}, {0.3f, -0.5f}, {0.2f, 0.5f}, {0, 0.5f}});
//
// Closed shapes are watertight with outward normals. Lathe revolves a (radius, y) profile
// around the y axis (points at radius 0 close the ends; open ends get flat caps). Extrude
// takes a simple polygon in the xy plane (either winding, concave allowed) and extrudes it
// along z by depth, centred. Segment counts are clamped to sane ranges; the defaults suit
// toys a few dozen pixels across (software GL transforms vertices on one thread, so the
// triangle budget of a 300-object heap matters).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace eng {

using MeshPtr = std::shared_ptr<const MeshData>;

class Primitives {
 public:
  static MeshPtr Box(const glm::vec3& size);
  // Edges rounded with the given radius (clamped to half the smallest side).
  static MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments = 2);
  static MeshPtr Sphere(float radius, int segments = 14, int rings = 9);
  // Along y; height is the full height including both caps (at least 2 * radius).
  static MeshPtr Capsule(float radius, float height, int segments = 12, int capRings = 3);
  static MeshPtr Cylinder(float radius, float height, int segments = 14);
  // Base at -height/2, tip at +height/2.
  static MeshPtr Cone(float radius, float height, int segments = 14);
  // Ring around the y axis: major radius to the tube's centre, minor radius of the tube.
  static MeshPtr Torus(float majorRadius, float minorRadius, int segments = 16, int sides = 8);
  // A ramp: full bottom face and back (z-) face, slope from the top back edge to the
  // bottom front edge.
  static MeshPtr Wedge(const glm::vec3& size);
  static MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments = 14);
  static MeshPtr Extrude(const std::vector<glm::vec2>& outline, float depth);

  // Number of distinct meshes in the cache.
  static size_t CacheSize();
  static void ClearCache();
};

}  // namespace eng
