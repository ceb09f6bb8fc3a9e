#pragma once

#include "encoding.h"
#include "textproblem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct UConverter;

// Encodes a UTF-8 text into one encoding, block by block: a character split between two blocks
// is taken whole. A character that the encoding cannot hold stops the encoding with a
// TextProblem that names it and its line, so that a save can be refused before it replaces a
// file; nothing is ever replaced by a look-alike or a question mark.
class Encoder
{
public:
    enum class Mark { Without, With };

    // With Mark::With, a Unicode form's byte-order mark goes first (the other encodings have
    // none).
    explicit Encoder(Encoding encoding, Mark mark = Mark::Without);

    // Encodes the text's next bytes, appending to `out`. False once a problem is met: `out` then
    // holds the text before it encoded, and problem() says what and where (the input's byte
    // offset and line, and for an unencodable character the character).
    bool encode(std::string_view text, std::string &out);
    // At the end of the text; false if it ends inside a character.
    bool finish(std::string &out);

    const std::optional<TextProblem> &problem() const { return m_problem; }

private:
    // Encodes `piece` as far as its characters are whole, `used` bytes of it, and counts them in.
    bool encodePiece(std::string_view piece, bool atEnd, std::string &out, std::size_t &used);
    // Encodes valid UTF-8, the start of `piece`; false where a character cannot be encoded.
    bool encodeValid(std::string_view piece, std::size_t length, std::string &out);
    bool encodeLegacy(std::string_view piece, std::size_t from, std::size_t to, std::string &out);
    void refuse(TextProblem::Kind kind, std::string_view piece, std::size_t at, char32_t character = 0);

    Encoding m_encoding;
    std::unique_ptr<UConverter, void (*)(UConverter *)> m_converter;
    bool m_markOwed;
    std::string m_carry;        // the start of a character that the next bytes complete
    std::uint64_t m_offset = 0; // the text's bytes encoded, before the carry
    std::uint64_t m_lineFeeds = 0;
    std::optional<TextProblem> m_problem;
};
