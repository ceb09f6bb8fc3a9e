#include "linepieces.h"

#include <algorithm>
#include <system_error>
#include <thread>

LinePieces::LinePieces(std::string_view text, LineRule rule, unsigned pieces)
    : m_text(text)
    , m_rule(rule)
    , m_starts(std::max(pieces, 1U) + 1)
{
    const std::size_t last = m_starts.size() - 1;
    for (std::size_t piece = 0; piece <= last; ++piece)
        m_starts[piece] = LineStartFrom(text, piece == last ? text.size() : text.size() / last * piece, rule);
}

std::vector<std::size_t> LinePieces::lineCounts() const
{
    std::vector<std::size_t> counts(count());
    run([&](unsigned piece) {
        for (std::size_t at = begin(piece); at < end(piece); at = BoundsOfLine(m_text, at, m_rule).next)
            ++counts[piece];
    });
    return counts;
}

void LinePieces::run(const std::function<void(unsigned piece)> &work) const
{
    std::vector<std::jthread> threads;
    for (unsigned piece = 1; piece < count(); ++piece) {
        try {
            threads.emplace_back(work, piece);
        } catch (const std::system_error &) {
            work(piece);
        }
    }
    work(0);
}
