/*
 * Passes the end of each frame on to Audio's voice update.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/Audio.h"

namespace eng {

void AudioService::EndFrame() { Audio::Update(); }

}  // namespace eng
