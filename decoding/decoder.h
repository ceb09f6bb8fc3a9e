#pragma once

#include "decodestep.h"
#include "encoding.h"
#include "legacydecoder.h"
#include "textproblem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decodes a file's bytes in one encoding to UTF-8, block by block as they are read: a character
// split between two blocks comes out whole. The text comes out as it is, line breaks included.
// A Unicode form's byte-order mark at the start is dropped; a later one is a character of the
// text. Nothing is ever replaced: bytes that are no character of the encoding, a lone surrogate
// in UTF-16, a NUL character (a binary file) and a file that ends inside a character each stop
// the decoding with a TextProblem.
class Decoder
{
public:
    explicit Decoder(Encoding encoding);
    // Takes a file up `offset` bytes in, at the start of a line after `lineFeeds` LFs, where what
    // came before was ASCII that was passed on as it is (every ASCII-compatible encoding reads
    // it alike): problems are placed from the file's start, and a mark here is a character.
    Decoder(Encoding encoding, std::uint64_t offset, std::uint64_t lineFeeds);

    Encoding encoding() const { return m_encoding; }

    // Decodes the file's next bytes, appending their text to `out`. False once a problem is met:
    // `out` then holds the text up to it, problem() says what and where, and nothing more is
    // decoded.
    bool decode(std::string_view bytes, std::string &out);
    // At the end of the file; false if the file ends inside a character.
    bool finish(std::string &out);

    const std::optional<TextProblem> &problem() const { return m_problem; }

private:
    DecodeStep step(std::string_view bytes, bool atEnd, std::string &out);
    // Takes in what a step appended to `out` from `start`, and its problem, if any, found
    // `before` bytes after the bytes counted so far.
    bool took(const DecodeStep &step, std::uint64_t before, std::string &out, std::size_t start);

    Encoding m_encoding;
    std::optional<LegacyDecoder> m_legacy;
    std::string m_carry;        // the start of a character that the next bytes complete
    std::uint64_t m_offset = 0; // the file's bytes decoded, before the carry
    std::uint64_t m_lineFeeds = 0;
    bool m_started = false; // whether the first character is out, and a mark dropped
    std::optional<TextProblem> m_problem;
};
