#pragma once
// Effects: whole-buffer processing — a small room reverb (Schroeder: four damped combs into
// two all-passes, decorrelated per channel), a feedback echo, and the finishing steps every
// clip goes through (DC removal, click-free edges, normalising the peak).
#include "Buffer.h"

namespace tt::synth {

class Effects {
 public:
  // mix: wet level added to the dry signal; room 0..1 sets the decay.
  static void Reverb(Buffer& b, float mix, float room = 0.7f, float damp = 0.3f);
  static void Echo(Buffer& b, double delaySeconds, float feedback, float mix);
  static void Gain(Buffer& b, float gain);
  // Removes DC, scales the peak to `peak` (linear), and for one-shots fades the first
  // fadeIn and last fadeOut seconds (raised cosine) so the clip starts and ends at zero.
  static void Finish(Buffer& b, float peak, bool loop, double fadeIn = 0.002, double fadeOut = 0.012);
};

}  // namespace tt::synth
