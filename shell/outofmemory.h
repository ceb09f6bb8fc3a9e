#pragma once

#include <cstddef>

// Memory that cannot be had ends the program through the fatal-error report, which names the
// number of bytes asked for when it is known (bytes > 0). Installed for the whole process: the
// program's allocation functions report here instead of failing, and so does an exhausted Qt.
[[noreturn]] void ReportOutOfMemory(std::size_t bytes);
