#pragma once

#include "linerule.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

// A text cut into pieces of whole lines, one a thread, for work that goes over every line of
// a text on several threads: the line set's build, the near misses' search.
class LinePieces
{
public:
    LinePieces(std::string_view text, LineRule rule, unsigned pieces);

    unsigned count() const { return static_cast<unsigned>(m_starts.size() - 1); }
    std::size_t begin(unsigned piece) const { return m_starts[piece]; }
    std::size_t end(unsigned piece) const { return m_starts[piece + 1]; }

    // The lines of each piece, counted on the pieces' threads.
    std::vector<std::size_t> lineCounts() const;

    // Runs work(0) to work(count() - 1), each on a thread of its own but the first, which runs
    // here, as does a piece whose thread cannot be started in a process short of memory or
    // threads. Returns once all are done.
    void run(const std::function<void(unsigned piece)> &work) const;

private:
    std::string_view m_text;
    LineRule m_rule;
    std::vector<std::size_t> m_starts; // count() + 1, the last the text's end
};
