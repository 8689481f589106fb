#pragma once
// AllocationCounter: counts every allocation the process makes through operator new, so a
// benchmark can report how many its measured work makes (read as a difference around it).
// Linked into every benchmark executable; it replaces the global operator new and delete.
#include <cstdint>

namespace tt::bench {

uint64_t Allocations();
uint64_t AllocatedBytes();

}  // namespace tt::bench
