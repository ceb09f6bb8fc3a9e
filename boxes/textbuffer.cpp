#include "textbuffer.h"

#include "piecetree.h"
#include "textchunk.h"
#include "textpiece.h"

#include <algorithm>
#include <utility>

namespace {

// New bytes go into the open chunk, and into a new one when it is full. Chunks grow from a few
// kilobytes for a box that is only typed into to a megabyte, so that a big text that arrives
// in steps costs one piece and one allocation a megabyte and wastes at most the unused end of
// the last chunk. An insertion bigger than that at once gets a chunk of its own size.
constexpr std::size_t FirstChunkCapacity = std::size_t{16} * 1024;
constexpr std::size_t LargestGrowingChunk = std::size_t{1} << 20;

// Room in out for more bytes at once: the whole text goes into one allocation of its size, and
// many small reads into one string still grow it geometrically.
void MakeRoom(std::string &out, std::size_t more)
{
    if (out.capacity() - out.size() < more)
        out.reserve(std::max(out.size() + more, 2 * out.capacity()));
}

} // namespace

struct TextBuffer::Span::Pieces
{
    std::vector<TextPiece> pieces;
    std::size_t size = 0;
};

TextBuffer::Span::Span() = default;
TextBuffer::Span::~Span() = default;
TextBuffer::Span::Span(const Span &) = default;
TextBuffer::Span &TextBuffer::Span::operator=(const Span &) = default;
TextBuffer::Span::Span(Span &&) noexcept = default;
TextBuffer::Span &TextBuffer::Span::operator=(Span &&) noexcept = default;

std::size_t TextBuffer::Span::size() const
{
    return m_pieces ? m_pieces->size : 0;
}

void TextBuffer::Span::appendTo(std::string &out) const
{
    if (!m_pieces)
        return;
    MakeRoom(out, m_pieces->size);
    for (const TextPiece &piece : m_pieces->pieces)
        out.append(piece.bytes());
}

struct TextBuffer::State
{
    PieceTree pieces;
    // Where new bytes go; none when the last one filled up, so that a full chunk lives only as
    // long as the text or a span refers to it.
    std::shared_ptr<TextChunk> open;
    std::size_t nextCapacity = FirstChunkCapacity;

    std::shared_ptr<TextChunk> chunkFor(std::size_t bytes)
    {
        if (!open) {
            open = std::make_shared<TextChunk>(std::clamp(bytes, nextCapacity, TextChunk::LargestCapacity));
            nextCapacity = std::min(nextCapacity * 2, LargestGrowingChunk);
        }
        return open;
    }
};

TextBuffer::TextBuffer()
    : m_state(std::make_unique<State>())
{
}

TextBuffer::~TextBuffer() = default;

std::size_t TextBuffer::size() const
{
    return m_state->pieces.size();
}

std::size_t TextBuffer::lineCount() const
{
    return m_state->pieces.breakCount() + 1;
}

std::size_t TextBuffer::lineStart(std::size_t line) const
{
    return line == 0 ? 0 : m_state->pieces.breakEnd(line);
}

std::size_t TextBuffer::lineEnd(std::size_t line) const
{
    return line + 1 < lineCount() ? m_state->pieces.breakEnd(line + 1) - 2 : size();
}

std::size_t TextBuffer::lineOf(std::size_t offset) const
{
    return m_state->pieces.breaksBefore(offset);
}

char TextBuffer::at(std::size_t offset) const
{
    return m_state->pieces.at(offset);
}

std::size_t TextBuffer::positionOf(std::size_t offset) const
{
    return m_state->pieces.unitsBefore(offset);
}

std::size_t TextBuffer::offsetOfPosition(std::size_t position) const
{
    if (position == 0)
        return 0;
    if (position >= m_state->pieces.unitCount())
        return size();
    // Just after the byte that completes the position: a character's lead byte or a break's CR,
    // whose other bytes follow.
    std::size_t offset = m_state->pieces.unitEnd(position);
    while (offset < size() && (UnitsOf(at(offset)) == 0 && (at(offset) != '\n' || at(offset - 1) == '\r')))
        ++offset;
    return offset;
}

void TextBuffer::read(std::size_t from, std::size_t to, std::string &out) const
{
    MakeRoom(out, to - from);
    m_state->pieces.visit(from, to, [&out](std::string_view bytes) {
        out.append(bytes);
        return true;
    });
}

std::string TextBuffer::text() const
{
    std::string text;
    read(0, size(), text);
    return text;
}

void TextBuffer::visit(std::size_t from, std::size_t to, const std::function<bool(std::string_view)> &visit) const
{
    m_state->pieces.visit(from, to, visit);
}

TextBuffer::Span TextBuffer::span(std::size_t from, std::size_t to) const
{
    Span span;
    if (from < to)
        span.m_pieces = std::make_shared<const Span::Pieces>(Span::Pieces{m_state->pieces.pieces(from, to), to - from});
    return span;
}

TextBuffer::Span TextBuffer::SpanOf(const std::vector<std::shared_ptr<TextChunk>> &chunks)
{
    Span::Pieces pieces;
    for (const std::shared_ptr<TextChunk> &chunk : chunks) {
        if (chunk->size() == 0)
            continue;
        pieces.pieces.emplace_back(chunk, 0, chunk->size());
        pieces.size += chunk->size();
    }
    Span span;
    if (pieces.size > 0)
        span.m_pieces = std::make_shared<const Span::Pieces>(std::move(pieces));
    return span;
}

void TextBuffer::insert(std::size_t offset, std::string_view bytes)
{
    std::vector<TextPiece> pieces;
    while (!bytes.empty()) {
        std::shared_ptr<TextChunk> chunk = m_state->chunkFor(bytes.size());
        const std::size_t start = chunk->size();
        const std::size_t taken = chunk->append(bytes);
        bytes.remove_prefix(taken);
        if (chunk->room() == 0)
            m_state->open.reset();
        pieces.emplace_back(std::move(chunk), start, taken);
    }
    m_state->pieces.insert(offset, std::move(pieces));
}

void TextBuffer::insert(std::size_t offset, const Span &span)
{
    if (span.m_pieces)
        m_state->pieces.insert(offset, span.m_pieces->pieces);
}

void TextBuffer::remove(std::size_t from, std::size_t to)
{
    if (from < to)
        m_state->pieces.remove(from, to);
}
