#pragma once

#include <cstdint>

// Why a text could not be decoded or encoded, and where: the byte offset in the input (a file's
// bytes from its first, the mark included; or the UTF-8 text being encoded) and the line there,
// counted from 1, a line ending at each LF (so a CR LF ends one line too).
struct TextProblem
{
    enum class Kind {
        // Bytes that are no character of the encoding, or a lone surrogate in UTF-16.
        InvalidSequence,
        // The input ends inside a character.
        TruncatedCharacter,
        // A NUL character, which no text holds: the file is binary.
        NulCharacter,
        // Control characters of kinds and in numbers that no text holds: the file is binary.
        ControlCharacters,
        // A character, `character`, that the encoding cannot hold.
        Unencodable,
    };

    Kind kind = Kind::InvalidSequence;
    std::uint64_t offset = 0;
    std::uint64_t line = 1;
    char32_t character = 0;

    bool binary() const { return kind == Kind::NulCharacter || kind == Kind::ControlCharacters; }
};
