// Frame-loop overhead: a headless frame of an empty scene and of 1,000 updating components.
#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"

namespace {

struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { angle += eng::Time::deltaTime() * 90.f; }
};

void BM_EmptySceneFrame(benchmark::State& state) {
  eng::Scene scene;
  eng::App app(scene);
  for (auto _ : state) app.Frame(eng::App::kFixedStep);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_UpdatingComponentsFrame(benchmark::State& state) {
  eng::Scene scene;
  eng::App app(scene);
  for (int i = 0; i < state.range(0); ++i) scene.CreateGameObject("S").AddComponent<Spinner>();
  app.Frame(eng::App::kFixedStep);  // Start runs once
  for (auto _ : state) app.Frame(eng::App::kFixedStep);
}
BENCHMARK(BM_UpdatingComponentsFrame)->Arg(1000);

}  // namespace
