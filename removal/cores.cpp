#include "cores.h"

#include <sched.h>

#include <algorithm>

namespace {

constexpr std::size_t BytesPerThread = std::size_t(1) << 20;

} // namespace

unsigned UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return static_cast<unsigned>(std::max(CPU_COUNT(&cores), 1));
}

unsigned ThreadsFor(std::size_t bytes, unsigned cores)
{
    return static_cast<unsigned>(std::clamp<std::size_t>(bytes / BytesPerThread, 1, std::max(cores, 1U)));
}
