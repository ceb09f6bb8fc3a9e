#pragma once

#include <cstddef>

// A stretch of a box's text followed through the box's later changes: a change before it moves
// it, a change after it leaves it, and a change that touches it (inside it, or across one of its
// ends) ends it, since what it held is no longer all there as it was. Text put in right at its
// start comes before it, and text put in right at its end comes after it.
class TrackedRange
{
public:
    TrackedRange(std::size_t from, std::size_t to)
        : m_from(from)
        , m_to(to)
    {
    }

    // After each change of the text: from at on, removed bytes gave way to added ones.
    void changed(std::size_t at, std::size_t removed, std::size_t added);

    bool valid() const { return m_valid; }
    std::size_t from() const { return m_from; }
    std::size_t to() const { return m_to; }

private:
    std::size_t m_from;
    std::size_t m_to;
    bool m_valid = true;
};
