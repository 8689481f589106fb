/*
 * Samples heap and resident memory each frame and prints the peaks at teardown. LateUpdate keeps
 * the latest sample and tracks the heap peak itself, while the resident peak is read ready-made
 * from the kernel.
 */
#include "app/MemoryReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Heap.h"

namespace tt {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

MemoryReport::Sample MemoryReport::Now() {
  Sample s;
  s.heapBytes = eng::HeapBytesInUse();
  // Where this file cannot be opened, both resident figures stay 0.
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      unsigned long long kb = 0;
      if (std::sscanf(line, "VmRSS: %llu kB", &kb) == 1) s.residentKb = kb;
      if (std::sscanf(line, "VmHWM: %llu kB", &kb) == 1) s.residentPeakKb = kb;
    }
    std::fclose(f);
  }
  return s;
}

void MemoryReport::LateUpdate() {
  _last = Now();
  _heapPeak = std::max(_heapPeak, _last.heapBytes);
  ++_frames;
}

void MemoryReport::OnDestroy() {
  // Heap figures are in bytes and resident ones in kB, hence the two divisors.
  std::printf("memory: heap peak %.1f MB (last frame %.1f MB), resident peak %.1f MB (last frame %.1f MB), %lld frames\n",
              static_cast<double>(_heapPeak) / kMiB, static_cast<double>(_last.heapBytes) / kMiB,
              static_cast<double>(_last.residentPeakKb) / 1024.0, static_cast<double>(_last.residentKb) / 1024.0,
              static_cast<long long>(_frames));
  std::fflush(stdout);
}

}  // namespace tt
