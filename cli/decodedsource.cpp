#include "decodedsource.h"

#include "asciitext.h"
#include "byteordermark.h"
#include "decodingmessages.h"

#include <algorithm>
#include <cstring>

DecodedSource::DecodedSource(ByteSource &bytes, std::string name, std::optional<Encoding> encoding, bool crLfBreaks)
    : m_bytes(bytes)
    , m_name(std::move(name))
    , m_crLfBreaks(crLfBreaks)
{
    if (encoding)
        m_decoder.emplace(*encoding);
    else
        m_detector = std::make_unique<EncodingDetector>();
}

DecodedSource::~DecodedSource() = default;

std::size_t DecodedSource::readSome(char *into, std::size_t room)
{
    while (m_handed == m_text.size()) {
        m_text.clear();
        m_handed = 0;
        if (m_ended)
            return 0;
        if (!m_decoder) {
            readUndecided(room);
            continue;
        }
        m_raw.truncate(0);
        const std::size_t got = m_bytes.readSome(m_raw.room(room), room);
        m_raw.grow(got);
        m_ended = got == 0;
        decode(m_raw.view(), m_ended);
    }
    const std::size_t count = std::min(room, m_text.size() - m_handed);
    std::memcpy(into, m_text.data() + m_handed, count);
    m_handed += count;
    return count;
}

bool DecodedSource::moreReady() const
{
    return m_handed < m_text.size() || m_ended || m_bytes.moreReady();
}

std::optional<Encoding> DecodedSource::encoding() const
{
    if (!m_decoder)
        return std::nullopt;
    return m_decoder->encoding();
}

void DecodedSource::readUndecided(std::size_t room)
{
    m_raw.truncate(0);
    const std::size_t got = m_bytes.readSome(m_raw.room(room), room);
    m_raw.grow(got);
    if (got == 0) {
        feedDetector(Feed::All);
        decide(m_detector->finish());
        decode({}, true);
        m_ended = true;
        return;
    }
    const std::string_view bytes = m_raw.view();
    m_ascii = m_ascii && IsAsciiText(bytes);
    m_held.append(bytes);
    m_utf8Scratch.clear();
    m_utf8Check.decode(bytes, m_utf8Scratch);
    if (feedDetector(Feed::Lines)) {
        decide(m_detector->finish());
        return;
    }
    const bool full = m_held.size() >= LookAhead;
    if (!full && m_bytes.moreReady())
        return;
    // The input paused, or as much is held as may be: what has come goes on if it is ASCII.
    if (m_fedAscii && m_fedInHeld > 0) {
        passOn(m_fedInHeld);
    } else if (full && m_ascii) {
        feedDetector(Feed::All);
        passOn(m_held.size());
    } else if (full) {
        feedDetector(Feed::Characters);
        decide(m_detector->finish());
    } else if (m_passedBytes == 0 && m_fedInHeld >= 4 && ByteOrderMarkOf(m_held)) {
        decide(m_detector->finish()); // the mark decides
    } else if (!m_fedAscii && !m_utf8Check.problem()) {
        // Whole lines with other bytes than ASCII, all of them UTF-8.
        decide(m_detector->finish());
    }
}

bool DecodedSource::feedDetector(Feed feed)
{
    std::size_t end = m_held.size();
    if (feed == Feed::Lines) {
        const std::size_t lineFeed = std::string_view(m_held).substr(m_fedInHeld).rfind('\n');
        end = lineFeed == std::string_view::npos ? m_fedInHeld : m_fedInHeld + lineFeed + 1;
    } else if (feed == Feed::Characters) {
        // Short of a character that the held bytes may end inside, so that the detector does
        // not take a cut-off UTF-8 character for a sequence that is not UTF-8.
        for (std::size_t back = 1; back <= 3 && back <= end - m_fedInHeld; ++back) {
            if (static_cast<unsigned char>(m_held[end - back]) >= 0xC0) {
                end -= back;
                break;
            }
        }
    }
    const std::string_view fed = std::string_view(m_held).substr(m_fedInHeld, end - m_fedInHeld);
    m_fedInHeld = end;
    m_fedAscii = m_fedAscii && IsAsciiText(fed);
    return m_detector->feed(fed);
}

void DecodedSource::decide(const Detection &detection)
{
    const Encoding encoding = DecidedEncoding(detection, m_name);
    if (m_passedBytes == 0) {
        m_decoder.emplace(encoding);
    } else {
        if (!IsAsciiCompatible(encoding))
            throw Failure(m_name + ": read as ASCII at first, then found to be " + std::string(EncodingName(encoding))
                          + ": name its encoding with --encoding before it");
        m_decoder.emplace(encoding, m_passedBytes, m_passedLineFeeds);
    }
    m_detector.reset();
    const std::string held = std::move(m_held);
    m_held = {};
    decode(held, false);
}

void DecodedSource::passOn(std::size_t count)
{
    const std::string_view ascii = std::string_view(m_held).substr(0, count);
    take(ascii);
    m_passedBytes += count;
    m_passedLineFeeds += static_cast<std::uint64_t>(std::count(ascii.begin(), ascii.end(), '\n'));
    m_held.erase(0, count);
    m_fedInHeld -= count;
}

void DecodedSource::decode(std::string_view bytes, bool atEnd)
{
    std::string &out = m_crLfBreaks ? m_decoded : m_text;
    const bool fine = m_decoder->decode(bytes, out) && (!atEnd || m_decoder->finish(out));
    if (!fine)
        throw TextFailure(m_name, m_decoder->encoding(), *m_decoder->problem());
    if (m_crLfBreaks) {
        m_breaks.append(m_decoded, m_text);
        if (atEnd)
            m_breaks.finish(m_text);
        m_decoded.clear();
    }
}

void DecodedSource::take(std::string_view text)
{
    if (m_crLfBreaks)
        m_breaks.append(text, m_text);
    else
        m_text.append(text);
}
