#include "processmemory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

std::size_t StatusKilobytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    std::size_t kilobytes = 0;
    while (status >> name) {
        if (name == field) {
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

} // namespace

std::size_t ResidentBytes()
{
    return StatusKilobytes("VmRSS:") * 1024;
}

std::size_t PeakResidentBytes()
{
    return StatusKilobytes("VmHWM:") * 1024;
}

void ResetPeakResident()
{
    // Writing 5 resets the high-water mark to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::size_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
