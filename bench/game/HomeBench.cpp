// The home screen: building the whole game scene and entering "Home" from a cold start, and
// one headless frame of the home screen standing idle with both chests pulsing (target:
// at most 2 ms of CPU a frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/GameScene.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

namespace {

namespace fs = std::filesystem;

struct World {
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::App> app;
  tt::GameScene::Parts parts;
};

fs::path FreshSaveDir() {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("tt-bench-home-" + std::to_string(rd()));
  fs::create_directories(dir);
  return dir;
}

// Everything a start does up to the first frame of "Home".
void ColdStart(World& w, const fs::path& dir) {
  eng::StaticState::ResetAll();
  eng::Log::SetEnabled(false);
  eng::Random::Seed(7);
  eng::Prefs::Open(dir);
  eng::SaveDir::Set(dir);
  eng::Input::SetScreenSize({1080, 1920});
  w.scene = std::make_unique<eng::Scene>();
  w.app = std::make_unique<eng::App>(*w.scene);
  w.parts = tt::GameScene::Build(*w.scene);
  w.app->Frame(eng::App::kFixedStep);
}

void BM_HomeColdStart(benchmark::State& state) {
  const fs::path dir = FreshSaveDir();
  for (auto _ : state) {
    World w;
    ColdStart(w, dir);
    benchmark::DoNotOptimize(w.parts.states->CurrentState());
    state.PauseTiming();
    w.app.reset();
    w.scene.reset();
    state.ResumeTiming();
  }
  eng::Prefs::Close();
  fs::remove_all(dir);
}
BENCHMARK(BM_HomeColdStart)->Unit(benchmark::kMillisecond);

void BM_HomeIdleFrame(benchmark::State& state) {
  const fs::path dir = FreshSaveDir();
  World w;
  ColdStart(w, dir);
  // Both chests ready, so both pulse.
  eng::Prefs::SetInt(tt::GameData::KEY_LEVEL, 4);
  tt::GameData::IncreaseStarChestProgress(1000);
  w.parts.home->UpdateProgressChest();
  for (int i = 0; i < 60; ++i) w.app->Frame(eng::App::kFixedStep);
  for (auto _ : state) w.app->Frame(eng::App::kFixedStep);
  state.counters["pulsing"] = w.parts.home->levelChestPulsing() && w.parts.home->starChestPulsing() ? 1 : 0;
  w.app.reset();
  w.scene.reset();
  eng::Prefs::Close();
  fs::remove_all(dir);
}
BENCHMARK(BM_HomeIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
