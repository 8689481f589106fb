/*
 * Counts down each voice's remaining clip seconds, and only Advance moves that time, so a clip
 * that has run out still reads as playing until the next call.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioClip.h"

namespace eng {

void SilentBackend::Start(int slot, const AudioClip& clip, bool loop, float, float pitch) {
  voices_[slot] = Voice{true, false, loop, pitch, clip.length()};
  // An empty clip ends at once, as a device would report it.
  if (clip.samples() == 0) voices_[slot].playing = false;
}

void SilentBackend::Stop(int slot) { voices_[slot] = Voice{}; }
void SilentBackend::SetPaused(int slot, bool paused) { voices_[slot].paused = paused; }
void SilentBackend::SetPitch(int slot, float pitch) { voices_[slot].pitch = pitch; }
void SilentBackend::SetLoop(int slot, bool loop) { voices_[slot].loop = loop; }
bool SilentBackend::IsPlaying(int slot) { return voices_[slot].playing; }

void SilentBackend::Advance(float seconds) {
  for (Voice& v : voices_) {
    if (!v.playing || v.paused || v.loop) continue;
    // At pitch 2, a step of 0.5 s takes 1 s off, so a 3 s clip ends after 1.5 s.
    v.left -= static_cast<double>(seconds) * v.pitch;
    // The small tolerance absorbs rounding left by many subtractions.
    if (v.left <= 1e-6) v.playing = false;
  }
}

}  // namespace eng
