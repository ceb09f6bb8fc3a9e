#include "crlfbreaks.h"

#include "utf8.h"

#include <cstring>
#include <optional>
#include <utility>

namespace {

// 0x80 in each byte of the word that is c, nothing elsewhere (exact, unlike the quicker test
// for whether there is any).
std::uint64_t BytesOf(std::uint64_t word, char c)
{
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t differences = word ^ (0x0101010101010101 * static_cast<unsigned char>(c));
    return ~(((differences & Low7) + Low7) | differences | Low7);
}

// How many CR LF there are, if every CR and every LF of the text is one of them, whole within
// it; nothing otherwise. A word at a time: most files in CR LF come through in one memcpy, where
// copying them from one break to the next took 100 ms for 100 MB of short lines.
std::optional<std::uint64_t> CrLfPairsOnly(std::string_view text)
{
    std::uint64_t pairs = 0;
    std::uint64_t crBefore = 0; // 0x80 when the byte before is a CR
    std::size_t at = 0;
    while (at + 8 <= text.size()) {
        // The LFs counted in each byte of a word for up to 255 words, then summed: the machines
        // that this is built for need not have a popcount instruction.
        std::uint64_t counts = 0;
        for (int words = 0; words < 255 && at + 8 <= text.size(); ++words, at += 8) {
            const std::uint64_t word = LoadWord(text.data() + at);
            const std::uint64_t crs = BytesOf(word, '\r');
            const std::uint64_t lfs = BytesOf(word, '\n');
            // The LFs are the bytes after the CRs; a CR in the word's last byte, the next
            // word's first.
            if (lfs != ((crs << 8) | crBefore))
                return std::nullopt;
            crBefore = crs >> 56;
            counts += lfs >> 7;
        }
        constexpr std::uint64_t EvenBytes = 0x00FF00FF00FF00FF;
        const std::uint64_t halves = (counts & EvenBytes) + ((counts >> 8) & EvenBytes);
        pairs += (halves * 0x0001000100010001) >> 48;
    }
    for (; at < text.size(); ++at) {
        const bool lf = text[at] == '\n';
        if (lf != (crBefore != 0))
            return std::nullopt;
        pairs += lf ? 1 : 0;
        crBefore = text[at] == '\r' ? 0x80 : 0;
    }
    // A CR at the end waits for the next block.
    if (crBefore != 0)
        return std::nullopt;
    return pairs;
}

} // namespace

void CrLfBreaks::append(std::string_view text, std::string &out)
{
    if (!m_heldCr) {
        if (const auto pairs = CrLfPairsOnly(text)) {
            out.append(text);
            m_counts.crLf += *pairs;
            return;
        }
    }
    const char *at = text.data();
    const char *const end = at + text.size();
    if (m_heldCr && at < end) {
        m_heldCr = false;
        out += "\r\n";
        if (*at == '\n') {
            ++at;
            ++m_counts.crLf;
        } else {
            ++m_counts.cr;
        }
    }
    // The next CR and the next LF, each looked for again only once it is passed.
    const auto find = [&](char c, const char *from) {
        const void *found = std::memchr(from, c, std::size_t(end - from));
        return found ? static_cast<const char *>(found) : end;
    };
    const char *cr = find('\r', at);
    const char *lf = find('\n', at);
    while (at < end) {
        const char *next = std::min(cr, lf);
        if (next == end) {
            out.append(at, end);
            break;
        }
        out.append(at, next);
        if (next == lf) {
            at = lf + 1;
            ++m_counts.lf;
        } else if (cr + 1 == end) {
            m_heldCr = true;
            return;
        } else {
            const bool pair = cr[1] == '\n';
            ++(pair ? m_counts.crLf : m_counts.cr);
            at = cr + (pair ? 2 : 1);
            cr = find('\r', at);
        }
        out += "\r\n";
        if (lf < at)
            lf = find('\n', at);
    }
}

void CrLfBreaks::finish(std::string &out)
{
    if (std::exchange(m_heldCr, false)) {
        out += "\r\n";
        ++m_counts.cr;
    }
}
