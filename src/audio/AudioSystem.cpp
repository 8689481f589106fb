/*
 * Keeps one static state: the clip table, the "sfx" parent and a list of live effects. The play
 * calls all go through Create, which checks the sound setting, finds or makes the parent, looks up
 * the clip, fills in an sfxCtrl and starts it. The list holds raw pointers it does not own, so an
 * effect must leave it before its object is gone; RemoveEffect and sfxCtrl::OnDestroy see to that
 * through Forget. A change of scene, noticed by its serial number, empties the list as a whole.
 */
#include "audio/AudioSystem.h"

#include <algorithm>
#include <set>

#include "audio/sfxCtrl.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "persistence/GameData.h"

namespace tt {
namespace {

struct AudioSystemState {
  std::map<std::string, std::shared_ptr<eng::AudioClip>, std::less<>> allMusic;
  bool loaded = false;
  eng::WeakRef<eng::GameObject> sfxGo;
  uint64_t sceneSerial = 0;
  std::vector<sfxCtrl*> sfxs;
  std::set<std::string, std::less<>> warned;  // names already reported missing
};
AudioSystemState& S() {
  static AudioSystemState s;
  return s;
}
// Assigning a fresh state drops clips, effects and warned names together; loaded turns false
// again, so the next lookup reloads the folder.
const bool registered = eng::StaticState::Register([] { S() = AudioSystemState{}; });

void LoadClips() {
  auto& s = S();
  s.allMusic.clear();
  // The move happens inside the assignment, after clip->name() has been read for the key. If two
  // clips share a name, the later one replaces the earlier.
  for (auto& clip : eng::AudioClip::LoadAll(AudioSystem::kFolder)) s.allMusic[clip->name()] = std::move(clip);
  s.loaded = true;
}

// The "sfx" parent of the active scene, made when missing. Effects of an earlier scene went
// with it, so the live list starts again.
eng::GameObject* Parent() {
  auto& s = S();
  eng::Scene* scene = eng::Scene::Active();
  if (!scene) return nullptr;
  // An object waiting to be destroyed can still be reached through the weak reference, so it is
  // turned down too; new effects would otherwise go away with it.
  if (eng::GameObject* go = s.sfxGo.get(); go && s.sceneSerial == scene->serial() && !go->destroyPending()) return go;
  s.sfxs.clear();
  eng::GameObject& go = scene->CreateGameObject(AudioSystem::kParentName);
  go.SetDontDestroyOnLoad(true);
  s.sfxGo = eng::WeakRef<eng::GameObject>(&go);
  s.sceneSerial = scene->serial();
  return &go;
}

// The live effects, when they belong to the active scene; an earlier scene's are gone.
std::vector<sfxCtrl*>& Live() {
  auto& s = S();
  const eng::Scene* scene = eng::Scene::Active();
  if (!scene || scene->serial() != s.sceneSerial) s.sfxs.clear();
  return s.sfxs;
}

std::shared_ptr<eng::AudioClip> Clip(std::string_view sound) {
  auto& s = S();
  if (!s.loaded) LoadClips();
  if (auto it = s.allMusic.find(sound); it != s.allMusic.end()) return it->second;
  // The insert reports true only for a name not seen before, which limits the warning to one per
  // name until the state is reset.
  if (s.warned.insert(std::string(sound)).second)
    eng::Log::Warning(eng::Concat("sound effect '", sound, "' has no clip under ", AudioSystem::kFolder, "/: silent"));
  return nullptr;
}

}  // namespace

void AudioSystem::Init() {
  (void)registered;
  LoadClips();
  Parent();
}

sfxCtrl* AudioSystem::Create(std::string_view sound, float volume, bool loop, float delay, bool randomPitch, float pitch) {
  if (!GameData::GetIsSound()) return nullptr;
  eng::GameObject* parent = Parent();
  if (!parent) return nullptr;
  eng::GameObject& go = parent->scene().CreateGameObject(kEffectName, &parent->transform());
  auto& fx = go.AddComponent<sfxCtrl>();
  // Begin reads these fields to set up the audio source, so they must all be filled in before it
  // runs. A null clip is allowed here: Begin then destroys the object.
  fx.sfx = Clip(sound);
  fx.volume = volume;
  fx.loop = loop;
  fx.delay = delay;
  fx.randomPitch = randomPitch;
  fx.pitch = pitch;
  // Listed before Begin, so that an effect which destroys itself for want of a clip is already in
  // the list when Forget comes to remove it.
  S().sfxs.push_back(&fx);
  fx.Begin();
  return &fx;
}

void AudioSystem::playEffect(std::string_view sound, float volume) { Create(sound, volume, false, 0.f, false, 1.f); }

sfxCtrl* AudioSystem::playEffectLoop(std::string_view sound, float volume) {
  return Create(sound, volume, true, 0.f, false, 1.f);
}

sfxCtrl* AudioSystem::playEffectWithDelay(std::string_view sound, float volume, float delay, bool randomPitch) {
  return Create(sound, volume, false, delay, randomPitch, 1.f);
}

sfxCtrl* AudioSystem::playEffectWithPitch(std::string_view sound, float volume, float delay, float pitch) {
  return Create(sound, volume, false, delay, false, pitch);
}

void AudioSystem::PlayOneShotEffect(std::string_view sound) { playEffect(sound, 1.f); }

void AudioSystem::Forget(sfxCtrl* effect) {
  // Erasing a pointer that is not in the list does nothing. That matters because RemoveEffect
  // forgets the effect first and OnDestroy then forgets it again.
  auto& v = S().sfxs;
  v.erase(std::remove(v.begin(), v.end(), effect), v.end());
}

void AudioSystem::RemoveEffect(sfxCtrl* effect) {
  if (!effect) return;
  Forget(effect);
  if (!effect->destroyPending()) effect->scene().Destroy(effect->gameObject());
}

void AudioSystem::PauseSound() {
  if (!GameData::GetIsSound()) return;
  // Pausing and resuming only touch the effect's flag and source, never this list, so it can be
  // walked directly.
  for (sfxCtrl* fx : Live()) fx->PauseSfx();
}

void AudioSystem::ResumeSound() {
  if (!GameData::GetIsSound()) return;
  for (sfxCtrl* fx : Live()) fx->ResumeSfx();
}

void AudioSystem::SetGamePaused(bool paused) { eng::Audio::SetPaused(paused); }
bool AudioSystem::IsGamePaused() { return eng::Audio::paused(); }

const std::map<std::string, std::shared_ptr<eng::AudioClip>, std::less<>>& AudioSystem::allMusic() {
  if (!S().loaded) LoadClips();
  return S().allMusic;
}
const std::vector<sfxCtrl*>& AudioSystem::sfxs() { return Live(); }
eng::GameObject* AudioSystem::sfxGo() { return S().sfxGo.get(); }

}  // namespace tt
