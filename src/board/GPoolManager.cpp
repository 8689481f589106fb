/*
 * Keeps one pool per template and moves each copy between its in-use and free lists. Spawn takes
 * the top free copy or instantiates one, and the despawn calls send copies back through
 * ReturnToPool. Lookups are linear scans, and failed requests are logged and otherwise ignored.
 */
#include "board/GPoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace tt {

GPoolManager::ObjectPool* GPoolManager::FindPool(const eng::Prefab* prefab) {
  for (auto& p : m_Pools)
    if (p.prefab == prefab) return &p;
  return nullptr;
}

eng::GameObject* GPoolManager::Spawn(const eng::Prefab* prefab) {
  if (!prefab) {
    eng::Log::Error(kSpawnNull);
    return nullptr;
  }
  ObjectPool* pool = FindPool(prefab);
  if (!pool) {
    // Adding a pool can move the others in memory, so a pointer from FindPool must not be kept
    // across the Spawn of a new template.
    m_Pools.push_back(ObjectPool{prefab, {}, {}});
    pool = &m_Pools.back();
  }
  eng::GameObject* copy;
  if (!pool->_objectPool.empty()) {
    copy = pool->_objectPool.back();
    pool->_objectPool.pop_back();
  } else {
    copy = &prefab->Instantiate(scene());
  }
  pool->_spawned.push_back(copy);
  copy->transform().SetParent(nullptr);
  copy->SetActive(true);
  return copy;
}

void GPoolManager::ReturnToPool(ObjectPool& pool, eng::GameObject* copy) {
  copy->SetActive(false);
  copy->transform().SetParent(&transform());
  // The copy must be in _spawned, since erasing the end iterator is undefined. Both callers make
  // sure of it.
  pool._spawned.erase(std::find(pool._spawned.begin(), pool._spawned.end(), copy));
  pool._objectPool.push_back(copy);
}

void GPoolManager::Despawn(eng::GameObject* copy) {
  if (!copy) {
    eng::Log::Error(kDespawnNull);
    return;
  }
  bool found = false;
  for (auto& pool : m_Pools)
    if (std::find(pool._spawned.begin(), pool._spawned.end(), copy) != pool._spawned.end()) {
      ReturnToPool(pool, copy);
      found = true;
    }
  if (!found) eng::Log::Error(kUnknownDespawn);
}

void GPoolManager::DespawnAll(const eng::Prefab* prefab) {
  if (!prefab) {
    eng::Log::Error(kDespawnNull);
    return;
  }
  ObjectPool* pool = FindPool(prefab);
  if (!pool) {
    eng::Log::Error(kUnknownDespawn);
    return;
  }
  // ReturnToPool erases from _spawned, so the loop walks a copy of that list. The member buffer
  // keeps its capacity for the next call.
  m_Buffer.assign(pool->_spawned.begin(), pool->_spawned.end());
  for (eng::GameObject* copy : m_Buffer) ReturnToPool(*pool, copy);
  m_Buffer.clear();
}

const eng::Prefab* GPoolManager::GetPrefab(const eng::GameObject* copy) {
  if (!copy) {
    eng::Log::Error(kDespawnNull);
    return nullptr;
  }
  for (auto& pool : m_Pools)
    if (std::find(pool._spawned.begin(), pool._spawned.end(), copy) != pool._spawned.end()) return pool.prefab;
  eng::Log::Error(kUnknownDespawn);
  return nullptr;
}

}  // namespace tt
