#pragma once

#include "decoder.h"
#include "detection.h"
#include "samplelines.h"

#include <string>
#include <string_view>

// Decides what encoding a file is in, from its bytes fed block by block as they are read:
//
// 1. A byte-order mark decides: UTF-8, UTF-16 LE or BE, UTF-32 LE or BE.
// 2. Without one, a head that holds NUL bytes is UTF-16 or UTF-32 if it reads as such
//    (UnmarkedUnicodeForm), else the file is binary.
// 3. A file that is valid UTF-8 throughout is UTF-8; a NUL anywhere in it makes it binary.
// 4. Any other file is what the detectors are confident of (JudgeSample), or else a question to
//    the user, with the likely encodings.
//
// Whatever is decided, a head that decodes to a NUL character or holds control characters as
// only binary data does (HoldsBinaryControls) makes the file binary: one rule with and without a
// mark. The rest of the file is checked as it is decoded, by the Decoder.
class EncodingDetector
{
public:
    EncodingDetector();

    // Feeds the file's next bytes; true once the answer is known, which more bytes would not
    // change (a file that is not UTF-8 is judged on its head and sample, not on the whole).
    bool feed(std::string_view bytes);
    // The answer: after the file's last bytes, or once feed() said it was known.
    Detection finish();

    // Whether, from what was fed, the file may still be UTF-8 and only the rest of it can tell:
    // its head said nothing else, and it has been UTF-8 so far.
    bool awaitsUtf8Check() const;
    // The rest of the file was checked elsewhere. If it is UTF-8 without a NUL to its end, the
    // answer is as finish() would give it after all of it; if not, the detector needs no more
    // of its UTF-8 check, and goes on with the rest of its judgement as it is fed.
    Detection validUtf8() const;
    void notUtf8() { m_utf8Valid = false; }

private:
    bool known() const;
    Detection decided(Encoding encoding, bool marked, bool whole) const;
    Detection binary(const TextProblem &problem) const;
    std::string preview(Encoding encoding) const;

    std::string m_head;
    bool m_headHasNul = false;
    Decoder m_utf8{Encoding::Utf8};
    bool m_utf8Valid = true;
    std::optional<TextProblem> m_utf8Nul;
    std::string m_scratch;
    SampleLines m_sample;
    std::uint64_t m_fed = 0;
};
