// OpenAL here plays through Web Audio contexts (AL.contexts of the OpenAL library's script).
// The browser lets one start only in the handler of a gesture that grants activation, which a
// touch's start does not (its end does), and may suspend it again later; so every such event
// tries, not only the first.
#include <emscripten.h>

#include "engine/audio/AudioUnlock.h"

namespace eng {
namespace {

EM_JS(void, ResumeSoundOnGestures, (), {
  if (Module.ttAudioUnlock) return;
  Module.ttAudioUnlock = true;
  var resume = function() {
    if (typeof AL === 'undefined' || AL.paused) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;  // it would only be refused
    for (var id in AL.contexts) {
      var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ac && ac.state === 'suspended') ac.resume().catch(function() {});
    }
  };
  ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function(type) {
    window.addEventListener(type, resume, true);
  });
});

}  // namespace

void AudioUnlock::AfterContextMade() { ResumeSoundOnGestures(); }

}  // namespace eng
