/*
 * Turns UTF-8 or UTF-16 text into valid UTF-8 whose line breaks are all CR LF, and takes the CRs
 * out again. Bytes are checked first, and only invalid ones make the detour through QString;
 * AppendValid() then rewrites the breaks. WholeLength() finds where a text can be cut into pieces,
 * since a CR LF converted in two halves would become two breaks.
 */
#include "boxform.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

namespace {

// Copies runs between possible breaks in one go. The input must be valid UTF-8 already, as nothing
// is checked here.
void AppendValid(std::string &out, std::string_view in)
{
    const char *at = in.data();
    const char *const end = at + in.size();
    while (at < end) {
        const char *stop = at;
        while (stop < end && *stop != '\r' && *stop != '\n' && *stop != '\xE2')
            ++stop;
        out.append(at, stop);
        if (stop == end)
            break;
        if (*stop == '\r') {
            out.append("\r\n");
            // A CR LF is taken as one break and a lone CR as another, so "\r\r\n" gives two.
            stop += stop + 1 < end && stop[1] == '\n' ? 2 : 1;
        } else if (*stop == '\n') {
            out.append("\r\n");
            ++stop;
        } else if (end - stop >= 3 && stop[1] == '\x80' && (stop[2] == '\xA8' || stop[2] == '\xA9')) {
            out.append("\r\n"); // U+2028 LINE SEPARATOR, U+2029 PARAGRAPH SEPARATOR
            stop += 3;
        } else {
            // Another character that begins with E2: its first byte goes in alone, the rest with
            // the next run.
            out.push_back(*stop++);
        }
        at = stop;
    }
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The lead byte sets the length and the range of the second byte, where the forbidden forms show:
// E0 80 80 fails as 80 is below A0. Lead bytes 80 to C1 and above F4 are refused outright.
bool IsValidUtf8(std::string_view bytes)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = at + bytes.size();
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (*at >= 0xC2 && *at <= 0xDF) {
            length = 2;
        } else if (*at >= 0xE0 && *at <= 0xEF) {
            length = 3;
            low = *at == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            high = *at == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (*at >= 0xF0 && *at <= 0xF4) {
            length = 4;
            low = *at == 0xF0 ? 0x90 : 0x80;
            high = *at == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
        } else {
            return false;
        }
        // The length is tested first, so that at[1] isn't read past the end of a character cut
        // short.
        if (std::size_t(end - at) < length || at[1] < low || at[1] > high)
            return false;
        for (std::size_t i = 2; i < length; ++i) {
            if (!IsContinuation(at[i]))
                return false;
        }
        at += length;
    }
    return true;
}

// Expects an E2 at that place, which the caller has found, and doesn't test it again.
bool IsSeparatorAt(std::string_view text, std::size_t at)
{
    return text.size() - at >= 3 && text[at + 1] == '\x80' && (text[at + 2] == '\xA8' || text[at + 2] == '\xA9');
}

} // namespace

// Works in place from that offset on and leaves other line breaks alone. Three bytes become two,
// so writing never overtakes reading: in "a", E2 80 A8, "b" the CR LF goes to 1 and 2, the b moves
// from 4 to 3, and the size drops from 5 to 4.
void BreakAtSeparators(std::string &text, std::size_t from)
{
    // Both begin with E2, which no Chinese character does: in most texts one memchr finds none,
    // and the text stays as it is.
    std::size_t at = text.find('\xE2', from);
    std::size_t to = at;
    while (at != std::string::npos) {
        const std::size_t next = text.find('\xE2', at + 1);
        const std::size_t end = next == std::string::npos ? text.size() : next;
        std::size_t copied = at;
        if (IsSeparatorAt(text, at)) {
            text[to++] = '\r';
            text[to++] = '\n';
            copied += 3;
        }
        // Moved back over the bytes that a separator before gave up.
        std::copy(text.begin() + std::ptrdiff_t(copied), text.begin() + std::ptrdiff_t(end),
                  text.begin() + std::ptrdiff_t(to));
        to += end - copied;
        at = next;
    }
    if (to != std::string::npos)
        text.resize(to);
}

// Invalid sequences come out of fromUtf8() as U+FFFD. utf8 mustn't point into out, which may move
// as it grows.
void AppendInBoxForm(std::string &out, std::string_view utf8)
{
    if (IsValidUtf8(utf8))
        return AppendValid(out, utf8);
    const QByteArray valid = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUtf8();
    AppendValid(out, std::string_view(valid.constData(), std::size_t(valid.size())));
}

std::string InBoxForm(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    AppendInBoxForm(text, utf8);
    return text;
}

// toUtf8() has just encoded these bytes, so they skip the validity check.
std::string InBoxForm(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    std::string form;
    form.reserve(std::size_t(utf8.size()));
    AppendValid(form, std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return form;
}

// How many bytes, at most limit, can be taken without splitting a character or a CR LF. For 中文, 6
// bytes, and a limit of 4 it gives 3; for "a\r\nb" and a limit of 2 it gives 1.
std::size_t WholeLength(std::string_view text, std::size_t limit, bool moreToCome)
{
    const std::size_t cut = std::min(limit, text.size());
    std::size_t length = cut;
    if (length < text.size()) {
        while (length > 0 && IsContinuation(static_cast<unsigned char>(text[length])))
            --length;
        if (length > 0 && text[length - 1] == '\r' && text[length] == '\n')
            --length;
        // Bytes that are no UTF-8 at all go in wherever they are cut.
        if (length == 0)
            length = cut;
    } else if (moreToCome) {
        // A character or a line break that the next piece may complete waits for it.
        std::size_t lead = length;
        while (lead > 0 && length - lead < 4 && IsContinuation(static_cast<unsigned char>(text[lead - 1])))
            --lead;
        // With "a", E4 B8 the lead byte E4 needs 3 bytes and has 2, so the length goes from 3 to
        // 1. The result can be 0, when all there is must wait.
        if (lead > 0) {
            const auto byte = static_cast<unsigned char>(text[lead - 1]);
            const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length - (lead - 1) < needs)
                length = lead - 1;
        }
        if (length > 0 && text[length - 1] == '\r')
            --length;
    }
    return length;
}

// Only for text in the box's form: a CR without its LF would vanish and join two lines.
std::string WithLineFeeds(std::string text)
{
    // The box holds no CR but those of its line breaks.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}
