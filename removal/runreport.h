#pragma once

#include "nearmiss.h"

#include <cstddef>

// How many lines a run read from the source, kept and removed.
struct RunCounts
{
    std::size_t read = 0;
    std::size_t kept = 0;
    std::size_t removed = 0;
};

// What one run did, for the user: its counts, and the lines of the removal text that equalled
// no source line, with the near misses that explain them.
struct RunReport
{
    RunCounts counts;
    NearMisses unmatched;
};
