// The browser's vibration call, where the browser has one (phones' browsers mostly do; some
// have none). It takes a duration only, so the strength is not used. Before the player's first
// touch on the page the browser refuses it (and says so on the console): nothing is asked then.
#include <emscripten.h>

#include "engine/device/Rumble.h"

namespace eng {
namespace {

EM_JS(int, Vibrate, (int milliseconds), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
  try {
    return navigator.vibrate(milliseconds) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

}  // namespace

bool Rumble::Play(float, uint32_t milliseconds) { return milliseconds > 0 && Vibrate(static_cast<int>(milliseconds)) != 0; }

void Rumble::Close() {}

}  // namespace eng
