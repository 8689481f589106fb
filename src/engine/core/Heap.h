#pragma once
// Heap: bytes the C allocator has handed out and not taken back (small blocks and mapped
// ones alike), for the memory reports.
#include <cstddef>

namespace eng {

size_t HeapBytesInUse();

}  // namespace eng
