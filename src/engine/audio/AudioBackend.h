#pragma once
// AudioBackend: what Audio needs of a sound output — a fixed set of voices addressed by
// slot (0 .. Audio::kMaxVoices − 1), each playing one clip with its own gain, pitch and loop
// flag, and a master gain. Two implementations: OpenAlBackend (a real or null OpenAL
// device) and SilentBackend (no device: it only keeps time, so a sound still "ends" after
// its length). Used only by Audio; game code never sees a back end.
#include <cstdint>

namespace eng {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool silent() const = 0;
  // Starts the clip from its beginning on the slot, replacing what it played.
  virtual void Start(int slot, const AudioClip& clip, bool loop, float gain, float pitch) = 0;
  virtual void Stop(int slot) = 0;
  virtual void SetPaused(int slot, bool paused) = 0;
  virtual void SetGain(int slot, float gain) = 0;
  virtual void SetPitch(int slot, float pitch) = 0;
  virtual void SetLoop(int slot, bool loop) = 0;
  // Started and not yet at its end (a paused slot still counts).
  virtual bool IsPlaying(int slot) = 0;
  // Unscaled seconds of unpaused time since the last call; only a back end that keeps its
  // own time (the silent one) needs it.
  virtual void Advance(float seconds) = 0;
  virtual void SetMasterGain(float gain) = 0;
  // Drops a device copy made by this back end.
  virtual void ReleaseBuffer(uint32_t buffer) = 0;
};

}  // namespace eng
