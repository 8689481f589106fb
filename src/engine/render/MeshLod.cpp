#include "engine/render/MeshLod.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/StaticState.h"

namespace eng {
namespace {

struct Registry {
  std::unordered_map<uint64_t, std::shared_ptr<const MeshData>> shadow;  // by the fine mesh's id
  std::unordered_map<uint64_t, std::shared_ptr<const MeshData>> caster;  // likewise
  std::unordered_map<uint64_t, MeshLod::Sides> sides;                     // likewise
  void Reset() {
    shadow.clear();
    caster.clear();
    sides.clear();
  }
};
// Built on first call, so registration works even during another file's static initialisation.
Registry& R() {
  static Registry r;
  return r;
}
const bool registered = StaticState::Register([] { R().Reset(); });

}  // namespace

void MeshLod::SetShadowProxy(const MeshData& mesh, std::shared_ptr<const MeshData> proxy) {
  (void)registered;
  if (proxy && !proxy->indices().empty())
    R().shadow[mesh.id()] = std::move(proxy);
  else
    R().shadow.erase(mesh.id());
}

std::shared_ptr<const MeshData> MeshLod::ShadowProxy(const MeshData& mesh) {
  const auto it = R().shadow.find(mesh.id());
  return it == R().shadow.end() ? nullptr : it->second;
}

void MeshLod::SetCasterProxy(const MeshData& mesh, std::shared_ptr<const MeshData> proxy) {
  (void)registered;
  if (proxy && !proxy->indices().empty())
    R().caster[mesh.id()] = std::move(proxy);
  else
    R().caster.erase(mesh.id());
}

std::shared_ptr<const MeshData> MeshLod::CasterProxy(const MeshData& mesh) {
  if (const auto it = R().caster.find(mesh.id()); it != R().caster.end()) return it->second;
  return ShadowProxy(mesh);
}

void MeshLod::SetSides(const MeshData& mesh, Sides sides) {
  (void)registered;
  R().sides[mesh.id()] = sides;
}

std::optional<MeshLod::Sides> MeshLod::SidesOf(const MeshData& mesh) {
  if (const auto it = R().sides.find(mesh.id()); it != R().sides.end()) return it->second;
  return std::nullopt;
}

int MeshLod::SegmentsAround(float radiusPixels) {
  constexpr float kOutlinePixels = 0.75f, kPi = 3.14159265f;
  constexpr int kLeast = 6, kMost = 64;
  // The negated test also catches NaN, and tiny radii that would push acos's argument below -1.
  if (!(radiusPixels > kOutlinePixels)) return kLeast;
  // A chord of n segments falls r (1 - cos(pi / n)) inside the circle.
  const float n = kPi / std::acos(1.f - kOutlinePixels / radiusPixels);
  // Rounding up keeps the gap within tolerance: radius 20 gives n about 11.4, hence 12. Past
  // roughly 623 pixels the cap of 64 wins and the gap grows.
  return std::clamp(static_cast<int>(std::ceil(n)), kLeast, kMost);
}

size_t MeshLod::Count() { return R().shadow.size(); }
void MeshLod::Clear() { R().Reset(); }

}  // namespace eng
