#include "headwatch.h"

#include <algorithm>

HeadWatch::HeadWatch(ByteSource &source, std::size_t length, Seen seen)
    : m_source(source)
    , m_length(length)
    , m_seen(std::move(seen))
{
}

std::size_t HeadWatch::readSome(char *into, std::size_t room)
{
    const std::size_t got = m_source.readSome(into, room);
    if (!m_handed) {
        m_head.append(into, std::min(got, m_length - m_head.size()));
        if (got == 0 || m_head.size() == m_length) {
            m_handed = true;
            m_seen(m_head, got == 0);
            m_head = {};
        }
    }
    return got;
}
