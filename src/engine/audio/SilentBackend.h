#pragma once
// SilentBackend: the sound output with no device (headless runs, tests, machines without
// sound). It plays nothing but keeps each voice's position, so a clip of length L at pitch p
// stops being "playing" after L / p seconds of unpaused, unscaled time, exactly as a device
// would — game logic that waits for a sound behaves the same with and without one.
#include <array>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentBackend final : public AudioBackend {
 public:
  static constexpr int kSlots = 32;

  bool silent() const override { return true; }
  void Start(int slot, const AudioClip& clip, bool loop, float gain, float pitch) override;
  void Stop(int slot) override;
  void SetPaused(int slot, bool paused) override;
  void SetGain(int, float) override {}
  void SetPitch(int slot, float pitch) override;
  void SetLoop(int slot, bool loop) override;
  bool IsPlaying(int slot) override;
  void Advance(float seconds) override;
  void SetMasterGain(float) override {}
  void ReleaseBuffer(uint32_t) override {}

 private:
  struct Voice {
    bool playing = false, paused = false, loop = false;
    float pitch = 1;
    double left = 0;  // clip seconds still to play
  };
  std::array<Voice, kSlots> voices_{};
};

}  // namespace eng
