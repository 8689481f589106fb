// Sound's cost per frame: the end-of-frame update with a full voice table, and starting a
// pooled one-shot (the busiest call during a match: several effects in one frame). Both
// run on the silent output, so the figure is ours, not the mixer's. Target: well under
// 5 µs per frame update with 32 voices, no allocation per call.
#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Clock.h"
#include "engine/core/StaticState.h"

namespace {

std::shared_ptr<eng::AudioClip> Clip(float seconds) {
  return eng::AudioClip::FromWav("bench", {44100, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 44100), 1)});
}

void BM_AudioUpdateFullTable(benchmark::State& state) {
  eng::StaticState::ResetAll();
  eng::Audio::Open(eng::AudioOutput::Silent);
  auto clip = Clip(1.f);
  eng::VoiceParams loop;
  loop.loop = true;
  for (int i = 0; i < eng::Audio::kMaxVoices; ++i) eng::Audio::Play(clip, loop);
  for (auto _ : state) {
    eng::Time::Main().Advance(1.f / 60);
    eng::Audio::Update();
  }
  eng::Audio::Close();
}
BENCHMARK(BM_AudioUpdateFullTable);

void BM_PlayOneShotIntoABusyTable(benchmark::State& state) {
  eng::StaticState::ResetAll();
  eng::Audio::Open(eng::AudioOutput::Silent);
  auto clip = Clip(10.f);  // never ends: every play takes the oldest voice
  for (auto _ : state) benchmark::DoNotOptimize(eng::Audio::PlayOneShot(clip, 0.8f));
  eng::Audio::Close();
}
BENCHMARK(BM_PlayOneShotIntoABusyTable);

}  // namespace
