/*
 * Plays sounds through a fixed table of voices on top of one back end, and tracks what the back
 * end does not: start delays, the two reasons for a pause, and which handles are still current.
 * Play claims a slot and returns it with the slot's generation; later calls with a handle go
 * through Find, which first brings the table up to the clock. A voice therefore passes from
 * waiting to started to released inside Sync, without callbacks. Pause, volume and mute live
 * beside the voices and survive closing and reopening the output, while voices do not.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace eng {
namespace {

// Slot numbers go to the back ends unchanged, so all the tables must have the same size.
static_assert(Audio::kMaxVoices == SilentBackend::kSlots && Audio::kMaxVoices == OpenAlBackend::kSlots);

// One slot of the table. Active without started means waiting for its delay; only a started voice
// is known to the back end. The generation begins at 1, so a default handle, which holds 0, does
// not match a fresh slot.
struct Voice {
  uint32_t generation = 1;
  bool active = false;
  bool started = false;       // handed to the back end (false during the delay)
  bool selfPaused = false;
  std::shared_ptr<const AudioClip> clip;
  VoiceParams params;
  double delayLeft = 0;
  uint64_t order = 0;         // when it was played, for taking the oldest voice
};

struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  uint64_t deviceSerial = 0;  // 0: no device copies can be current
  // Goes on counting through Close and Reset, so a clip that still holds an old device's serial
  // cannot match a newer device.
  uint64_t nextSerial = 1;
  std::string deviceName;
  std::array<Voice, Audio::kMaxVoices> voices{};
  uint64_t playCount = 0;
  double lastSync = 0;
  bool paused = false, muted = false;
  float volume = 1;

  void Reset() {
    Audio::Close();
    paused = muted = false;
    volume = 1;
  }
};

// Never destroyed: clips cached elsewhere may hand buffers back during exit.
AudioState& S() {
  static AudioState* s = new AudioState;
  return *s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

float ClampVolume(float v) { return std::clamp(v, 0.f, 1.f); }
float ClampPitch(float p) { return std::clamp(p, Audio::kMinPitch, Audio::kMaxPitch); }

AudioBackend& Backend() {
  if (!S().backend) Audio::Open(AudioOutput::Silent);
  return *S().backend;
}

bool HeldByListener(const Voice& v) { return S().paused && !v.params.ignoreListenerPause; }
// A voice can be held by its own pause and by the listener's at once, and sounds only when neither
// applies.
bool BackendPaused(const Voice& v) { return v.selfPaused || HeldByListener(v); }

void ApplyMasterGain() { Backend().SetMasterGain(S().muted ? 0.f : S().volume); }

// Frees a slot and makes its handles stale by raising the generation. The back end stops first
// because dropping the clip may destroy it, and its destructor hands back the buffer the slot was
// playing.
void Release(int slot) {
  Voice& v = S().voices[slot];
  if (v.started) Backend().Stop(slot);
  v.active = v.started = v.selfPaused = false;
  v.clip.reset();
  ++v.generation;
}

void StartNow(int slot) {
  Voice& v = S().voices[slot];
  v.started = true;
  Backend().Start(slot, *v.clip, v.params.loop, v.params.volume, v.params.pitch);
  // A sound played while the listener is paused is started and held at once, so it waits at its
  // beginning.
  if (BackendPaused(v)) Backend().SetPaused(slot, true);
}

// Brings every voice up to the clock: time passes for the silent output, delays run down,
// finished voices are freed. Called before any query so answers are never a frame stale.
void Sync() {
  auto& s = S();
  AudioBackend& backend = Backend();
  const double now = Time::Main().unscaledTimeAsDouble();
  const double dt = std::max(0.0, now - s.lastSync);  // the clock may have been reset
  s.lastSync = now;
  // Runs before the loop, so a voice started in this pass is not charged for time before its
  // start.
  if (dt > 0) backend.Advance(static_cast<float>(dt));
  for (int i = 0; i < Audio::kMaxVoices; ++i) {
    Voice& v = s.voices[i];
    if (!v.active) continue;
    if (!v.started) {
      // A held delay stands still, and since lastSync has already moved on, the paused time is not
      // charged later either.
      if (v.selfPaused || HeldByListener(v)) continue;
      v.delayLeft -= dt;
      // With 0.05 s left and a step of 0.1 s the clip starts now from its beginning; the 0.05 s
      // overshoot is not skipped.
      if (v.delayLeft <= 0) StartNow(i);
      continue;
    }
    if (!backend.IsPlaying(i)) Release(i);
  }
}

// Returns the voice only if the handle's generation is still current. After slot 3 is released at
// generation 5 it holds 6, so the handle {3, 5} gives null.
Voice* Find(VoiceHandle h) {
  if (!h.valid() || h.slot >= Audio::kMaxVoices) return nullptr;
  Sync();
  Voice& v = S().voices[h.slot];
  return v.active && v.generation == h.generation ? &v : nullptr;
}

// Takes the first inactive slot, else releases the non-looping voice with the lowest order, even
// one still waiting for its delay. With orders 7, 4 (looping) and 5, the voice with 5 goes.
// Returns -1 when every voice loops.
int FreeSlot() {
  auto& s = S();
  int oldest = -1;
  for (int i = 0; i < Audio::kMaxVoices; ++i) {
    const Voice& v = s.voices[i];
    if (!v.active) return i;
    if (!v.params.loop && (oldest < 0 || v.order < s.voices[oldest].order)) oldest = i;
  }
  if (oldest >= 0) Release(oldest);
  return oldest;
}

}  // namespace

void Audio::Open(AudioOutput output) {
  (void)registered;
  Close();
  auto& s = S();
  const uint64_t serial = s.nextSerial++;
  if (output == AudioOutput::Device) {
    std::string why;
    if (auto al = OpenAlBackend::Open(serial, &why)) {
      s.deviceName = al->deviceName();
      s.backend = std::move(al);
      Log::Info(Concat("audio: output on ", s.deviceName));
    } else {
      Log::Info(Concat("audio: ", why, ", silent output"));
    }
  }
  if (!s.backend) s.backend = std::make_unique<SilentBackend>();
  s.deviceSerial = serial;
  s.lastSync = Time::Main().unscaledTimeAsDouble();
  // The back end must be set by now: ApplyMasterGain goes through Backend(), which would otherwise
  // call Open again.
  ApplyMasterGain();
}

void Audio::Close() {
  auto& s = S();
  if (!s.backend) return;
  // Voices let go of their clips first; buffers of this device are then freed with it.
  for (int i = 0; i < kMaxVoices; ++i)
    if (s.voices[i].active) Release(i);
  // Clips that outlive the device still carry its serial; with 0 here their later ReleaseBuffer
  // calls are ignored.
  s.deviceSerial = 0;
  s.deviceName.clear();
  s.backend.reset();
}

bool Audio::isOpen() { return S().backend != nullptr; }
bool Audio::silent() { return Backend().silent(); }
std::string Audio::deviceName() { return S().deviceName; }

VoiceHandle Audio::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  if (!clip) return {};
  // Delays and reclaiming need the per-frame update even when no AudioSource exists.
  if (Scene* scene = Scene::Active()) scene->Service<AudioService>();
  // Frees finished voices first, so FreeSlot does not cut off a running sound while an ended one
  // still holds a slot.
  Sync();
  const int slot = FreeSlot();
  if (slot < 0) {
    Log::Info(Concat("audio: every voice is looping, not played: ", clip->name()));
    return {};
  }
  Voice& v = S().voices[slot];
  v.active = true;
  v.started = v.selfPaused = false;
  v.clip = std::move(clip);
  v.params = params;
  v.params.volume = ClampVolume(params.volume);
  v.params.pitch = ClampPitch(params.pitch);
  v.delayLeft = std::max(0.f, params.delay);
  v.order = ++S().playCount;
  if (v.delayLeft <= 0) StartNow(slot);
  // The generation is read after FreeSlot, which raises it when it takes over a voice.
  return {static_cast<uint16_t>(slot), v.generation};
}

VoiceHandle Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
  VoiceParams p;
  p.volume = volume;
  p.pitch = pitch;
  return Play(std::move(clip), p);
}

void Audio::Stop(VoiceHandle h) {
  if (Find(h)) Release(h.slot);
}

void Audio::StopOwnedBy(const void* owner) {
  // Null is refused because voices played without an owner carry it, and they would all match.
  if (!owner || !S().backend) return;
  for (int i = 0; i < kMaxVoices; ++i)
    if (S().voices[i].active && S().voices[i].params.owner == owner) Release(i);
}

bool Audio::IsPlaying(VoiceHandle h) {
  const Voice* v = Find(h);
  return v && !v->selfPaused;
}

bool Audio::AnyPlaying(const void* owner) {
  if (!owner || !S().backend) return false;
  Sync();
  for (const Voice& v : S().voices)
    if (v.active && !v.selfPaused && v.params.owner == owner) return true;
  return false;
}

void Audio::SetVoicePaused(VoiceHandle h, bool paused) {
  Voice* v = Find(h);
  if (!v || v->selfPaused == paused) return;
  v->selfPaused = paused;
  // Sends the combined state, so unpausing a voice during a listener pause leaves it held.
  if (v->started) Backend().SetPaused(h.slot, BackendPaused(*v));
}

void Audio::SetVoiceVolume(VoiceHandle h, float volume) {
  if (Voice* v = Find(h)) {
    v->params.volume = ClampVolume(volume);
    // A waiting voice only stores the value; StartNow passes it on when the delay ends. Pitch and
    // loop work the same way.
    if (v->started) Backend().SetGain(h.slot, v->params.volume);
  }
}

void Audio::SetVoicePitch(VoiceHandle h, float pitch) {
  if (Voice* v = Find(h)) {
    v->params.pitch = ClampPitch(pitch);
    if (v->started) Backend().SetPitch(h.slot, v->params.pitch);
  }
}

void Audio::SetVoiceLoop(VoiceHandle h, bool loop) {
  if (Voice* v = Find(h)) {
    v->params.loop = loop;
    if (v->started) Backend().SetLoop(h.slot, loop);
  }
}

int Audio::activeVoices() {
  if (!S().backend) return 0;
  Sync();
  return static_cast<int>(std::count_if(S().voices.begin(), S().voices.end(), [](const Voice& v) { return v.active; }));
}

void Audio::SetPaused(bool paused) {
  Sync();  // time up to now counts as played
  auto& s = S();
  if (s.paused == paused) return;
  s.paused = paused;
  for (int i = 0; i < kMaxVoices; ++i) {
    const Voice& v = s.voices[i];
    // Voices with their own pause are skipped: they are already held, and resuming the listener
    // must not start them. Waiting voices need no call, since Sync checks the pause itself.
    if (v.active && v.started && !v.params.ignoreListenerPause && !v.selfPaused) Backend().SetPaused(i, paused);
  }
}

bool Audio::paused() { return S().paused; }

void Audio::SetVolume(float volume) {
  S().volume = ClampVolume(volume);
  ApplyMasterGain();
}
float Audio::volume() { return S().volume; }

void Audio::SetMute(bool mute) {
  S().muted = mute;
  ApplyMasterGain();
}
bool Audio::muted() { return S().muted; }

void Audio::Update() {
  // Does not open an output merely because a frame ended.
  if (S().backend) Sync();
}

void Audio::ReleaseBuffer(uint64_t deviceSerial, uint32_t buffer) {
  auto& s = S();
  // Buffer numbers mean something only to the device that made them. A copy from serial 1 is
  // ignored once serial 2 is open.
  if (s.backend && deviceSerial == s.deviceSerial) s.backend->ReleaseBuffer(buffer);
}

}  // namespace eng
