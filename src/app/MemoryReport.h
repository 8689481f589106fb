#pragma once
// MemoryReport: `trinket-tray --memory-report`. Samples the process's memory at the end of
// every frame and, when the scene is torn down, prints one line on stdout:
//
//   memory: heap peak 21.4 MB (last frame 19.8 MB), resident peak 96.2 MB (last frame 94.0 MB), 3600 frames
//
//   scene.CreateGameObject("MemoryReport").AddComponent<tt::MemoryReport>();
//
// The heap is what the C allocator has handed out and not yet had back (its arenas' blocks in
// use plus its mapped large blocks), so it counts every library's mallocs in the process too
// (in a window, the GL driver's). Resident is the kernel's VmRSS; its peak is VmHWM, the true
// high-water mark. The heap peak is the largest figure seen at a frame's end, not inside one.
// Under a sanitizer build the allocator is the sanitizer's and the heap figures read 0.
#include <cstdint>

#include "engine/core/Component.h"

namespace tt {

class MemoryReport : public eng::Component {
 public:
  struct Sample {
    uint64_t heapBytes = 0;      // in use by the C allocator
    uint64_t residentKb = 0;     // VmRSS
    uint64_t residentPeakKb = 0; // VmHWM
  };
  static Sample Now();

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Sample _last;
  uint64_t _heapPeak = 0;
  int64_t _frames = 0;
};

}  // namespace tt
