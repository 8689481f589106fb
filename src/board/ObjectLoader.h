#pragma once
// ObjectLoader: the object catalogue. It loads the packs (resource folders "Packs/PackNN" of
// template files, each template built once into a CatalogueTemplate whose meshes and shapes
// all copies share) and decides which templates levels use: the main list, in load order,
// and the featured list of the newest unlocked pack, whose kinds come first in every level
// for ten levels after the unlock.
//
//   ObjectLoader::I()->InitPrefab();                       // once, when the game starts
//   ObjectLoader::I()->CheckAndMergePrefabsAndTempPrefabs(level);   // at every level start
//   const auto& main = ObjectLoader::I()->GetPrefabs();
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/CatalogueTemplate.h"
#include "engine/core/Singleton.h"

namespace tt {

class ObjectLoader : public eng::MonoSingleton<ObjectLoader> {
 public:
  using PrefabList = std::vector<const CatalogueTemplate*>;

  void InitPrefab();
  // Appends a pack's templates to the main list.
  void UpdatePrefabs(std::string_view packName);
  // Moves the featured list into the main list, then features this pack.
  void UpDateTempPrefabs(std::string_view packName);
  // At a level start: when the featured pack no longer needs to come first, merge it.
  void CheckAndMergePrefabsAndTempPrefabs(int currentLevelIndex);
  // Two copies of every main template out and back, so the first level spawns from warm
  // pools.
  void PreSpawnPrefabs();

  const PrefabList& GetPrefabs() const { return _prefabs; }
  const PrefabList& GetTempPrefabs() const { return _tempPrefabs; }
  // The templates of a pack, loaded and built on first use (also for the pack showcase).
  const PrefabList& LoadPack(std::string_view packName);

 private:
  PrefabList _prefabs;
  PrefabList _tempPrefabs;
  std::map<std::string, PrefabList, std::less<>> _packs;
  std::vector<std::unique_ptr<CatalogueTemplate>> _owned;
};

}  // namespace tt
