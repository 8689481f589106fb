#include "engine/render/MeshLod.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/StaticState.h"

namespace eng {
namespace {

struct Registry {
  std::unordered_map<uint64_t, std::shared_ptr<const MeshData>> shadow;  // by the fine mesh's id
  void Reset() { shadow.clear(); }
};
Registry& R() {
  static Registry r;
  return r;
}
const bool registered = StaticState::Register([] { R().Reset(); });

}  // namespace

void MeshLod::SetShadowProxy(const MeshData& mesh, std::shared_ptr<const MeshData> proxy) {
  (void)registered;
  // A null or empty proxy removes the entry, so ShadowProxy then returns null for that mesh.
  if (proxy && !proxy->indices().empty())
    R().shadow[mesh.id()] = std::move(proxy);
  else
    R().shadow.erase(mesh.id());
}

std::shared_ptr<const MeshData> MeshLod::ShadowProxy(const MeshData& mesh) {
  const auto it = R().shadow.find(mesh.id());
  return it == R().shadow.end() ? nullptr : it->second;
}

int MeshLod::SegmentsAround(float radiusPixels) {
  constexpr float kOutlinePixels = 0.75f, kPi = 3.14159265f;
  constexpr int kLeast = 6, kMost = 64;
  // Keeps the acos argument between 0 and 1; the negated test also catches NaN. For radius 100,
  // acos(0.9925) is about 0.1225, giving 25.6, so 26 segments.
  if (!(radiusPixels > kOutlinePixels)) return kLeast;
  // A chord of n segments falls r (1 - cos(pi / n)) inside the circle.
  const float n = kPi / std::acos(1.f - kOutlinePixels / radiusPixels);
  return std::clamp(static_cast<int>(std::ceil(n)), kLeast, kMost);
}

size_t MeshLod::Count() { return R().shadow.size(); }
void MeshLod::Clear() { R().Reset(); }

}  // namespace eng
