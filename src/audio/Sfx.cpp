#include "audio/Sfx.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {
struct SfxState {
  bool muted = false;
};
SfxState& S() {
  static SfxState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = SfxState{}; });
}  // namespace

void Sfx::Play(std::string_view name, float volume, float delay, float pitch) {
  (void)registered;
  if (S().muted) return;
  auto clip = eng::AudioClip::Load(std::string(kFolder) + std::string(name));
  if (!clip) return;  // a missing clip plays nothing (the loader logs it)
  eng::VoiceParams p;
  p.volume = volume;
  p.pitch = pitch;
  p.delay = delay;
  eng::Audio::Play(std::move(clip), p);
}

void Sfx::SetMuted(bool muted) { S().muted = muted; }
bool Sfx::muted() { return S().muted; }

}  // namespace tt
