#pragma once
// Easing: the standard Penner easing curves. Evaluate maps normalised time t in [0, 1] to
// eased progress; every curve gives 0 at t = 0 and 1 at t = 1, and Back and Elastic overshoot
// in between (progress outside [0, 1]).
//
//   float p = eng::Easing::Evaluate(eng::Ease::OutBack, 0.5f);   // 1.0877
//
// Tweens apply the ease to each loop's own time. It does not interpolate values: a tween does
// that with the eased progress.
#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

class Easing {
 public:
  // The ease a tween gets unless told otherwise.
  static constexpr Ease kDefault = Ease::OutQuad;
  static constexpr float kBackOvershoot = 1.70158f;
  static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;

  // t is clamped to [0, 1]. param: Back's overshoot (default 1.70158) or Elastic's amplitude
  // (default 1); a negative param means the default. period: Elastic's period as a fraction
  // of the duration; <= 0 means the default (0.3, or 0.45 for InOutElastic).
  static float Evaluate(Ease ease, float t, float param = -1.f, float period = 0.f);
};

}  // namespace eng
