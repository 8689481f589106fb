#pragma once
// AudioSystem: the game's sound-effect player, used for nearly every effect. Each effect is
// a clip of "Sounds/" addressed by name; each play makes a live effect object (sfxCtrl)
// under the scene object "sfx", which plays it and cleans itself up.
//
//   tt::AudioSystem::Init();                                   // once, when the game scene is built
//   tt::AudioSystem::playEffect(SoundNames::kMatch, 1.f);      // one-shot
//   sfxCtrl* tick = tt::AudioSystem::playEffectLoop("Clock", 1.f);
//   tt::AudioSystem::RemoveEffect(tick);                      // loops are removed by their caller
//
// Every call obeys the player's sound setting (GameData::GetIsSound): with sound off nothing
// is created or played and the calls that return an effect return null. A name with no clip
// logs a warning once and its effect ends silently when it starts. Playing before Init (or
// in a new scene) makes the clip table and the "sfx" parent on demand. The engine's global
// audio pause is the game pause (SetGamePaused); PauseSound and ResumeSound hold and release
// the live effects themselves. With no sound device the engine plays on its silent output,
// which keeps time like a real one. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

namespace tt {

class sfxCtrl;

class AudioSystem {
 public:
  static constexpr const char* kFolder = "Sounds";
  static constexpr const char* kParentName = "sfx";
  static constexpr const char* kEffectName = "sfx_effect";

  // Loads every clip under "Sounds/" and makes the "sfx" parent in the active scene.
  static void Init();
  static void playEffect(std::string_view sound, float volume);
  static sfxCtrl* playEffectLoop(std::string_view sound, float volume);
  static sfxCtrl* playEffectWithDelay(std::string_view sound, float volume, float delay, bool randomPitch);
  static sfxCtrl* playEffectWithPitch(std::string_view sound, float volume, float delay, float pitch);
  static void PlayOneShotEffect(std::string_view sound);
  // Drops the effect from the live list and destroys its object (stopping its sound).
  static void RemoveEffect(sfxCtrl* effect);
  static void PauseSound();
  static void ResumeSound();
  // The engine's global audio pause, doubling as the game pause.
  static void SetGamePaused(bool paused);
  static bool IsGamePaused();

  // The clip table (name → clip) and the live effects.
  static const std::map<std::string, std::shared_ptr<eng::AudioClip>, std::less<>>& allMusic();
  static const std::vector<sfxCtrl*>& sfxs();
  static eng::GameObject* sfxGo();

  // An effect object going away takes itself off the list (sfxCtrl::OnDestroy).
  static void Forget(sfxCtrl* effect);

 private:
  static sfxCtrl* Create(std::string_view sound, float volume, bool loop, float delay, bool randomPitch, float pitch);
};

}  // namespace tt
