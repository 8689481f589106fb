#include "board/ObjectLoader.h"

#include "board/BoardFixture.h"
#include "board/CataloguePreload.h"
#include "engine/storage/Prefs.h"
#include "progression/NewPackController.h"

namespace tt::test {
namespace {

class ObjectLoaderTest : public BoardFixture {
 protected:
  ObjectLoaderTest() {
    eng::Prefs::Open(h.saveDir());
    loader = &scene().CreateGameObject("Loader").AddComponent<ObjectLoader>();
  }
  static std::vector<std::string> Names(const ObjectLoader::PrefabList& list) {
    std::vector<std::string> out;
    for (auto* t : list) out.push_back(t->name());
    return out;
  }
  ObjectLoader* loader;
};

TEST_F(ObjectLoaderTest, BasePackLoadsInFileOrderAndWarmsTwoCopiesEach) {
  loader->InitPrefab();
  const auto& main = loader->GetPrefabs();
  ASSERT_EQ(main.size(), 40u);
  EXPECT_TRUE(loader->GetTempPrefabs().empty());
  // Same order on every load: the kind numbers of saved levels depend on it.
  EXPECT_EQ(Names(main), Names(loader->LoadPack("Pack00")));
  for (const auto& p : pool->pools()) {
    EXPECT_EQ(p._objectPool.size(), 2u) << p.prefab->name();
    EXPECT_TRUE(p._spawned.empty());
  }
}

// The loader's wait builds the catalogue ahead, a slice at a time; the level controller then
// gets the same templates in the same order, whether the slices had ended or not.
TEST_F(ObjectLoaderTest, PreloadedPacksAreTakenWholeAndInFileOrder) {
  const std::vector<std::string> expected = Names(loader->LoadPack("Pack00"));
  for (int slices : {0, 3, 1000}) {
    CataloguePreload::Begin();
    for (int i = 0; i < slices && !CataloguePreload::Step(0.0); ++i) {}
    auto& fresh = scene().CreateGameObject("Fresh").AddComponent<ObjectLoader>();
    fresh.InitPrefab();
    EXPECT_EQ(Names(fresh.GetPrefabs()), expected) << slices << " slices";
    EXPECT_EQ(CataloguePreload::built(), 0u);  // handed over: the cache keeps nothing
    EXPECT_TRUE(CataloguePreload::Take("Pack00").empty());
  }
}

TEST_F(ObjectLoaderTest, UnlockedPacksMergeAndTheNewestIsFeatured) {
  eng::Prefs::SetInt(NewPackController::totalPackUnlockKey, 3);
  eng::Prefs::SetInt(NewPackController::nearestLevelUnlockPackKey, 20);
  loader->InitPrefab();
  EXPECT_EQ(loader->GetPrefabs().size(), 40u + 8u + 8u);  // base, Pack01, Pack02
  EXPECT_EQ(Names(loader->GetTempPrefabs()), Names(loader->LoadPack("Pack03")));

  loader->CheckAndMergePrefabsAndTempPrefabs(30);  // 10 levels after the unlock: still featured
  EXPECT_EQ(loader->GetTempPrefabs().size(), 8u);
  loader->CheckAndMergePrefabsAndTempPrefabs(31);
  EXPECT_TRUE(loader->GetTempPrefabs().empty());
  EXPECT_EQ(loader->GetPrefabs().size(), 64u);
  EXPECT_EQ(loader->GetPrefabs().back(), loader->LoadPack("Pack03").back());
}

TEST_F(ObjectLoaderTest, FeaturingAnotherPackMovesTheOldFeaturedIntoTheMainList) {
  eng::Prefs::SetInt(NewPackController::totalPackUnlockKey, 1);
  loader->InitPrefab();
  EXPECT_EQ(Names(loader->GetTempPrefabs()), Names(loader->LoadPack("Pack01")));
  loader->UpDateTempPrefabs("Pack02");
  EXPECT_EQ(loader->GetPrefabs().size(), 48u);
  EXPECT_EQ(Names(loader->GetTempPrefabs()), Names(loader->LoadPack("Pack02")));
}

}  // namespace
}  // namespace tt::test
