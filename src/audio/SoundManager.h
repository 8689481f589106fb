#pragma once
// SoundManager: a scene singleton that plays effects from pools of ready audio sources, one
// pool per clip of "Sounds/" (a source is busy while it plays and comes back by itself), for
// an effect repeated often enough that making an object per play would be waste.
//
//   scene.CreateGameObject("SoundManager").AddComponent<tt::SoundManager>();
//   tt::SoundManager::I()->PlayEffect("Clock", 0.f, 1.f);
//   tt::SoundManager::I()->SetIsMute(true);        // stores muteTrueValue under muteKey
//
// Silent while muted (the preference muteKey holds muteTrueValue) or while the player's
// sound setting is off. A name with no clip logs a warning once and plays nothing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "board/AudioPooling.h"
#include "engine/core/Singleton.h"

namespace tt {

class SoundManager : public eng::MonoSingleton<SoundManager> {
 public:
  static constexpr const char* kFolder = "Sounds";
  // Configured fields: the mute preference and its true value.
  std::string muteKey = "mute";
  int muteTrueValue = 1;
  int muteFalseValue = 0;

  void PlayEffect(std::string_view sound, float delay, float volume);
  void SetIsMute(bool mute);
  bool IsMute() const;
  // Sources made so far for a clip (tests): the pool grows only when all are busy.
  size_t PoolSize(std::string_view sound) const;

 protected:
  void Awake() override;

 private:
  struct ClipPool;
  std::map<std::string, std::shared_ptr<ClipPool>, std::less<>> _pools;
  std::set<std::string, std::less<>> _warned;
};

}  // namespace tt
