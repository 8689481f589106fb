/*
 * Supplies the desktop's empty hook, so callers need no platform check.
 */
#include "engine/audio/AudioUnlock.h"

namespace eng {

void AudioUnlock::AfterContextMade() {}

}  // namespace eng
