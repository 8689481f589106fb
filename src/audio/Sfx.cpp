/*
 * Puts a mute flag of its own in front of AudioSystem: Play tests only that flag, since
 * AudioSystem::Create checks the sound setting itself, while muted() reports both.
 */
#include "audio/Sfx.h"

#include "audio/AudioSystem.h"
#include "engine/core/StaticState.h"
#include "persistence/GameData.h"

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
  AudioSystem::playEffectWithPitch(name, volume, delay, pitch);
}

void Sfx::SetMuted(bool muted) { S().muted = muted; }
bool Sfx::muted() { return S().muted || !GameData::GetIsSound(); }

}  // namespace tt
