#pragma once
// AudioService: the scene's hook into the frame for sound. At the end of each frame it lets
// Audio start sounds whose delay ran out and reclaim finished voices. AudioSource (on Awake)
// and Audio::Play create it in the active scene; nothing else needs to.
#include "engine/core/SceneService.h"

namespace eng {

class AudioService final : public SceneService {
 public:
  void EndFrame() override;
};

}  // namespace eng
