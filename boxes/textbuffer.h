#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A box's text: UTF-8 bytes whose one line break is CR LF. A lone CR or LF never reaches it:
// text from outside (typing, the clipboard, files) is put in that form at the box's edge.
//
// Inserting and removing anywhere costs no move of the rest of the text, and an index of the
// line breaks is kept up to date with every change, so that a line's start and the line of an
// offset are found without scanning the text. Stretches of text are taken out and put back as
// spans that refer to the buffer's own stores: an undo history made of spans holds no copy of
// the text, whatever its size.
//
// Offsets are byte offsets from 0 to size(). Lines are numbered from 0; an empty text is one
// empty line, and a text that ends in CR LF has an empty last line after it, as an editor
// shows it.
class TextBuffer
{
public:
    // A stretch of text held by reference: copying, keeping and inserting one copy no bytes.
    // A span stays valid and unchanged whatever happens to the buffer it came from later.
    class Span
    {
    public:
        Span();
        ~Span();
        Span(const Span &);
        Span &operator=(const Span &);
        Span(Span &&) noexcept;
        Span &operator=(Span &&) noexcept;

        std::size_t size() const;
        bool empty() const { return size() == 0; }
        // Its bytes, appended to out.
        void appendTo(std::string &out) const;

    private:
        friend class TextBuffer;
        struct Pieces;
        std::shared_ptr<const Pieces> m_pieces;
    };

    TextBuffer();
    ~TextBuffer();
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;

    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // The number of CR LF in the text, plus one.
    std::size_t lineCount() const;
    // Where a line's first byte is.
    std::size_t lineStart(std::size_t line) const;
    // Where a line's content ends: at the CR of its CR LF, or at size() for the last line.
    std::size_t lineEnd(std::size_t line) const;
    // The line whose content or line break holds offset; size() is in the last line.
    std::size_t lineOf(std::size_t offset) const;

    char at(std::size_t offset) const;
    // The bytes of [from, to), appended to out.
    void read(std::size_t from, std::size_t to, std::string &out) const;
    // The whole text, as one string.
    std::string text() const;
    // Hands the bytes of [from, to) to visit piece by piece, in order, without copying them;
    // stops when visit returns false.
    void visit(std::size_t from, std::size_t to, const std::function<bool(std::string_view)> &visit) const;

    Span span(std::size_t from, std::size_t to) const;

    // Inserts bytes at offset. They are copied once into the buffer's own store.
    void insert(std::size_t offset, std::string_view bytes);
    // Inserts a span taken from this buffer, now or earlier, without copying its bytes.
    void insert(std::size_t offset, const Span &span);
    void remove(std::size_t from, std::size_t to);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
