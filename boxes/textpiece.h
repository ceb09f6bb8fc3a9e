#pragma once

#include "textchunk.h"

#include <cstddef>
#include <memory>
#include <string_view>

// A stretch of one chunk's bytes, with the number of CR LF pairs that lie wholly inside it.
// Pieces share their chunk: the chunk lives as long as a piece refers to it, in the buffer's
// text or in a span kept for later. A piece is never empty.
class TextPiece
{
public:
    TextPiece(std::shared_ptr<const TextChunk> chunk, std::size_t start, std::size_t length);

    std::size_t size() const { return m_length; }
    std::size_t breaks() const { return m_breaks; }
    std::string_view bytes() const { return {m_chunk->data() + m_start, m_length}; }
    char first() const { return m_chunk->data()[m_start]; }
    char last() const { return m_chunk->data()[m_start + m_length - 1]; }

    // The bytes [from, to) of this piece, from < to <= size().
    TextPiece part(std::size_t from, std::size_t to) const;
    // The pairs inside this piece whose LF is before offset.
    std::size_t breaksBefore(std::size_t offset) const;
    // Where the text after the n-th pair inside this piece starts (n from 1 to breaks()).
    std::size_t breakEnd(std::size_t n) const;

    // Whether next's bytes follow this piece's in the same chunk, so that one piece can hold both.
    bool continuedBy(const TextPiece &next) const;
    // This piece and the one that continues it, as one.
    void extend(const TextPiece &next);

private:
    std::shared_ptr<const TextChunk> m_chunk;
    std::size_t m_start;
    std::size_t m_length;
    std::size_t m_breaks;
};

// Whether two bytes next to each other in the text are a line break.
inline bool IsBreak(char before, char after)
{
    return before == '\r' && after == '\n';
}
