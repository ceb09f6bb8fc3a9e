#include "outofmemory.h"

#include "program.h"

#include <QString>

using namespace Qt::StringLiterals;

void ReportOutOfMemory(std::size_t bytes)
{
    ReportFatalError(bytes > 0 ? u"内存不足：无法分配 %1 字节。"_s.arg(bytes) : u"内存不足。"_s);
}
