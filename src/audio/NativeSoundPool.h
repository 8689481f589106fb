#pragma once
// NativeSoundPool: the low-latency sound pool a phone offers for tiny UI sounds — a fixed
// set of kStreams streams playing preloaded clips from "Musics/", with no scene objects at
// all. Clips are keyed by their file name without extension (".mp3" and ".wav" are cut).
//
//   tt::NativeSoundPool::Init({"button.mp3"});
//   tt::NativeSoundPool::PlayEffect("button", 0.f, 1.f, 1.f);   // delay s, volume, rate
//   tt::NativeSoundPool::RemoveEffect("button");                // stops its stream
//
// Silent while the preference "mute" holds 1 or the player's sound setting is off. A play
// with every stream busy takes the stream that started first. A name not given to Init is
// loaded on first play; a missing clip logs a warning once and plays nothing. It plays on
// the engine's voices, so the global audio pause holds it too. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class NativeSoundPool {
 public:
  static constexpr int kStreams = 9;
  static constexpr const char* kFolder = "Musics";
  static constexpr const char* kMuteKey = "mute";
  static constexpr int kMuted = 1;

  static void Init(const std::vector<std::string>& names);
  static void PlayEffect(std::string_view sound, float delay, float volume, float speed);
  static void RemoveEffect(std::string_view sound);
  static bool IsMute();
  // Streams sounding now (tests).
  static int playingStreams();
};

}  // namespace tt
