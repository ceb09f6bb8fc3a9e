#include "outofmemory.h"

#include "fatalboxprocess.h"
#include "fatalreport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

thread_local int t_allocationsUntilFailure = 0;

void ReportOutOfMemory(std::optional<std::size_t> bytes)
{
    // Made on the stack: there is no memory to ask for.
    std::array<char, 128> storage{};
    std::string_view message = "内存不足：无法分配内存，所需的字节数未知。";
    if (bytes) {
        constexpr std::string_view Before = "内存不足：无法分配 ";
        constexpr std::string_view After = " 字节。";
        char *end = std::copy(Before.begin(), Before.end(), storage.begin());
        end = std::to_chars(end, storage.end(), *bytes).ptr;
        end = std::copy(After.begin(), After.end(), end);
        message = std::string_view(storage.data(), static_cast<std::size_t>(end - storage.data()));
    }
    // A later failure finds the first one's report raised and goes the same way.
    RaiseFatalReport(message);
    if (!OnUiThread())
        WaitForTheEnd();
    // The UI thread's request failed again with the reserve given back: it cannot get to its
    // event loop.
    if (!ReleaseMemoryReserve())
        EndWithTheBoxOfAnotherProcess();
}

void FailAllocationOnThisThread(int count)
{
    t_allocationsUntilFailure = count;
}
