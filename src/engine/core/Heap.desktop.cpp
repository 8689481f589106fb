/*
 * Sums glibc's in-use arena bytes and its separately counted mapped blocks.
 */
#include <malloc.h>

#include "engine/core/Heap.h"

namespace eng {

size_t HeapBytesInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace eng
