/*
 * Builds the template lists that levels spawn from. InitPrefab fills the main list from the base
 * pack and the older unlocked packs, and features the newest one until a level start merges it.
 * The lists hold plain pointers, while _owned keeps the templates alive, so clearing or merging a
 * list never frees one.
 */
#include "board/ObjectLoader.h"

#include "board/CataloguePreload.h"
#include "board/GPoolManager.h"
#include "progression/NewPackController.h"

namespace tt {

// Packs are cached by name, an empty one included. The returned reference stays valid when more
// packs load, because map nodes do not move.
const ObjectLoader::PrefabList& ObjectLoader::LoadPack(std::string_view packName) {
  if (auto it = _packs.find(packName); it != _packs.end()) return it->second;
  PrefabList list;
  // Built while the loader waited, when it did; else built here.
  CataloguePreload::Built built = CataloguePreload::Take(packName);
  if (built.empty())
    for (ObjectTemplate& t : ObjectTemplate::LoadPack(packName)) built.push_back(std::make_unique<CatalogueTemplate>(std::move(t)));
  for (auto& t : built) {
    list.push_back(t.get());
    _owned.push_back(std::move(t));
  }
  return _packs.emplace(std::string(packName), std::move(list)).first->second;
}

void ObjectLoader::InitPrefab() {
  NewPackController::UpdateNewPackForOldUser();
  _prefabs.clear();
  _tempPrefabs.clear();
  UpdatePrefabs(ObjectTemplate::kBasePack);
  const auto& names = NewPackController::packNames;
  if (!names.empty()) {
    // With 4 pack names and 3 unlocked, packs 0 and 1 join the main list and pack 2 is featured.
    const int unlocked = std::min<int>(NewPackController::GetTotalPackUnlocked(), static_cast<int>(names.size()));
    for (int i = 0; i + 1 < unlocked; ++i) UpdatePrefabs(names[static_cast<size_t>(i)]);
    if (unlocked > 0) UpDateTempPrefabs(names[static_cast<size_t>(unlocked - 1)]);
  }
  PreSpawnPrefabs();
}

void ObjectLoader::UpdatePrefabs(std::string_view packName) {
  const auto& pack = LoadPack(packName);
  _prefabs.insert(_prefabs.end(), pack.begin(), pack.end());
}

void ObjectLoader::UpDateTempPrefabs(std::string_view packName) {
  if (!_tempPrefabs.empty()) {
    _prefabs.insert(_prefabs.end(), _tempPrefabs.begin(), _tempPrefabs.end());
    _tempPrefabs.clear();
  }
  _tempPrefabs = LoadPack(packName);
}

void ObjectLoader::CheckAndMergePrefabsAndTempPrefabs(int currentLevelIndex) {
  if (_tempPrefabs.empty() || NewPackController::NeedPackObjectInLevel(currentLevelIndex)) return;
  _prefabs.insert(_prefabs.end(), _tempPrefabs.begin(), _tempPrefabs.end());
  _tempPrefabs.clear();
}

void ObjectLoader::PreSpawnPrefabs() {
  GPoolManager* pool = GPoolManager::I();
  if (!pool) return;
  for (const CatalogueTemplate* t : _prefabs) {
    // Both copies are taken before any goes back, so the second request cannot be met with the
    // first copy.
    pool->Spawn(t);
    pool->Spawn(t);
  }
  for (const CatalogueTemplate* t : _prefabs) pool->DespawnAll(t);
}

}  // namespace tt
