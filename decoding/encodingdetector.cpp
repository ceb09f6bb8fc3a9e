/*
 * Gathers evidence as the file is read and weighs it at the end. feed() keeps the head, runs a
 * UTF-8 check and fills the line sample; finish() then tries its tests in a fixed order, each
 * counting on the earlier ones having failed. decided() can still turn a chosen encoding into a
 * binary answer, and preview() serves the question to the user.
 */
#include "encodingdetector.h"

#include "binarycontrols.h"
#include "byteordermark.h"
#include "linefeeds.h"
#include "samplejudgement.h"
#include "unmarkedunicode.h"

#include <algorithm>
#include <cstring>

namespace {

// The head that the marks, the Unicode forms without a mark and the controls are judged on, and
// the most that the detectors read: about 5 ms of their time.
constexpr std::size_t HeadLength = std::size_t(64) * 1024;
constexpr std::size_t SampleLength = std::size_t(64) * 1024;
constexpr std::size_t PreviewLines = 6;
constexpr std::size_t PreviewCharacters = 60;

// The text cut after this many characters.
std::string_view Cut(std::string_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size(); ++at) {
        // Continuation bytes are not counted, so the cut falls before a character's first byte.
        // For "aéb" and 2, é brings the count to 2, its second byte is passed over and b ends the
        // loop.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && count++ == characters)
            break;
    }
    return text.substr(0, at);
}

} // namespace

EncodingDetector::EncodingDetector()
    : m_sample(SampleLength)
{
}

bool EncodingDetector::feed(std::string_view bytes)
{
    if (known())
        return true;
    m_fed += bytes.size();
    if (m_head.size() < HeadLength) {
        const std::string_view more = bytes.substr(0, HeadLength - m_head.size());
        m_headHasNul = m_headHasNul || std::memchr(more.data(), 0, more.size()) != nullptr;
        m_head.append(more);
    }
    if (m_utf8Valid && !m_utf8Nul) {
        m_scratch.clear();
        if (!m_utf8.decode(bytes, m_scratch)) {
            // Whichever problem comes first ends this check. A NUL is kept with its place for
            // finish() to report; an invalid sequence just rules out UTF-8.
            if (m_utf8.problem()->kind == TextProblem::Kind::NulCharacter)
                m_utf8Nul = m_utf8.problem();
            else
                m_utf8Valid = false;
        }
    }
    if (!m_sample.full())
        m_sample.feed(bytes);
    return known();
}

Detection EncodingDetector::finish()
{
    const bool whole = m_fed == m_head.size();
    // The mark goes before the NUL test, since ASCII characters in UTF-16 and UTF-32 carry zero
    // bytes.
    if (const auto mark = ByteOrderMarkOf(m_head))
        return decided(mark->encoding, true, whole);
    if (m_headHasNul) {
        if (const auto form = UnmarkedUnicodeForm(m_head, whole))
            return decided(*form, false, whole);
        const std::size_t nul = m_head.find('\0');
        return binary({TextProblem::Kind::NulCharacter, nul, 1 + CountLineFeeds(m_head.substr(0, nul)), 0});
    }
    if (m_utf8Nul)
        return binary(*m_utf8Nul);
    m_scratch.clear();
    // A character cut off at the file's end shows up only in this finish(), and the detectors then
    // judge the file.
    if (m_utf8Valid && m_utf8.finish(m_scratch))
        return decided(Encoding::Utf8, false, whole);

    m_sample.finish();
    const Judgement judgement = JudgeSample(m_sample.text(), m_sample.nonAsciiBytes());
    if (judgement.confident)
        return decided(*judgement.confident, false, whole);
    if (HoldsBinaryControls(m_head))
        return binary({TextProblem::Kind::ControlCharacters, 0, 1, 0});
    Detection detection;
    detection.outcome = Detection::Outcome::Ask;
    for (const Encoding encoding : judgement.likely)
        detection.likely.push_back({encoding, preview(encoding)});
    return detection;
}

bool EncodingDetector::awaitsUtf8Check() const
{
    return !known() && m_head.size() == HeadLength && m_utf8Valid && !m_utf8Nul;
}

Detection EncodingDetector::validUtf8() const
{
    // Past a head without a mark or a NUL, a valid file is UTF-8 by its head's controls alone.
    return decided(Encoding::Utf8, false, false);
}

bool EncodingDetector::known() const
{
    // A NUL or invalid byte in a shorter head settles nothing yet, so a small file is answered by
    // finish() without feed() ever returning true.
    if (m_head.size() < HeadLength)
        return false;
    return ByteOrderMarkOf(m_head) || m_headHasNul || m_utf8Nul || (!m_utf8Valid && m_sample.full());
}

Detection EncodingDetector::decided(Encoding encoding, bool marked, bool whole) const
{
    Decoder decoder(encoding);
    std::string text;
    // The decoder is not finished when the head is only part of the file, as its end may cut a
    // character. Problems other than a NUL do not overturn the encoding.
    if (decoder.decode(m_head, text) && whole)
        decoder.finish(text);
    if (decoder.problem() && decoder.problem()->kind == TextProblem::Kind::NulCharacter)
        return binary(*decoder.problem());
    if (HoldsBinaryControls(text))
        return binary({TextProblem::Kind::ControlCharacters, 0, 1, 0});
    Detection detection;
    detection.encoding = encoding;
    detection.marked = marked;
    return detection;
}

Detection EncodingDetector::binary(const TextProblem &problem) const
{
    Detection detection;
    detection.outcome = Detection::Outcome::Binary;
    detection.problem = problem;
    return detection;
}

std::string EncodingDetector::preview(Encoding encoding) const
{
    std::string preview;
    std::string_view lines = m_sample.text();
    for (std::size_t count = 0; count < PreviewLines && !lines.empty(); ++count) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        // A new decoder for each line keeps a problem in one line from stopping the next ones.
        Decoder decoder(encoding);
        std::string line;
        decoder.decode(lines.substr(0, end), line);
        if (line.ends_with('\r'))
            line.pop_back();
        if (!preview.empty())
            preview += '\n';
        preview += Cut(line, PreviewCharacters);
        // The last line may lack an LF: with 2 bytes left, end is 2 and min(3, 2) removes just
        // those.
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    return preview;
}
