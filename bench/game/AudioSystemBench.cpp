// The cost of one sound effect on the main thread: AudioSystem::playEffect with the sound
// setting read from the real preferences store, the effect object and its audio source
// made and started, and — amortised — its removal at the end of a frame. On the silent
// output, so the figure is ours, not the mixer's. Target: at most 50 µs per effect.
// Also the path taken when sound is off (one preference read, nothing made).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "audio/AudioSystem.h"
#include "audio/SoundNames.h"
#include "audio/sfxCtrl.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "support/AllocationCounter.h"

namespace {

struct World {
  std::filesystem::path dir;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::App> app;

  World() {
    eng::StaticState::ResetAll();
    eng::Log::SetEnabled(false);
    dir = std::filesystem::temp_directory_path() / ("tt-bench-audio-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    eng::Prefs::Open(dir);
    eng::Audio::Open(eng::AudioOutput::Silent);
    scene = std::make_unique<eng::Scene>();
    app = std::make_unique<eng::App>(*scene);
    tt::AudioSystem::Init();
  }
  ~World() {
    app.reset();
    scene.reset();
    eng::Audio::Close();
    eng::Prefs::Close();
    std::filesystem::remove_all(dir);
  }
};

// Play one effect and take it down again (removal is applied at the end of the frame, so
// a frame runs every 16 effects: a busy moment of play, several effects per frame).
void BM_PlayEffect(benchmark::State& state) {
  World w;
  if (tt::AudioSystem::allMusic().empty()) {
    state.SkipWithError("no clips: run with TT_ASSETS=<build>/assets");
    return;
  }
  int n = 0;
  const uint64_t allocs = tt::bench::Allocations();
  for (auto _ : state) {
    tt::sfxCtrl* fx = tt::AudioSystem::playEffectWithPitch(tt::SoundNames::kMagicCandy, 0.7f, 0.f, 1.f);
    benchmark::DoNotOptimize(fx);
    tt::AudioSystem::RemoveEffect(fx);
    if (++n % 16 == 0) w.app->Frame(eng::App::kFixedStep);
  }
  state.counters["allocs/effect"] =
      benchmark::Counter(static_cast<double>(tt::bench::Allocations() - allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayEffect)->Unit(benchmark::kMicrosecond);

void BM_PlayEffectSoundOff(benchmark::State& state) {
  World w;
  tt::GameData::SetIsSound(false);
  for (auto _ : state) tt::AudioSystem::playEffect(tt::SoundNames::kMagicCandy, 0.7f);
}
BENCHMARK(BM_PlayEffectSoundOff)->Unit(benchmark::kMicrosecond);

}  // namespace
