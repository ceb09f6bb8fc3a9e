/*
 * Turns blocks of bytes into UTF-8 by handing each to the step for its encoding, then settling the
 * result: the mark is dropped, a problem is placed, and the offset and line count move on. Bytes
 * that a step leaves over are carried and put before the next block. Blocks must come in file
 * order, with finish() last; after a problem both calls just return false.
 */
#include "decoder.h"

#include "byteordermark.h"
#include "linefeeds.h"
#include "utf8.h"
#include "widedecoding.h"

namespace {

// Longer than any character: a carried start of one and this many bytes after it complete it.
constexpr std::size_t LongestCharacter = 4;

} // namespace

Decoder::Decoder(Encoding encoding)
    : m_encoding(encoding)
{
    // These are just the encodings that step() sends to its default branch, which uses m_legacy
    // without a test.
    if (IsAsciiCompatible(encoding) && encoding != Encoding::Utf8)
        m_legacy.emplace(encoding);
}

Decoder::Decoder(Encoding encoding, std::uint64_t offset, std::uint64_t lineFeeds)
    : Decoder(encoding)
{
    m_offset = offset;
    m_lineFeeds = lineFeeds;
    m_started = true;
}

bool Decoder::decode(std::string_view bytes, std::string &out)
{
    if (m_problem)
        return false;
    const std::size_t start = out.size();
    if (!m_carry.empty()) {
        // The carried start of a character and the first bytes of this block, on their own.
        std::string joined = m_carry + std::string(bytes.substr(0, LongestCharacter));
        // With E4 BD carried and a block of A0 41 42 43 44, the joined piece is six bytes. All six
        // are used, four of them from the block, so the step below starts at 44.
        const DecodeStep first = step(joined, false, out);
        if (!took(first, first.used, out, start))
            return false;
        if (first.used < m_carry.size()) {
            m_carry = std::move(joined); // still cut off: the block was shorter than a character
            return true;
        }
        const std::size_t fromBlock = first.used - m_carry.size();
        m_offset += first.used;
        m_carry.clear();
        bytes.remove_prefix(fromBlock);
    }
    const DecodeStep step = this->step(bytes, false, out);
    if (!took(step, step.used, out, start))
        return false;
    m_carry.assign(bytes.substr(step.used));
    m_offset += step.used;
    // Counted from `start`, so the LFs that came out of the joined piece are included; they were
    // not added before.
    m_lineFeeds += CountLineFeeds(std::string_view(out).substr(start));
    return true;
}

bool Decoder::finish(std::string &out)
{
    if (m_problem)
        return false;
    if (m_carry.empty())
        return true;
    const std::size_t start = out.size();
    // The carry is tried again with atEnd set, so that bytes still waiting for more can be
    // reported as a problem.
    const DecodeStep last = step(m_carry, true, out);
    return took(last, last.used, out, start);
}

DecodeStep Decoder::step(std::string_view bytes, bool atEnd, std::string &out)
{
    switch (m_encoding) {
    case Encoding::Utf8: {
        const DecodeStep scanned = ScanUtf8(bytes, atEnd);
        out.append(bytes.substr(0, scanned.used));
        return scanned;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return DecodeUtf16(bytes, m_encoding == Encoding::Utf16BE, atEnd, out);
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        return DecodeUtf32(bytes, m_encoding == Encoding::Utf32BE, atEnd, out);
    default:
        return m_legacy->decode(bytes, atEnd, out);
    }
}

bool Decoder::took(const DecodeStep &step, std::uint64_t before, std::string &out, std::size_t start)
{
    // A Unicode form's mark, decoded, is U+FEFF in UTF-8 at the start of the text.
    if (!m_started && out.size() > start) {
        // Set at the first output, mark or not, so that a later U+FEFF stays in the text. Erasing
        // the mark leaves m_offset alone, which counts the file's bytes.
        m_started = true;
        const std::string_view decodedMark = MarkOf(Encoding::Utf8);
        if (!MarkOf(m_encoding).empty() && std::string_view(out).substr(start).starts_with(decodedMark))
            out.erase(start, decodedMark.size());
    }
    if (!step.problem)
        return true;
    // Lines count from 1. m_lineFeeds does not yet hold this call's LFs, so they are counted from
    // the output here.
    m_problem = TextProblem{*step.problem, m_offset + before,
                            1 + m_lineFeeds + CountLineFeeds(std::string_view(out).substr(start)), 0};
    return false;
}
