// The built-in player headless on the real game scene: game seconds simulated per wall second
// while it plays levels from the first timed one (fixed 1/60 s frames, physics, screens, taps).
// Target: at least 500 simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"

namespace {

void BM_AutoplayHeadless(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const int helpers = static_cast<int>(state.range(1));
  double simulated = 0.0, wall = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    eng::StaticState::ResetAll();
    if (helpers >= 0) eng::Physics::SetNarrowPhaseHelpers(helpers);
    eng::Random::Seed(11);
    const auto dir = std::filesystem::temp_directory_path() / "tt-autoplay-bench";
    std::filesystem::create_directories(dir);
    eng::Prefs::Open(dir);
    eng::Prefs::SetInt(tt::GameData::KEY_LEVEL, 1);
    eng::Input::SetScreenSize({540, 960});
    auto scene = std::make_unique<eng::Scene>();
    auto app = std::make_unique<eng::App>(*scene);
    tt::GameScene::Build(*scene);
    state.ResumeTiming();
    const float t0 = eng::Time::time();
    const auto w0 = std::chrono::steady_clock::now();
    tt::AutoPlayer player(*app, *scene, levels);
    player.printLines = false;
    player.Run(nullptr);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    simulated += eng::Time::time() - t0;
    state.PauseTiming();
    app.reset();
    scene.reset();
    eng::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.ResumeTiming();
  }
  state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["helpers"] = eng::Physics::narrowPhaseHelpers();
  state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
}
// Levels, and the narrow phase's helper threads (-1: the default for this machine, 0: none).
BENCHMARK(BM_AutoplayHeadless)
    ->ArgsProduct({{5, 30}, {-1, 0}})
    ->ArgNames({"levels", "helpers"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
