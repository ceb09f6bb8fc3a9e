#include "crlfbreaks.h"

#include <cstring>
#include <utility>

void CrLfBreaks::append(std::string_view text, std::string &out)
{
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
