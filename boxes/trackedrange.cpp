#include "trackedrange.h"

void TrackedRange::changed(std::size_t at, std::size_t removed, std::size_t added)
{
    if (!m_valid)
        return;
    if (at + removed <= m_from) {
        m_from = m_from - removed + added;
        m_to = m_to - removed + added;
    } else if (at < m_to) {
        m_valid = false;
    }
}
