#pragma once
// GPoolManager: hands out copies of templates and takes them back, so a level of a few
// hundred objects never creates or destroys scene objects once the pools are warm. Every
// board object, tray object, collected card and screen effect goes through it.
//
//   GameObject* copy = GPoolManager::I()->Spawn(prefab);   // active, at the scene root
//   GPoolManager::I()->Despawn(copy);                       // inactive, under the manager
//
// Free copies are a stack: the copy returned last is handed out first. Pools grow on
// demand and never shrink.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"

namespace tt {

class GPoolManager : public eng::MonoSingleton<GPoolManager> {
 public:
  static constexpr const char* kSpawnNull = "Error Unable Spawn null Object";
  static constexpr const char* kDespawnNull = "Error Unable Despawn null Object";
  static constexpr const char* kUnknownDespawn = "Unknown Despawn Object";

  struct ObjectPool {
    const eng::Prefab* prefab = nullptr;
    std::vector<eng::GameObject*> _objectPool;  // free copies, last returned on top
    std::vector<eng::GameObject*> _spawned;     // copies in use
  };

  // A copy of the template, or null (with an error logged) when there is no template.
  eng::GameObject* Spawn(const eng::Prefab* prefab);
  void Despawn(eng::GameObject* copy);
  // Returns every copy of the template that is in use.
  void DespawnAll(const eng::Prefab* prefab);
  // The template a copy in use was made from, or null.
  const eng::Prefab* GetPrefab(const eng::GameObject* copy);

  const std::vector<ObjectPool>& pools() const { return m_Pools; }

 private:
  ObjectPool* FindPool(const eng::Prefab* prefab);
  void ReturnToPool(ObjectPool& pool, eng::GameObject* copy);

  std::vector<ObjectPool> m_Pools;
  std::vector<eng::GameObject*> m_Buffer;
};

}  // namespace tt
