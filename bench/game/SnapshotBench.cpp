// The level snapshot of a 100-triple level in play on the real game scene: writing it (read the
// live level, build the JSON, store it in the profile) and resuming it (parse, check, rebuild
// the board and tray from the pool). Targets: write at most 1 ms, resume at most 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameScene.h"
#include "board/BoxManager.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadManager.h"

namespace {

constexpr int kTriples = 100;

// Builds a real scene on a temporary profile and drives it frame by frame to a mid-level state,
// outside the timed loops. The destructor undoes this in dependency order.
struct Level {
  Level() {
    // Static state is cleared before the seed, the profile and the scene are set up, so what an
    // earlier benchmark left in it does not carry over.
    eng::StaticState::ResetAll();
    eng::Random::Seed(7);
    dir = std::filesystem::temp_directory_path() / "tt-snapshot-bench";
    std::filesystem::create_directories(dir);
    eng::Prefs::Open(dir);
    eng::Prefs::SetInt(tt::GameData::KEY_LEVEL, 30);
    eng::Input::SetScreenSize({1080, 1920});
    scene = std::make_unique<eng::Scene>();
    app = std::make_unique<eng::App>(*scene);
    parts = tt::GameScene::Build(*scene);
    app->RunHeadless(2);
    tt::GameLogicController& board = *parts.board.board;
    parts.game->_objectCount = kTriples;
    parts.game->isStarted = true;
    board.StartRoutine(board.SpawnDraggableObject(kTriples, 0));
    // The spawn routine advances only as frames run. The limit of 60 * 20 = 1200 frames ends the
    // wait if nothing spawns, and the benchmarks then report the low object count.
    for (int i = 0; i < 60 * 20 && (parts.game->IsSpawning() || board.DragableObjects().empty()); ++i)
      app->Frame(eng::App::kFixedStep);
    parts.clock->Init(120.f, 150.f);
    // Two objects wait in the tray, as mid-level.
    std::vector<tt::DragableObject*> two(board.DragableObjects().begin(), board.DragableObjects().begin() + 2);
    // Taken off the board before going into the tray, so neither object is counted in both places.
    for (auto* o : two) std::erase(board.DragableObjects(), o);
    parts.board.box->Add(two);
    app->RunHeadless(60);
  }
  ~Level() {
    // The app was built on a reference to the scene, so it goes first.
    app.reset();
    scene.reset();
    eng::Prefs::Close();
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::App> app;
  tt::GameScene::Parts parts;
};

void BM_SnapshotWrite100Triples(benchmark::State& state) {
  Level level;
  // Three objects per triple less the two in the tray: 3 * 100 - 2 = 298.
  if (level.parts.board.board->DragableObjects().size() < 3u * kTriples - 2) {
    state.SkipWithError("the level did not spawn (set TT_ASSETS)");
    return;
  }
  for (auto _ : state) level.parts.saves->UpdateGameData();
  state.counters["bytes"] = static_cast<double>(tt::GameData::GetGameData().size());
}
BENCHMARK(BM_SnapshotWrite100Triples)->Unit(benchmark::kMicrosecond);

void BM_SnapshotResume100Triples(benchmark::State& state) {
  Level level;
  if (level.parts.board.board->DragableObjects().size() < 3u * kTriples - 2) {
    state.SkipWithError("the level did not spawn (set TT_ASSETS)");
    return;
  }
  level.parts.saves->UpdateGameData();
  const std::string text = tt::GameData::GetGameData();
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the same text back before each pass, untimed, so each resume starts from the same
    // snapshot.
    tt::GameData::SaveGame(text);
    state.ResumeTiming();
    level.parts.saves->InitGameData();
    if (!level.parts.saves->RestoreGame()) state.SkipWithError("snapshot not restored");
  }
  state.counters["objects"] = static_cast<double>(level.parts.board.board->DragableObjects().size());
}
BENCHMARK(BM_SnapshotResume100Triples)->Unit(benchmark::kMillisecond);

}  // namespace
