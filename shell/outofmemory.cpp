#include "outofmemory.h"

#include "program.h"

#include <QString>

#include <unistd.h>

using namespace Qt::StringLiterals;

void ReportOutOfMemory(std::size_t bytes)
{
    // The report needs a little memory of its own. When even that cannot be had, the failure
    // comes back here on the same thread, and the program ends at once with the report's exit
    // status, saying what it can without memory.
    thread_local bool reporting = false;
    if (reporting) {
        static const char message[] = "内存不足。\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
        _exit(-1);
    }
    reporting = true;
    ReportFatalError(bytes > 0 ? u"内存不足：无法分配 %1 字节。"_s.arg(bytes) : u"内存不足。"_s);
}
