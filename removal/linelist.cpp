#include "linelist.h"

#include <cstring>

std::string_view LineList::at(std::size_t position) const
{
    const std::size_t index = position - 1;
    const std::size_t begin = index == 0 ? 0 : m_ends[index - 1] + LineBreak.size();
    return std::string_view(m_text).substr(begin, m_ends[index] - begin);
}

LineList SplitLines(Text text)
{
    LineList list;
    const char *const data = text.data();
    const std::size_t length = text.size();
    std::size_t lineStart = 0;
    std::size_t scan = 0;
    while (scan + 1 < length) {
        const void *cr = std::memchr(data + scan, '\r', length - 1 - scan);
        if (!cr)
            break;
        const std::size_t at = static_cast<const char *>(cr) - data;
        if (data[at + 1] == '\n') {
            list.m_ends.push_back(at);
            lineStart = at + 2;
            scan = lineStart;
        } else {
            scan = at + 1;
        }
    }
    if (lineStart < length)
        list.m_ends.push_back(length);
    list.m_text = std::move(text);
    return list;
}
