/*
 * Keeps one process-wide set of physics settings and forwards each query to the active scene's
 * world. The setters drop or clamp bad input before storing it, and a change to the layer matrix
 * raises a revision number that worlds can compare with the one they last saw. Queries first look
 * up the world and check their arguments, so with no world, or a distance or radius that is not
 * positive, they report nothing.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Workers.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

constexpr int kMaxDefaultHelpers = 3;

int DefaultHelpers() {
  if (!Workers::ThreadsAvailable()) return 0;
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns the resulting -1
  // into 0. Two cores give 1 helper, eight give 3.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kMaxDefaultHelpers);
}

struct Settings {
  glm::vec3 gravity = Physics::kDefaultGravity;
  // Kept symmetric: bit b of row a equals bit a of row b.
  std::array<uint32_t, 32> collides{};  // row per layer: the layers it collides with
  uint64_t revision = 0;
  int helpers = 0;
  Settings() { Reset(); }
  void Reset() {
    gravity = Physics::kDefaultGravity;
    helpers = DefaultHelpers();
    collides.fill(LayerMask::kAll);
    ++revision;  // never goes back, so a world built before a reset still re-filters
  }
};
// Built on first use, so static initialisers in other files can call in before this file's own
// have run.
Settings& S() {
  static Settings s;
  return s;
}
// The variable exists only so that its initialiser registers the reset at start-up.
[[maybe_unused]] const bool kRegistered = StaticState::Register([] { S().Reset(); });

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Infinity becomes 10000, while 20 stays 20.
float Capped(float maxDistance) {
  return maxDistance > Physics::kMaxQueryDistance || maxDistance != maxDistance ? Physics::kMaxQueryDistance
                                                                                  : maxDistance;
}

}  // namespace

glm::vec3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(const glm::vec3& g) {
  if (!Finite(g)) return;
  S().gravity = g;
}

int Physics::narrowPhaseHelpers() { return S().helpers; }
void Physics::SetNarrowPhaseHelpers(int helpers) { S().helpers = std::clamp(helpers, 0, 64); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& rows = S().collides;
  const uint32_t before = rows[a];
  if (ignore) {
    // Ignoring 9 and 10 clears bit 10 of row 9 and bit 9 of row 10.
    rows[a] &= ~LayerMask::Of(b);
    rows[b] &= ~LayerMask::Of(a);
  } else {
    rows[a] |= LayerMask::Of(b);
    rows[b] |= LayerMask::Of(a);
  }
  // Both rows change together, so testing one is enough; repeating a call leaves the revision
  // alone and spares worlds a re-filter.
  if (rows[a] != before) ++S().revision;
}

// A layer outside 0..31 collides with nothing, so it is reported as ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

bool Physics::LayersCollide(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (S().collides[a] & LayerMask::Of(b)) != 0;
}

uint64_t Physics::layerMatrixRevision() { return S().revision; }

PhysicsWorld* Physics::World() {
  Scene* scene = Scene::Active();
  return scene ? scene->FindService<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool queryTriggers) {
  PhysicsWorld* w = World();
  return w && maxDistance > 0 && w->Raycast(ray, hit, Capped(maxDistance), layerMask, queryTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, bool queryTriggers) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            bool queryTriggers) {
  std::vector<RaycastHit> out;
  if (PhysicsWorld* w = World(); w && maxDistance > 0)
    w->RaycastAll(ray, out, Capped(maxDistance), layerMask, queryTriggers);
  return out;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                         bool queryTriggers) {
  PhysicsWorld* w = World();
  return w && radius > 0 && maxDistance > 0 &&
         w->SphereCast(ray, radius, hit, Capped(maxDistance), layerMask, queryTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                              bool queryTriggers) {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, out, layerMask, queryTriggers);
  return out;
}

size_t Physics::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask, bool queryTriggers) {
  // Cleared before the checks, so a rejected query leaves an empty buffer and returns 0 instead of
  // the previous call's colliders.
  out.clear();
  if (PhysicsWorld* w = World(); w && radius > 0 && Finite(centre))
    w->OverlapSphere(centre, radius, out, layerMask, queryTriggers);
  return out.size();
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace eng
