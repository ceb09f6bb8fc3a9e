#pragma once

#include <algorithm>
#include <chrono>

// The best wall time of several runs of `work`, in seconds.
template<typename Work>
double BestSeconds(int repetitions, Work work)
{
    double best = 1e30;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}
