/*
 * Makes one ClipPool per clip in Awake, and PlayEffect then borrows a source from the pool of the
 * named clip. A ClipPool is both the template that builds sources and the holder of the pool that
 * uses this template.
 */
#include "audio/SoundManager.h"

#include "audio/SoundLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"

namespace tt {

// A clip's source template and its pool. Sources live under the manager's object.
struct SoundManager::ClipPool final : eng::Prefab {
  // The base reads the clip's name before the clip is moved into its member. The pool is declared
  // last, so clip and owner are ready when it is constructed, and it receives this object's
  // address, so a ClipPool must not be copied or moved.
  ClipPool(std::shared_ptr<eng::AudioClip> c, eng::Scene& scene, eng::Transform* parent)
      : eng::Prefab(c->name()), clip(std::move(c)), owner(parent), pool(this, scene) {}

  // The parent passed in is ignored: sources go under owner, the manager's transform.
  eng::GameObject& Instantiate(eng::Scene& scene, eng::Transform*) const override {
    eng::GameObject& go = scene.CreateGameObject(name(), owner);
    auto& source = go.AddComponent<eng::AudioSource>();
    source.SetClip(clip);
    source.SetLoop(false);
    source.SetVolume(1.f);
    ++made;
    return go;
  }

  std::shared_ptr<eng::AudioClip> clip;
  eng::Transform* owner;
  mutable size_t made = 0;
  SoundPool pool;
};

void SoundManager::Awake() {
  for (auto& clip : eng::AudioClip::LoadAll(kFolder)) {
    // The name is copied first because the right side of the assignment below is evaluated before
    // the index, when clip has already been moved from.
    const std::string name = clip->name();
    _pools[name] = std::make_shared<ClipPool>(std::move(clip), scene(), &transform());
  }
}

bool SoundManager::IsMute() const { return eng::Prefs::GetInt(muteKey, muteFalseValue) == muteTrueValue; }

void SoundManager::SetIsMute(bool mute) { eng::Prefs::SetInt(muteKey, mute ? muteTrueValue : muteFalseValue); }

void SoundManager::PlayEffect(std::string_view sound, float delay, float volume) {
  if (IsMute() || !GameData::GetIsSound()) return;
  const auto it = _pools.find(sound);
  if (it == _pools.end()) {
    if (_warned.insert(std::string(sound)).second)
      eng::Log::Warning(eng::Concat("sound effect '", sound, "' has no clip under ", kFolder, "/: silent"));
    return;
  }
  eng::AudioSource* source = it->second->pool.Get();
  if (!source) return;
  // A reused source still has the volume of its last play, so it is set each time.
  source->SetVolume(volume);
  if (delay > 0.f) source->PlayDelayed(delay);
  else source->Play();
  SoundLog::Record(sound, volume, delay);
}

size_t SoundManager::PoolSize(std::string_view sound) const {
  const auto it = _pools.find(sound);
  return it == _pools.end() ? 0 : it->second->made;
}

}  // namespace tt
