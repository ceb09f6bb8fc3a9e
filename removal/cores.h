#pragma once

#include <cstddef>

// How a run spreads its work over the machine: the same for linesift-cli and the windows.

// About 5,000 lines of the usual lengths: a worker's share of a block is long next to the
// hand-over, and a few blocks a worker stay small next to the set.
inline constexpr std::size_t FilterBlockBytes = std::size_t(128) << 10;

// The processors that this process may run on, at least 1.
unsigned UsableCores();

// The threads worth starting for a pass over this many bytes of lines, such as the build of a
// line set: a thread a megabyte, up to the cores. Below a megabyte one thread builds a set
// faster than several start.
unsigned ThreadsFor(std::size_t bytes, unsigned cores);
