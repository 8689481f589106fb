#pragma once
// AudioListener: the global sound controls, the way game code reads them.
//
//   eng::AudioListener::SetPaused(true);    // every sound holds where it is
//   if (eng::AudioListener::paused()) ...   // the game reads this as its own pause
//   eng::AudioListener::SetMute(true);      // sounds run on, unheard
//
// Pause freezes playback and delays (sounds resume where they stopped; voices played with
// ignoreListenerPause go on). Mute and volume change loudness only, never timing.
#include "engine/audio/Audio.h"

namespace eng {

class AudioListener {
 public:
  static void SetPaused(bool paused) { Audio::SetPaused(paused); }
  static bool paused() { return Audio::paused(); }
  // Master volume, 0..1.
  static void SetVolume(float volume) { Audio::SetVolume(volume); }
  static float volume() { return Audio::volume(); }
  static void SetMute(bool mute) { Audio::SetMute(mute); }
  static bool muted() { return Audio::muted(); }
};

}  // namespace eng
