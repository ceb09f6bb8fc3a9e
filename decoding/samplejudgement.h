#pragma once

#include "encoding.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// What the detectors make of a sample of a file (SampleLines) that is not UTF-8: the encoding
// they are confident of, if any, and the likely encodings, best first, each of which decodes the
// sample without a problem and to a text that none before it gives.
struct Judgement
{
    std::optional<Encoding> confident;
    std::vector<Encoding> likely;
};

// uchardet's answer leads: on real text in each encoding it was right far more often than ICU's
// detector, whose confidences are high for wrong answers too (bench/README.md has the figures).
// But uchardet gives no confidence of its own, and it takes Vietnamese for Windows-1252 and,
// on short texts, one script's code page for another's; ICU's ranked matches make the rest of
// the list, and its language models are the check below.
//
// The answer is confident when it decodes the sample, the sample has enough bytes of 0x80 or
// more for it (48 for the double-byte encodings of Chinese, Japanese and Korean, 32 for the
// others), a single-byte code page also scores with ICU for the same text (30 or more for the
// Latin-script ones, 10 for the others), and it is not Windows-1252 or ISO-8859-15 where the
// sample holds a byte that those two read apart or where a quarter of its bytes of 0xC0 or more
// stand in runs of three or more. On the measured files no answer passing this was wrong: 48 is
// twice the largest count at which a double-byte answer was wrong (24), no single-byte answer
// with ICU's score was wrong with more than 16 such bytes, and such runs held at most 1 in 100
// of those bytes in the Western files but 93 in 100 in a Hebrew catalogue of mostly English
// entries, whose typographic quotes (Windows-1252's bytes in Windows-1255 too) had both
// detectors take it for Windows-1252: 828 bytes of 0x80 or more, ICU's score 66.
Judgement JudgeSample(std::string_view sample, std::size_t nonAsciiBytes);
