// Tween manager costs: one frame of 10,000 live tweens, and the allocations a start/finish
// makes once the pool is warm (counted by the operator new hook below).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "support/AllocationCounter.h"


namespace {

constexpr float kFrame = 1.f / 60.f;

// 10,000 objects, each with an endless yoyo move, as a heap of board objects would have.
void BM_UpdateLiveTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::Scene scene;
  auto& tw = scene.Service<eng::TweenManager>();
  for (int i = 0; i < count; ++i) {
    auto& go = scene.CreateGameObject("T");
    tw.LocalMove(go.transform(), glm::vec3(static_cast<float>(i % 7), 1.f, 0.f), 0.5f + 0.001f * (i % 100))
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(static_cast<eng::Ease>(i % eng::Easing::kCount));
  }
  tw.Update(kFrame, kFrame);
  const uint64_t before = tt::bench::Allocations();
  for (auto _ : state) tw.Update(kFrame, kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(tt::bench::Allocations() - before) / static_cast<double>(state.iterations());
  state.counters["tweens"] = static_cast<double>(tw.activeCount());
}
BENCHMARK(BM_UpdateLiveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start a move with an id and a completion callback, play it a frame, let it end; the record
// goes back to the pool. Once warm this should allocate nothing.
void BM_StartAndFinish(benchmark::State& state) {
  eng::Scene scene;
  auto& tw = scene.Service<eng::TweenManager>();
  auto& go = scene.CreateGameObject("T");
  int completed = 0;
  auto once = [&] {
    tw.Kill(go);
    tw.LocalMove(go.transform(), glm::vec3(1.f), kFrame).SetId("move").OnComplete([&completed] { ++completed; });
    tw.DelayedCall(0.f, [&completed] { ++completed; }, true, 42);
    tw.Update(kFrame, kFrame);
  };
  for (int i = 0; i < 64; ++i) once();  // warm the pool
  const uint64_t before = tt::bench::Allocations();
  for (auto _ : state) once();
  state.counters["allocs_per_start"] =
      static_cast<double>(tt::bench::Allocations() - before) / (2.0 * static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_StartAndFinish);

// A small sequence built, played and finished, as the tray's merge does per match.
void BM_SequenceStartAndFinish(benchmark::State& state) {
  eng::Scene scene;
  auto& tw = scene.Service<eng::TweenManager>();
  auto& go = scene.CreateGameObject("T");
  auto once = [&] {
    eng::Sequence s = tw.NewSequence();
    s.Append(tw.Scale(go.transform(), 0.f, kFrame)).Join(tw.LocalMove(go.transform(), glm::vec3(1.f), kFrame));
    s.AppendCallback([] {});
    tw.Update(kFrame, kFrame);
    tw.Update(kFrame, kFrame);
  };
  for (int i = 0; i < 64; ++i) once();
  const uint64_t before = tt::bench::Allocations();
  for (auto _ : state) once();
  state.counters["allocs_per_sequence"] =
      static_cast<double>(tt::bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SequenceStartAndFinish);

}  // namespace
