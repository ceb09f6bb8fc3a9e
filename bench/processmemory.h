#pragma once

#include <cstddef>

// The process's resident memory, from /proc/self.
std::size_t ResidentBytes();

// The highest resident memory since the last ResetPeakResident (or since the start).
std::size_t PeakResidentBytes();
void ResetPeakResident();

// The bytes that the heap has handed out and not yet taken back, on every thread. Unlike the
// resident size it does not count freed memory that the allocator keeps for later.
std::size_t HeapBytesInUse();
