#pragma once

#include "encoding.h"
#include "textproblem.h"

#include <string>
#include <vector>

// An encoding that a file is likely in, and the file's first telling lines (those that hold
// other characters than ASCII) decoded in it, one a line, for the user to choose by.
struct LikelyEncoding
{
    Encoding encoding;
    std::string preview;
};

// What a file is, by the decoding rule: its encoding, decided; or a question to the user, with
// the likely encodings; or a binary file, refused.
struct Detection
{
    enum class Outcome { Decided, Ask, Binary };

    Outcome outcome = Outcome::Decided;
    // Decided: the encoding, and whether the file begins with its byte-order mark (which the
    // Decoder drops, and a save in the file's own form writes again).
    Encoding encoding = Encoding::Utf8;
    bool marked = false;
    // Ask: best first.
    std::vector<LikelyEncoding> likely;
    // Binary: why (a NUL character, or control characters), and where.
    TextProblem problem;
};
