// The object catalogue: building every template of every pack (meshes merged per colour,
// collider shapes), and taking pooled copies out and back once warm, counting allocations.
#include <benchmark/benchmark.h>


#include "board/CatalogueTemplate.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/ObjectTemplate.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/render/Primitives.h"
#include "progression/NewPackController.h"
#include "support/AllocationCounter.h"


namespace {

std::vector<tt::ObjectTemplate> AllTemplates() {
  std::vector<tt::ObjectTemplate> all = tt::ObjectTemplate::LoadPack(tt::ObjectTemplate::kBasePack);
  for (auto name : tt::NewPackController::packNames) {
    auto pack = tt::ObjectTemplate::LoadPack(name);
    all.insert(all.end(), pack.begin(), pack.end());
  }
  return all;
}

// Reading the files and building every template, with the primitive mesh cache cold.
void BM_BuildWholeCatalogue(benchmark::State& state) {
  size_t built = 0;
  for (auto _ : state) {
    eng::Primitives::ClearCache();
    std::vector<std::unique_ptr<tt::CatalogueTemplate>> catalogue;
    for (auto& t : AllTemplates()) catalogue.push_back(std::make_unique<tt::CatalogueTemplate>(std::move(t)));
    built = catalogue.size();
    benchmark::DoNotOptimize(catalogue.data());
  }
  state.counters["templates"] = static_cast<double>(built);
}
BENCHMARK(BM_BuildWholeCatalogue)->Unit(benchmark::kMillisecond);

// 300 board objects out of warm pools and back, as a level start and end do, then a frame.
void BM_PoolSpawnReturnWarm(benchmark::State& state) {
  eng::Scene scene;
  eng::App app(scene);
  auto& pool = scene.CreateGameObject("Pool").AddComponent<tt::GPoolManager>();
  auto templates = tt::ObjectTemplate::LoadPack(tt::ObjectTemplate::kBasePack);
  std::vector<std::unique_ptr<tt::CatalogueTemplate>> catalogue;
  for (auto& t : templates) catalogue.push_back(std::make_unique<tt::CatalogueTemplate>(std::move(t)));
  std::vector<eng::GameObject*> out;
  out.reserve(300);
  // One frame per round, as in play: the frame is where the scene tidies its live lists.
  auto round = [&] {
    for (int i = 0; i < 300; ++i) out.push_back(pool.Spawn(catalogue[static_cast<size_t>(i) % catalogue.size()].get()));
    for (auto* go : out) pool.Despawn(go);
    out.clear();
    app.Frame(eng::App::kFixedStep);
  };
  round();  // grow the pools
  round();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = tt::bench::Allocations();
    round();
    allocations += tt::bench::Allocations() - before;
  }
  state.counters["allocs_per_round"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolSpawnReturnWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
