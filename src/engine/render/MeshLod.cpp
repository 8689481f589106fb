#include "engine/render/MeshLod.h"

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
  if (proxy && !proxy->indices().empty())
    R().shadow[mesh.id()] = std::move(proxy);
  else
    R().shadow.erase(mesh.id());
}

std::shared_ptr<const MeshData> MeshLod::ShadowProxy(const MeshData& mesh) {
  const auto it = R().shadow.find(mesh.id());
  return it == R().shadow.end() ? nullptr : it->second;
}

size_t MeshLod::Count() { return R().shadow.size(); }
void MeshLod::Clear() { R().Reset(); }

}  // namespace eng
