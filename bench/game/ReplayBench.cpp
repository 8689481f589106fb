// Replaying a recorded session headless: game seconds replayed per wall second. The session is
// the built-in player's, recorded once on the real game scene (fixed 1/60 s frames, physics,
// screens, taps), then replayed through the same input path with every state check compared.
// Target: at least 500 replayed seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Replay.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/InputTape.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"

namespace {

namespace fs = std::filesystem;

// A fresh profile at the first timed level, in `dir`.
void FreshStart(const fs::path& dir) {
  eng::StaticState::ResetAll();
  eng::Random::Seed(11);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  eng::Prefs::Open(dir);
  eng::Input::SetScreenSize({540, 960});
}

void Record(const fs::path& dir, const fs::path& file, int levels) {
  FreshStart(dir);
  eng::Prefs::SetInt(tt::GameData::KEY_LEVEL, 1);
  tt::ReplayStart::Capture(tt::Options{});
  auto scene = std::make_unique<eng::Scene>();
  auto app = std::make_unique<eng::App>(*scene);
  tt::ReplayRecorder recorder;
  std::string error;
  if (!recorder.Open(file, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  eng::InputTape::Set(&recorder);
  tt::GameScene::Build(*scene);
  tt::AutoPlayer player(*app, *scene, levels);
  player.printLines = false;
  player.Run(nullptr);
  recorder.Finish(*app);
  app.reset();
  scene.reset();
  eng::Prefs::Close();
}

void BM_ReplayHeadless(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const int helpers = static_cast<int>(state.range(1));
  const fs::path dir = fs::temp_directory_path() / "tt-replay-bench";
  const fs::path file = fs::temp_directory_path() / "tt-replay-bench.replay";
  Record(dir, file, levels);
  std::string error;
  const auto replay = tt::ReplayFile::Read(file, &error);
  if (!replay) {
    state.SkipWithError(error.c_str());
    return;
  }
  double simulated = 0.0, wall = 0.0;
  int code = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshStart(dir);
    if (helpers >= 0) eng::Physics::SetNarrowPhaseHelpers(helpers);
    tt::ReplayStart::Restore(*replay);
    auto scene = std::make_unique<eng::Scene>();
    auto app = std::make_unique<eng::App>(*scene);
    tt::GameScene::Build(*scene);
    tt::ReplayPlayer player(*replay, *app, true);
    state.ResumeTiming();
    const auto w0 = std::chrono::steady_clock::now();
    code |= player.Run(nullptr);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    // Game time as the player lived it: frames of 1/60 s (a freeze or a popup stops the
    // scaled clock, not the player's).
    simulated += static_cast<double>(app->frame()) * eng::App::kFixedStep;
    state.PauseTiming();
    app.reset();
    scene.reset();
    eng::Prefs::Close();
    state.ResumeTiming();
  }
  if (code) state.SkipWithError("the replay differed from its recording");
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::remove(file, ec);
  state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["helpers"] = eng::Physics::narrowPhaseHelpers();
  state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
}
// Levels, and the narrow phase's helper threads (-1: the default for this machine, 0: none).
BENCHMARK(BM_ReplayHeadless)
    ->ArgsProduct({{5, 30}, {-1, 0}})
    ->ArgNames({"levels", "helpers"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
