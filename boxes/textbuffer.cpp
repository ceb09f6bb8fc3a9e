#include "textbuffer.h"

#include <algorithm>

// A plain string: correct, and slow for big texts. It stands in until the piece table is in.

struct TextBuffer::Span::Pieces
{
    std::string bytes;
};

TextBuffer::Span::Span() = default;
TextBuffer::Span::~Span() = default;
TextBuffer::Span::Span(const Span &) = default;
TextBuffer::Span &TextBuffer::Span::operator=(const Span &) = default;
TextBuffer::Span::Span(Span &&) noexcept = default;
TextBuffer::Span &TextBuffer::Span::operator=(Span &&) noexcept = default;

std::size_t TextBuffer::Span::size() const
{
    return m_pieces ? m_pieces->bytes.size() : 0;
}

void TextBuffer::Span::appendTo(std::string &out) const
{
    if (m_pieces)
        out.append(m_pieces->bytes);
}

struct TextBuffer::State
{
    std::string text;
};

TextBuffer::TextBuffer()
    : m_state(std::make_unique<State>())
{
}

TextBuffer::~TextBuffer() = default;

std::size_t TextBuffer::size() const
{
    return m_state->text.size();
}

std::size_t TextBuffer::lineCount() const
{
    std::size_t lines = 1;
    for (std::size_t at = m_state->text.find("\r\n"); at != std::string::npos; at = m_state->text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::size_t TextBuffer::lineStart(std::size_t line) const
{
    std::size_t at = 0;
    for (; line > 0; --line)
        at = m_state->text.find("\r\n", at) + 2;
    return at;
}

std::size_t TextBuffer::lineEnd(std::size_t line) const
{
    const std::size_t end = m_state->text.find("\r\n", lineStart(line));
    return end == std::string::npos ? size() : end;
}

std::size_t TextBuffer::lineOf(std::size_t offset) const
{
    std::size_t line = 0;
    for (std::size_t at = m_state->text.find("\r\n"); at != std::string::npos && at + 2 <= offset;
         at = m_state->text.find("\r\n", at + 2))
        ++line;
    return line;
}

char TextBuffer::at(std::size_t offset) const
{
    return m_state->text[offset];
}

void TextBuffer::read(std::size_t from, std::size_t to, std::string &out) const
{
    out.append(m_state->text, from, to - from);
}

std::string TextBuffer::text() const
{
    return m_state->text;
}

void TextBuffer::visit(std::size_t from, std::size_t to, const std::function<bool(std::string_view)> &visit) const
{
    if (from < to)
        visit(std::string_view(m_state->text).substr(from, to - from));
}

TextBuffer::Span TextBuffer::span(std::size_t from, std::size_t to) const
{
    Span span;
    span.m_pieces = std::make_shared<const Span::Pieces>(Span::Pieces{m_state->text.substr(from, to - from)});
    return span;
}

void TextBuffer::insert(std::size_t offset, std::string_view bytes)
{
    m_state->text.insert(offset, bytes);
}

void TextBuffer::insert(std::size_t offset, const Span &span)
{
    if (span.m_pieces)
        insert(offset, span.m_pieces->bytes);
}

void TextBuffer::remove(std::size_t from, std::size_t to)
{
    m_state->text.erase(from, to - from);
}
