// The web's allocator (dlmalloc) has the older mallinfo, whose fields are ints: enough for a
// wasm heap, which stays under 2 GB.
#include <malloc.h>

#include "engine/core/Heap.h"

namespace eng {

size_t HeapBytesInUse() {
  const struct mallinfo info = ::mallinfo();
  return static_cast<size_t>(info.uordblks) + static_cast<size_t>(info.hblkhd);
}

}  // namespace eng
