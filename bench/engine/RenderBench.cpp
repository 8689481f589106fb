// Full frames of the renderer at phone resolution: 300 outlined, shadow-casting meshes and
// 200 UI elements at 1080 x 1920 (target: 16 ms under Mesa llvmpipe), the same with three
// outlines as the game draws, the same standing still (the picture kept), pieces of the
// frame, and 300 plain cubes as the machine's calibration. In every moving case one mesh
// turns each frame, so the scene is drawn in full. The game's own board, toys and window
// size are in bench/game/BoardBench.cpp (BM_GameWindowFrame). Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_RenderBench
// llvmpipe's thread count follows LP_NUM_THREADS (default: the machine's cores). Counters:
// cpu_all_ms is the CPU time of the whole process per frame (main thread plus rasteriser
// threads), which stays meaningful when other jobs load the machine; the "CPU" column is the
// main thread alone, whose vertex work is serial under llvmpipe.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"

namespace {

// CPU seconds of the whole process (main thread and llvmpipe's rasteriser threads): the work
// a frame costs, which wall time alone hides on a machine busy with other jobs.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// outlined: how many of the meshes draw an outline (the first ones).
void BuildMeshes(eng::Scene& scene, int count, int outlined, bool shadowed, bool cubes) {
  auto& cam = scene.CreateGameObject("Cam");
  cam.transform().SetPosition({0, 17, -1});
  cam.transform().SetEulerAngles({85, 0, 0});
  cam.AddComponent<eng::Camera>().SetFieldOfView(40);
  auto& sun = scene.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({60, 30, 0});
  sun.AddComponent<eng::Light>().SetShadowStrength(shadowed ? 0.8f : 0.f);
  auto& floor = scene.CreateGameObject("Floor").AddComponent<eng::MeshRenderer>();
  floor.SetMesh(eng::Primitives::Box({8, 0.2f, 11}));
  floor.SetCastShadows(false);
  const eng::MeshPtr meshes[] = {eng::Primitives::RoundedBox({0.6f, 0.6f, 0.6f}, 0.1f), eng::Primitives::Sphere(0.35f),
                                 eng::Primitives::Cylinder(0.3f, 0.6f), eng::Primitives::Torus(0.28f, 0.12f),
                                 eng::Primitives::Capsule(0.2f, 0.8f), eng::Primitives::Cone(0.3f, 0.7f)};
  for (int i = 0; i < count; ++i) {
    auto& go = scene.CreateGameObject("M");
    go.transform().SetPosition({-3.5f + 0.5f * static_cast<float>(i % 15), 0.4f + 0.3f * static_cast<float>(i % 3),
                                -5.f + 0.5f * static_cast<float>(i / 15)});
    go.transform().SetEulerAngles({static_cast<float>(i * 37 % 90), static_cast<float>(i * 53 % 360), 0});
    auto& r = go.AddComponent<eng::MeshRenderer>();
    r.SetMesh(cubes ? eng::Primitives::Box({0.5f, 0.5f, 0.5f}) : meshes[i % 6]);
    r.SetColor({0.3f + 0.7f * static_cast<float>(i % 3) / 2.f, 0.5f, 1.f - 0.3f * static_cast<float>(i % 4), 1});
    r.SetCastShadows(shadowed);
    r.SetOutline(i < outlined);
  }
}

void BuildUi(eng::Scene& scene, int count) {
  scene.Service<eng::Canvas>();
  auto& rootGo = scene.CreateGameObject("Ui");
  auto& root = rootGo.AddComponent<eng::RectTransform>();
  root.Stretch();
  for (int i = 0; i < count; ++i) {
    auto& go = scene.CreateGameObject("E", &rootGo.transform());
    auto& rt = go.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {static_cast<float>(i % 10) / 10.f + 0.05f, static_cast<float>(i / 10) / 20.f + 0.025f};
    rt.sizeDelta = {96, 80};
    if (i % 4 == 3) {
      auto& t = go.AddComponent<eng::Text>();
      t.SetText(eng::Concat("x", i));
      t.fontSize = 40;
    } else {
      auto& img = go.AddComponent<eng::Image>();
      img.color = {1, 0.6f, 0.2f, 0.9f};
      img.cornerRadius = 24;
      img.borderWidth = 4;
    }
  }
}

// Every kind of canvas drawing the game uses, in the interleaved order of real screens:
// plain and rounded panels with borders, icons, outlined and shadowed labels, straight and
// radial fills (the clock). Each kind runs its own shader program, so this also prices the
// program switches between them.
void BuildVariedUi(eng::Scene& scene, int count) {
  scene.Service<eng::Canvas>();
  auto& rootGo = scene.CreateGameObject("Ui");
  auto& root = rootGo.AddComponent<eng::RectTransform>();
  root.Stretch();
  const char* icons[] = {"coin", "star", "clock", "lightbulb", "snowflake"};
  for (int i = 0; i < count; ++i) {
    auto& go = scene.CreateGameObject("E", &rootGo.transform());
    auto& rt = go.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {static_cast<float>(i % 10) / 10.f + 0.05f, static_cast<float>(i / 10) / 20.f + 0.025f};
    rt.sizeDelta = {96, 80};
    switch (i % 8) {
      case 0:
      case 4: {
        auto& t = go.AddComponent<eng::Text>();
        t.SetText(eng::Concat("x", i));
        t.fontSize = 40;
        if (i % 8 == 0) {
          t.outlineWidth = 4;
        } else {
          t.shadowColor = {0, 0, 0, 0.5f};
        }
        break;
      }
      case 1:
        go.AddComponent<eng::Image>().SetSprite(icons[i % 5]);
        break;
      case 2: {
        auto& img = go.AddComponent<eng::Image>();
        img.type = eng::Image::Type::Filled;
        img.fillMethod = eng::FillMethod::Radial360;
        img.fillAmount = 0.6f;
        img.cornerRadius = 40;
        break;
      }
      case 3: {
        auto& img = go.AddComponent<eng::Image>();
        img.type = eng::Image::Type::Filled;
        img.fillMethod = eng::FillMethod::Horizontal;
        img.fillAmount = 0.7f;
        break;
      }
      default: {
        auto& img = go.AddComponent<eng::Image>();
        img.color = {1, 0.6f, 0.2f, 0.9f};
        img.cornerRadius = i % 8 == 5 ? 0.f : 24.f;
        img.borderWidth = 4;
      }
    }
  }
}

// still: nothing moves, so after the first frame the renderer keeps its picture (only the
// resolve, the UI and the present run); otherwise one mesh turns a little every frame and
// the whole scene is drawn again, as while anything on the board moves.
void RunFrames(benchmark::State& state, int meshes, int outlined, bool shadowed, int ui, bool cubes = false,
               bool variedUi = false, bool still = false) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  eng::Scene scene;
  eng::App app(scene);
  BuildMeshes(scene, meshes, outlined, shadowed, cubes);
  if (ui && variedUi) {
    BuildVariedUi(scene, ui);
  } else if (ui) {
    BuildUi(scene, ui);
  }
  auto& window = scene.Service<eng::Window>();
  eng::Window::Config config;
  config.width = 1080;
  config.height = 1920;
  config.hidden = true;
  config.fixedTimeStep = true;
  config.samples = static_cast<int>(state.range(0));
  std::string error;
  if (!window.Open(config, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 3; ++i) app.Run(window, 1);  // uploads and warm-up
  eng::Transform* turning = nullptr;
  if (!still)
    for (eng::MeshRenderer* r : scene.FindObjectsOfType<eng::MeshRenderer>()) turning = &r->transform();
  float angle = 0.f;
  // Present (the copy to the X server) is timed separately: on a phone it is the
  // compositor's work, under Xvfb it is a software copy of the whole frame.
  const bool present = state.range(1) != 0;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    if (turning) turning->SetEulerAngles({0.f, angle += 1.f, 0.f});
    if (present) {
      app.Run(window, 1);
    } else {
      app.Frame(eng::App::kFixedStep);
    }
    glFinish();
  }
  state.counters["cpu_all_ms"] =
      1e3 * (ProcessCpuSeconds() - cpu0) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const char* lp = std::getenv("LP_NUM_THREADS");
  state.counters["llvmpipe_threads"] = lp ? std::atof(lp) : std::thread::hardware_concurrency();
  state.counters["msaa"] = window.renderer()->samples();
  state.counters["draws"] = window.renderer()->stats().drawCalls;
  state.counters["kept"] = window.renderer()->stats().reused ? 1 : 0;
}

void BM_FullFrame300Outlined200Ui(benchmark::State& s) { RunFrames(s, 300, 300, true, 200); }
// The same scene standing still: the picture is kept, the UI and the present still run.
void BM_StillFrame300Outlined200Ui(benchmark::State& s) { RunFrames(s, 300, 300, true, 200, false, false, true); }
// As the game draws: a few objects outlined at a time.
void BM_Frame300Shadowed3Outlined200Ui(benchmark::State& s) { RunFrames(s, 300, 3, true, 200); }
// Pieces of the full frame, to see where the time goes.
void BM_Shadowed300(benchmark::State& s) { RunFrames(s, 300, 0, true, 0); }
void BM_Plain300(benchmark::State& s) { RunFrames(s, 300, 0, false, 0); }
void BM_Outlined300(benchmark::State& s) { RunFrames(s, 300, 300, false, 0); }
void BM_Ui200(benchmark::State& s) { RunFrames(s, 0, 0, false, 200); }
void BM_Ui200Varied(benchmark::State& s) { RunFrames(s, 0, 0, false, 200, false, true); }
void BM_FloorOnly(benchmark::State& s) { RunFrames(s, 0, 0, false, 0); }
// The calibration case: 300 plain lit cubes, no shadow, no outline, no UI.
void BM_PlainCubes300(benchmark::State& s) { RunFrames(s, 300, false, false, 0, true); }

}  // namespace

// Args: MSAA samples, present to the window (1) or not (0).
BENCHMARK(BM_FullFrame300Outlined200Ui)
    ->ArgNames({"msaa", "present"})
    ->Args({4, 0})
    ->Args({1, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StillFrame300Outlined200Ui)
    ->ArgNames({"msaa", "present"})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Frame300Shadowed3Outlined200Ui)
    ->ArgNames({"msaa", "present"})
    ->Args({4, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Shadowed300)->ArgNames({"msaa", "present"})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain300)->ArgNames({"msaa", "present"})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Outlined300)->ArgNames({"msaa", "present"})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ui200)->ArgNames({"msaa", "present"})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ui200Varied)->ArgNames({"msaa", "present"})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorOnly)->ArgNames({"msaa", "present"})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCubes300)->ArgNames({"msaa", "present"})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
