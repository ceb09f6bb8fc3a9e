#include "textpiece.h"

#include <utility>

TextPiece::TextPiece(std::shared_ptr<const TextChunk> chunk, std::size_t start, std::size_t length)
    : m_chunk(std::move(chunk))
    , m_start(start)
    , m_length(length)
    // A pair's LF after the piece's first byte has its CR inside the piece too.
    , m_breaks(m_chunk->pairsBetween(start + 1, start + length))
{
}

TextPiece TextPiece::part(std::size_t from, std::size_t to) const
{
    return {m_chunk, m_start + from, to - from};
}

std::size_t TextPiece::breaksBefore(std::size_t offset) const
{
    return m_chunk->pairsBetween(m_start + 1, m_start + offset);
}

std::size_t TextPiece::breakEnd(std::size_t n) const
{
    return m_chunk->pairEnd(m_start + 1, n) - m_start;
}

bool TextPiece::continuedBy(const TextPiece &next) const
{
    return m_chunk == next.m_chunk && m_start + m_length == next.m_start;
}

void TextPiece::extend(const TextPiece &next)
{
    m_breaks += next.m_breaks + static_cast<std::size_t>(IsBreak(last(), next.first()));
    m_length += next.m_length;
}
