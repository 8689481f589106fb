/*
 * Plays clips straight on engine voices, tracked in a fixed array of streams. PlayEffect cuts the
 * name to a key, gets the clip through Load, takes a stream and stamps it with a rising play
 * number; RemoveEffect finds streams again by the same key. Init merely fills the clip cache
 * early.
 */
#include "audio/NativeSoundPool.h"

#include <array>
#include <map>
#include <memory>
#include <set>

#include "audio/SoundLog.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"

namespace tt {
namespace {

struct Stream {
  eng::VoiceHandle voice;
  std::string sound;
  // Play numbers start at 1, so 0 marks a stream that has not been used yet.
  uint64_t order = 0;
};

struct PoolState {
  std::map<std::string, std::shared_ptr<eng::AudioClip>, std::less<>> clips;
  std::set<std::string, std::less<>> missing;
  std::array<Stream, NativeSoundPool::kStreams> streams{};
  uint64_t plays = 0;
};
PoolState& S() {
  static PoolState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = PoolState{}; });

std::string Key(std::string_view name) {
  // The endings are tried once each in this order: "a.wav.mp3" becomes "a", but "a.mp3.wav"
  // becomes "a.mp3". A name that is nothing but an ending is kept whole.
  for (std::string_view ext : {".mp3", ".wav"})
    if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) name.remove_suffix(ext.size());
  return std::string(name);
}

// The pointer leads into the map's own entry, which later insertions do not move; null means no
// clip. Failed names are remembered, so loading is not tried again.
const std::shared_ptr<eng::AudioClip>* Load(const std::string& key) {
  auto& s = S();
  if (auto it = s.clips.find(key); it != s.clips.end()) return &it->second;
  if (s.missing.count(key)) return nullptr;
  auto clip = eng::AudioClip::Load(eng::Concat(NativeSoundPool::kFolder, "/", key));
  if (!clip) {
    s.missing.insert(key);
    eng::Log::Warning(eng::Concat("native sound '", key, "' has no clip under ", NativeSoundPool::kFolder, "/: silent"));
    return nullptr;
  }
  return &(s.clips[key] = std::move(clip));
}

// A stream whose sound has ended, else the one that started first.
Stream& FreeStream() {
  auto& streams = S().streams;
  Stream* oldest = &streams[0];
  for (Stream& st : streams) {
    if (!eng::Audio::IsPlaying(st.voice)) return st;
    if (st.order < oldest->order) oldest = &st;
  }
  // The old voice must be stopped here, since the caller overwrites its handle. With nine busy
  // streams numbered 4 to 12, number 4 is cut and the new play becomes 13.
  eng::Audio::Stop(oldest->voice);
  return *oldest;
}

}  // namespace

void NativeSoundPool::Init(const std::vector<std::string>& names) {
  (void)registered;
  for (const std::string& name : names) Load(Key(name));
}

// An unset preference reads as 0, not muted. SoundManager uses the same key and value by default,
// so a mute stored by either silences both.
bool NativeSoundPool::IsMute() { return eng::Prefs::GetInt(kMuteKey, 0) == kMuted || !GameData::GetIsSound(); }

void NativeSoundPool::PlayEffect(std::string_view sound, float delay, float volume, float speed) {
  if (IsMute()) return;
  const std::string key = Key(sound);
  const auto* clip = Load(key);
  if (!clip) return;
  // A stream is taken only once the clip is known, so a missing clip never cuts off a playing
  // sound.
  Stream& stream = FreeStream();
  eng::VoiceParams p;
  p.volume = volume;
  p.pitch = speed;
  p.delay = delay > 0.f ? delay : 0.f;
  p.owner = &S();
  stream.voice = eng::Audio::Play(*clip, p);
  stream.sound = key;
  stream.order = ++S().plays;
  SoundLog::Record(key, volume, p.delay);
}

void NativeSoundPool::RemoveEffect(std::string_view sound) {
  const std::string key = Key(sound);
  // Stops every stream that carries the key, not just the latest.
  for (Stream& st : S().streams)
    if (st.sound == key) eng::Audio::Stop(st.voice);
}

int NativeSoundPool::playingStreams() {
  int n = 0;
  for (const Stream& st : S().streams) n += eng::Audio::IsPlaying(st.voice) ? 1 : 0;
  return n;
}

}  // namespace tt
