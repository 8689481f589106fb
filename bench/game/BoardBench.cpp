// The board with a 100-triple level (300 objects): the spawn and the frames until the heap
// settles (with the frame time while it settles), the per-frame pointer tracking over the
// settled heap, and the memory such a level holds in play (allocations and RSS). And the
// game's real frame: the board and its toys drawn in a hidden 540 x 960 window (needs a
// display: xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_BoardBench).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/BoardScene.h"
#include "app/BoardTapper.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/LevelController.h"
#include "board/ObjectLoader.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/Window.h"
#include "support/AllocationCounter.h"


namespace {

constexpr int kTriples = 100;
// The game window's frame targets under a software rasteriser (BM_GameWindowFrame).
constexpr double kTargetMedianMs = 16.7;
constexpr double kTargetP99Ms = 33.0;

class BenchLevel : public tt::LevelController {
 public:
  bool spawning = false, touch = false;
  int CurrentLevelIndex() const override { return 50; }
  bool disableTouch() const override { return touch; }
  void SetDisableTouch(bool v) override { touch = v; }
  bool isSpawning() const override { return spawning; }
  void SetIsSpawning(bool v) override { spawning = v; }
  float ratioScale() const override { return 1.f; }
  glm::vec4 Blue() const override { return {0.1f, 0.5f, 1.f, 1.f}; }
  eng::Camera* CameraMain() const override { return eng::Camera::main(); }
  void OnClear() override {}
};

long RssKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

struct World {
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::App> app;
  BenchLevel* level = nullptr;
  tt::GameLogicController* board = nullptr;

  explicit World(glm::ivec2 screen = {1080, 1920}) {
    eng::StaticState::ResetAll();
    eng::Log::SetEnabled(false);
    eng::Random::Seed(99);
    eng::Input::SetScreenSize(screen);
    scene = std::make_unique<eng::Scene>();
    app = std::make_unique<eng::App>(*scene);
    auto parts = tt::BoardScene::Build(*scene);
    level = &scene->CreateGameObject("Level").AddComponent<BenchLevel>();
    board = parts.board;
    parts.loader->InitPrefab();
    app->Frame(eng::App::kFixedStep);
  }
  ~World() {
    app.reset();
    scene.reset();
  }
  void Frame() { app->Frame(eng::App::kFixedStep); }
  int SpawnFrames() {
    board->StartRoutine(board->SpawnDraggableObject(kTriples, 0));
    int frames = 0;
    while (level->spawning && frames < 60 * 60) Frame(), ++frames;
    return frames;
  }
  bool Settled() const {
    for (const tt::DragableObject* o : board->DragableObjects()) {
      const eng::RigidBody* rb = o->Rig();
      if (!rb->IsSleeping() && (glm::length(rb->velocity()) > 0.05f || glm::length(rb->angularVelocity()) > 0.1f))
        return false;
    }
    return true;
  }
};

// One iteration: spawn 100 triples, then step until every body is at rest (or 20 s).
void BM_Spawn100TriplesAndSettle(benchmark::State& state) {
  double spawnFrames = 0, settleFrames = 0, settleMs = 0, worstMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    World& w = *world;
    state.ResumeTiming();
    spawnFrames += w.SpawnFrames();
    int frames = 0;
    while (!w.Settled() && frames < 60 * 20) {
      const auto t0 = std::chrono::steady_clock::now();
      w.Frame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      settleMs += ms;
      worstMs = std::max(worstMs, ms);
      ++frames;
    }
    settleFrames += frames;
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["spawn_frames"] = spawnFrames / n;
  state.counters["settle_frames"] = settleFrames / n;
  state.counters["settle_frame_ms"] = settleFrames > 0 ? settleMs / settleFrames : 0;
  state.counters["worst_frame_ms"] = worstMs;
}
BENCHMARK(BM_Spawn100TriplesAndSettle)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame of play over the settled heap with a finger held down and moving: pointer
// tracking (ray and sphere queries) plus physics, tweens and the rest of the frame.
void BM_TrackingFrameOverSettledHeap(benchmark::State& state) {
  World w;
  w.SpawnFrames();
  for (int i = 0; i < 60 * 8; ++i) w.Frame();
  eng::Input::FeedPointerDown({540.f, 700.f});
  w.Frame();
  w.board->OnPointerDown();
  uint64_t allocs = 0, frames = 0;
  float x = 100.f;
  for (auto _ : state) {
    x = x > 980.f ? 100.f : x + 7.f;
    eng::Input::FeedPointerMove({x, 700.f});
    const uint64_t a0 = tt::bench::Allocations();
    w.Frame();
    w.board->OnUpdate();
    allocs += tt::bench::Allocations() - a0;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_TrackingFrameOverSettledHeap)->Unit(benchmark::kMicrosecond);

// A frame of play in a 100-triple level eight seconds after the spawn (game logic, board
// tracking and physics; no drawing): the settled heap must be asleep. Reports the median
// frame and the share of bodies asleep.
void BM_PlayFrameAfterSettle(benchmark::State& state) {
  World w;
  w.SpawnFrames();
  for (int i = 0; i < 60 * 8; ++i) w.Frame();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.Frame();
    w.board->OnUpdate();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  int asleep = 0, total = 0;
  for (const tt::DragableObject* o : w.board->DragableObjects()) {
    ++total;
    asleep += o->Rig()->IsSleeping() ? 1 : 0;
  }
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["asleep_share"] = total ? static_cast<double>(asleep) / total : 0;
}
BENCHMARK(BM_PlayFrameAfterSettle)->Unit(benchmark::kMicrosecond)->Iterations(600);


// CPU milliseconds of the whole process (every thread).
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// The game's window at 540 x 960 (hidden, 1/60 s of game time a frame); false (and the
// benchmark skipped) without a display or GL.
bool OpenGameWindow(benchmark::State& state, eng::Window& window, bool dynamicResolution) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return false;
  }
  eng::Window::Config config;
  config.width = 540;
  config.height = 960;
  config.hidden = true;
  config.fixedTimeStep = true;
  config.dynamicResolution = dynamicResolution;
  std::string error;
  if (!window.Open(config, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

// Taps as the built-in player does, through the board's own pointer handling (what the game
// manager does with the pointer's edges): its pick every `gap` frames, held two frames.
class Tapper {
 public:
  explicit Tapper(int gap) : gap_(gap) {}
  // Before the frame: feeds the finger. False once no toy is left to pick.
  bool Before() {
    if (hold_ > 0 && --hold_ == 0) {
      eng::Input::FeedPointerUp(point_);
    } else if (hold_ == 0 && frame_++ % gap_ == 0) {
      const tt::BoardTapper::Choice c = tt::BoardTapper::Choose(eng::Camera::main(), nullptr);
      if (!c.object) return false;
      point_ = c.screenPoint;
      eng::Input::FeedPointerDown(point_);
      hold_ = 2;
      ++taps_;
    }
    return true;
  }
  void After(tt::GameLogicController& board) const {
    if (eng::Input::PointerDown()) board.OnPointerDown();
    if (eng::Input::PointerHeld()) board.OnUpdate();
    if (eng::Input::PointerUp()) board.OnPointerUp();
  }
  int taps() const { return taps_; }

 private:
  int gap_, hold_ = 0, frame_ = 0, taps_ = 0;
  glm::vec2 point_{0.f};
};

double Percentile(std::vector<double> v, int pct) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(pct) / 100)];
}

// The game's frame in its window: a 100-triple level at 540 x 960 (the default window),
// settled, with a finger moving over the heap (moving: 1; highlights come and go and the
// scene is drawn in full every frame), the heap awake as in play (2: every 0.3 s, the rate
// of the built-in player's taps, a toy is lifted out of the heap and dropped back, which
// wakes its island, so physics steps and the whole scene is drawn) or the heap at rest (0;
// the picture is kept) or played (3: every 0.4 s the built-in player's pick is tapped through
// the board's own pointer handling, so toys leave for the tray and merge while the heap
// shifts under them, as in a level; the 300 frames measured hold a dozen taps, while the
// heap is at its largest). Target for 1, 2 and 3 under llvmpipe: median 16.7 ms, p99 33 ms.
// Reports the median and 99th percentile frame, the process CPU per frame (all threads:
// the rasteriser's too, steadier than wall time on a busy machine), and the page faults
// that a software rasteriser's per-draw allocations cause when they are not kept in check.
// dynres: the window's dynamic resolution on (1, as the game runs) or off (0, every frame at
// full size); scene_scale is the mean scale of each side in the frames' 3D pass.
void BM_GameWindowFrame(benchmark::State& state) {
  World w({540, 960});
  auto& window = w.scene->Service<eng::Window>();
  if (!OpenGameWindow(state, window, state.range(1) != 0)) return;
  w.app->SetOverlapPhysics(true);  // as the game's windowed loop runs
  // A frame as the game's loop runs it (1/60 s of game time), then the present.
  auto frame = [&] {
    w.app->Frame(eng::App::kFixedStep);
    window.Present();
  };
  w.board->StartRoutine(w.board->SpawnDraggableObject(kTriples, 0));
  for (int i = 0; i < 60 * 60 && (w.level->spawning || i < 60 * 8); ++i) frame();
  const bool stirred = state.range(0) == 2;
  const bool played = state.range(0) == 3;
  Tapper tapper(24);
  const bool moving = state.range(0) == 1;
  if (moving) {
    eng::Input::FeedPointerDown({270.f, 400.f});
    frame();
    w.board->OnPointerDown();
  }
  std::vector<double> ms;
  long faults = 0;
  float x = 40.f;
  int kept = 0;
  double cpuMs = 0;
  double scale = 0, redrawn = 0, triangles = 0, shadowTriangles = 0;
  size_t lift = 0;
  int frameNo = 0;
  for (auto _ : state) {
    if (moving) {
      x = x > 500.f ? 40.f : x + 9.f;
      eng::Input::FeedPointerMove({x, 400.f});
    }
    if (stirred && frameNo++ % 18 == 0) {
      // Lift one toy (in turn) a little and let it fall back onto the heap.
      const auto& toys = w.board->DragableObjects();
      if (!toys.empty()) {
        eng::RigidBody* rb = toys[lift++ % toys.size()]->Rig();
        rb->WakeUp();
        rb->SetVelocity({0.f, 4.f, 0.f});
      }
    }
    if (played) tapper.Before();
    const double c0 = ProcessCpuMs();
    const long f0 = MinorFaults();
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    if (moving) w.board->OnUpdate();
    if (played) tapper.After(*w.board);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    faults += MinorFaults() - f0;
    cpuMs += ProcessCpuMs() - c0;
    kept += window.renderer()->stats().reused ? 1 : 0;
    scale += window.renderer()->stats().sceneScale;
    redrawn += window.renderer()->stats().redrawn;
    triangles += window.renderer()->stats().triangles;
    shadowTriangles += window.renderer()->stats().shadowTriangles;
  }
  std::sort(ms.begin(), ms.end());
  const double n = static_cast<double>(std::max<size_t>(ms.size(), 1));
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  const double p99 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["within_target"] = median <= kTargetMedianMs && p99 <= kTargetP99Ms ? 1 : 0;
  state.counters["cpu_all_ms"] = cpuMs / n;
  state.counters["page_faults"] = static_cast<double>(faults) / n;
  state.counters["kept_share"] = kept / n;
  state.counters["scene_scale"] = scale / n;
  state.counters["redrawn_share"] = redrawn / n;
  state.counters["triangles"] = triangles / n;
  state.counters["shadow_triangles"] = shadowTriangles / n;
  state.counters["meshes"] = window.renderer()->stats().meshes;
  state.counters["casters"] = window.renderer()->stats().casters;
  const char* lp = std::getenv("LP_NUM_THREADS");
  state.counters["llvmpipe_threads"] = lp ? std::atof(lp) : std::thread::hardware_concurrency();
}
BENCHMARK(BM_GameWindowFrame)
    ->ArgNames({"moving", "dynres"})
    ->Args({3, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// A whole 100-triple level played in the window: the built-in player's pick tapped every
// 0.4 s from the end of the spawn until no toy is left (or the tray is full, or 4 minutes of
// game time). Reports the median and 99th percentile frame over the level, and over the
// frames while more or fewer than 150 toys are on the board, with the taps and the share of
// frames drawn in part. Target under llvmpipe: median 16.7 ms, p99 33 ms.
void BM_GameWindowLevel(benchmark::State& state) {
  for (auto _ : state) {
    World w({540, 960});
    auto& window = w.scene->Service<eng::Window>();
    if (!OpenGameWindow(state, window, true)) return;
    w.app->SetOverlapPhysics(true);
    w.board->StartRoutine(w.board->SpawnDraggableObject(kTriples, 0));
    for (int i = 0; i < 60 * 60 && w.level->spawning; ++i) w.app->Frame(eng::App::kFixedStep), window.Present();
    Tapper tapper(24);
    std::vector<double> all, big, small;
    int partial = 0, whole = 0, unfiltered = 0, behind = 0;
    double wholeScale = 0;
    for (int i = 0; i < 60 * 240 && !w.board->DragableObjects().empty() && tapper.Before(); ++i) {
      const size_t toys = w.board->DragableObjects().size();
      const auto t0 = std::chrono::steady_clock::now();
      w.app->Frame(eng::App::kFixedStep);
      window.Present();
      tapper.After(*w.board);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      all.push_back(ms);
      (toys > 150 ? big : small).push_back(ms);
      const eng::GlRenderer::Stats& drawn = window.renderer()->stats();
      partial += drawn.partial ? 1 : 0;
      if (!drawn.partial && !drawn.reused) ++whole, wholeScale += drawn.sceneScale, unfiltered += drawn.smoothed ? 0 : 1;
      behind += drawn.shadowsBehind ? 1 : 0;
    }
    state.counters["median_ms"] = Percentile(all, 50);
    state.counters["p99_ms"] = Percentile(all, 99);
    state.counters["over150_median_ms"] = Percentile(big, 50);
    state.counters["over150_p99_ms"] = Percentile(big, 99);
    state.counters["under150_median_ms"] = Percentile(small, 50);
    state.counters["under150_p99_ms"] = Percentile(small, 99);
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["taps"] = tapper.taps();
    state.counters["left"] = static_cast<double>(w.board->DragableObjects().size());
    state.counters["partial_share"] = all.empty() ? 0 : partial / static_cast<double>(all.size());
    // Frames that drew the whole picture, and the mean scale of each side they drew it at.
    state.counters["whole_share"] = all.empty() ? 0 : whole / static_cast<double>(all.size());
    state.counters["whole_scale"] = whole ? wholeScale / whole : 0;
    // Of those, the ones the edge filter did not run on.
    state.counters["whole_unfiltered_share"] = whole ? unfiltered / static_cast<double>(whole) : 0;
    // Frames lit with the last frame's shadow map (all of them at the lowest level).
    state.counters["shadows_behind_share"] = all.empty() ? 0 : behind / static_cast<double>(all.size());
  }
}
BENCHMARK(BM_GameWindowLevel)->Unit(benchmark::kSecond)->Iterations(1);

// The board's own query per tracked frame: ray first, then the sphere on the board plane.
void BM_GetClickedObject(benchmark::State& state) {
  World w;
  w.SpawnFrames();
  for (int i = 0; i < 60 * 8; ++i) w.Frame();
  uint64_t allocs = 0, hits = 0, n = 0;
  float x = 100.f;
  for (auto _ : state) {
    x = x > 980.f ? 100.f : x + 7.f;
    eng::Input::FeedPointerMove({x, 700.f});
    eng::Input::BeginFrame();
    const uint64_t a0 = tt::bench::Allocations();
    hits += w.board->GetClickedObject() ? 1 : 0;
    allocs += tt::bench::Allocations() - a0;
    ++n;
  }
  state.counters["allocs_per_query"] = n ? static_cast<double>(allocs) / static_cast<double>(n) : 0;
  state.counters["hit_rate"] = n ? static_cast<double>(hits) / static_cast<double>(n) : 0;
}
BENCHMARK(BM_GetClickedObject)->Unit(benchmark::kMicrosecond);

// Memory of a 100-triple level in play: allocations made by the scene and the spawn, and
// the resident set before and after.
void BM_MemoryOf100TripleLevel(benchmark::State& state) {
  for (auto _ : state) {
    const long rss0 = RssKb();
    const uint64_t a0 = tt::bench::Allocations(), b0 = tt::bench::AllocatedBytes();
    World w;
    const uint64_t a1 = tt::bench::Allocations(), b1 = tt::bench::AllocatedBytes();
    const long rss1 = RssKb();
    w.SpawnFrames();
    for (int i = 0; i < 60 * 5; ++i) w.Frame();
    const uint64_t a2 = tt::bench::Allocations(), b2 = tt::bench::AllocatedBytes();
    const long rss2 = RssKb();
    state.counters["scene_allocs"] = static_cast<double>(a1 - a0);
    state.counters["scene_MB"] = static_cast<double>(b1 - b0) / 1e6;
    state.counters["level_allocs"] = static_cast<double>(a2 - a1);
    state.counters["level_MB"] = static_cast<double>(b2 - b1) / 1e6;
    state.counters["rss_scene_MB"] = static_cast<double>(rss1 - rss0) / 1024.0;
    state.counters["rss_level_MB"] = static_cast<double>(rss2 - rss1) / 1024.0;
    state.counters["rss_total_MB"] = static_cast<double>(rss2) / 1024.0;
  }
}
BENCHMARK(BM_MemoryOf100TripleLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
