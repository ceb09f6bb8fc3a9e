#include "encodingnote.h"

#include "asciitext.h"
#include "byteordermark.h"
#include "encodingdetector.h"

namespace {

// A head's whole lines (the whole file where `whole`), if they hold other bytes than ASCII.
std::string_view TellingLines(std::string_view head, bool whole)
{
    const std::string_view lines = whole ? head : head.substr(0, head.rfind('\n') + 1);
    const std::string_view mark = MarkOf(Encoding::Utf8);
    return IsAsciiText(lines.starts_with(mark) ? lines.substr(mark.size()) : lines) ? std::string_view() : lines;
}

// The encoding that the decoding rule is sure of for a file that begins with `lines`.
std::optional<Encoding> PlainEncoding(std::string_view lines)
{
    if (lines.empty())
        return std::nullopt;
    EncodingDetector detector;
    detector.feed(lines);
    const Detection detection = detector.finish();
    if (detection.outcome != Detection::Outcome::Decided)
        return std::nullopt;
    return detection.encoding;
}

} // namespace

EncodingNote::EncodingNote(std::string removalName, std::string_view removalHead, bool whole,
                           std::function<void(const std::string &)> say)
    : m_removalName(std::move(removalName))
    , m_removal(PlainEncoding(TellingLines(removalHead, whole)))
    , m_say(std::move(say))
{
}

void EncodingNote::source(const std::string &name, std::string_view head, bool whole)
{
    const std::string_view lines = TellingLines(head, whole);
    if (!awaited() || lines.empty())
        return;
    ++m_judged;
    const std::optional<Encoding> encoding = PlainEncoding(lines);
    if (!encoding || *encoding == *m_removal)
        return;
    m_said = true;
    m_say(m_removalName + " is in " + std::string(EncodingName(*m_removal)) + " and " + name + " in "
          + std::string(EncodingName(*encoding))
          + ": compared as bytes, their lines with other characters than ASCII never match; --decode "
            "compares them as text");
}
