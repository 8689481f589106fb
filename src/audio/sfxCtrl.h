#pragma once
// sfxCtrl: one live sound effect of AudioSystem, on its own object under "sfx". When it
// starts (AudioSystem starts it at once) it adds an audio source with its clip, volume, loop flag and pitch (random in
// [0.8, 1.0] with randomPitch) and plays at once or after its delay; a missing clip makes it
// destroy its object instead. A one-shot lives for twice its clip's length after its delay,
// then drops out of AudioSystem's list and destroys its object; a loop lives until removed.
//
//   sfxCtrl* fx = AudioSystem::playEffectLoop("Clock", 1.f);
//   fx->PauseSfx();  fx->ResumeSfx();        // pausing twice and resuming once: playing
//   AudioSystem::RemoveEffect(fx);
//
// Its clock counts unscaled seconds and stands still while it is paused and while the
// engine's global audio pause (the game pause) holds, so a paused game never cuts an effect.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace tt {

class sfxCtrl : public eng::Component {
 public:
  static constexpr float kMinRandomPitch = 0.8f, kMaxRandomPitch = 1.f;
  static constexpr float kLifeInClipLengths = 2.f;

  std::shared_ptr<eng::AudioClip> sfx;
  float volume = 1.f;
  bool loop = false;
  float delay = 0.f;  // unscaled seconds
  bool randomPitch = false;
  float pitch = 1.f;
  float totalTime = 0.f;
  float curTime = 0.f;
  bool isPause = false;
  eng::AudioSource* AS = nullptr;

  void PauseSfx();
  void ResumeSfx();
  // What Start does, done at once: AudioSystem begins an effect in the frame it is asked
  // for, so a press and its sound land on the same frame. Later calls do nothing.
  void Begin();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool begun_ = false;
};

}  // namespace tt
