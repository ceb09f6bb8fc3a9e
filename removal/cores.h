#pragma once

#include <cstddef>

// How a run spreads its work over the machine: the same for linesift-cli and the windows.

// About 5,000 lines of the usual lengths: a worker's share of a block is long next to the
// hand-over, and a few blocks a worker stay small next to the set.
inline constexpr std::size_t FilterBlockBytes = std::size_t(128) << 10;

// The processors that this process may run on, at least 1.
unsigned UsableCores();

// The threads that build the line set of a removal text of this many bytes: below a megabyte
// a thread, one thread builds a set faster than several start.
unsigned SetThreads(std::size_t removalBytes, unsigned cores);
