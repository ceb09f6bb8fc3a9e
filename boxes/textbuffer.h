#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextChunk;

// A box's text: UTF-8 bytes whose one line break is CR LF. A lone CR or LF never reaches it:
// text from outside (typing, the clipboard, files) is put in that form at the box's edge. If
// one did, it would be an ordinary byte: a line break is a CR and an LF next to each other in
// the text, wherever the buffer's pieces happen to meet.
//
// The bytes are held once, in append-only chunks that never move (textchunk.h); the text is a
// sequence of pieces of those chunks, kept in a balanced tree whose nodes know their subtree's
// bytes and line breaks (piecetree.h). Inserting and removing anywhere therefore costs no move
// of the rest of the text, and a line's start and the line of an offset are found by descending
// the tree, each in O(log n) for n pieces, plus a scan of at most 256 bytes in a chunk. The
// pieces are as many as the places the text was edited at: a text that arrives in steps, each
// at the end of the one before, is one piece a megabyte. Stretches of text are taken out and
// put back as spans that refer to the chunks: an undo history made of spans holds no copy of
// the text, whatever its size, and a chunk is freed when neither the text nor a span refers to
// it any more.
//
// Measured (bench/bufferbench.cpp) on 100 MB of pasted lines: in, in steps of 32 KiB, in 0.1 s
// the first time, 60 ms of it the kernel's faults on fresh pages, and in 15-30 ms into memory
// freed before; held in 1.03x its bytes; lineOf and lineStart 0.3-0.6 us, 2-3 us once 100,000
// keys typed at random places made 200,000 pieces, each key 3-5 us; the whole text taken out as
// a span and put back 0.01 ms each; text() as fast as copying a string.
//
// Offsets are byte offsets from 0 to size(); ranges [from, to) have from <= to <= size(). Lines
// are numbered from 0 to lineCount() - 1; an empty text is one empty line, and a text that
// ends in CR LF has an empty last line after it, as an editor shows it.
//
// A buffer belongs to one thread, the UI thread: every call is made there. Its spans are
// values that may go elsewhere: a span can be copied, read and destroyed on any thread while
// the buffer changes on its own, as the bytes it refers to are never written again. A run can
// so take span(0, size()) on the UI thread, in microseconds, and copy the bytes on its worker.
class TextBuffer
{
public:
    // A stretch of text held by reference: copying, keeping and inserting one copy no bytes.
    // A span stays valid and unchanged whatever happens to the buffer it came from later, the
    // buffer's end included. It keeps alive the chunks its bytes lie in, a megabyte at most
    // each for text that was typed or came in steps.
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
    // Where a line's first byte is, line < lineCount().
    std::size_t lineStart(std::size_t line) const;
    // Where a line's content ends: at the CR of its CR LF, or at size() for the last line.
    std::size_t lineEnd(std::size_t line) const;
    // The line whose content or line break holds offset; size() is in the last line.
    std::size_t lineOf(std::size_t offset) const;

    char at(std::size_t offset) const;

    // Places as Qt, input methods and screen readers count them: in UTF-16 units, a character
    // outside the BMP two, any other one, a line break one. An offset's position is the number
    // of units before it, in O(log n) as lineOf.
    std::size_t positionOf(std::size_t offset) const;
    // The first place at or after position: a place inside a character outside the BMP is the
    // place after it; a position past the end is size().
    std::size_t offsetOfPosition(std::size_t position) const;

    // The bytes of [from, to), appended to out.
    void read(std::size_t from, std::size_t to, std::string &out) const;
    // The whole text, as one string.
    std::string text() const;
    // Hands the bytes of [from, to) to visit piece by piece, in order, without copying them;
    // stops when visit returns false.
    void visit(std::size_t from, std::size_t to, const std::function<bool(std::string_view)> &visit) const;

    Span span(std::size_t from, std::size_t to) const;
    // The whole of each chunk, in order, as one span: a store filled elsewhere, as a file's
    // reader fills them on its threads, goes into a buffer with no copy of its bytes. The
    // chunks are not written again.
    static Span SpanOf(const std::vector<std::shared_ptr<TextChunk>> &chunks);

    // Inserts bytes at offset. They are copied once into the buffer's own store.
    void insert(std::size_t offset, std::string_view bytes);
    // Inserts a span taken from this buffer, now or earlier, without copying its bytes. Pieces
    // that meet their neighbours in a chunk again, as when undo puts text back where it was
    // taken from, become one piece again.
    void insert(std::size_t offset, const Span &span);
    void remove(std::size_t from, std::size_t to);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
