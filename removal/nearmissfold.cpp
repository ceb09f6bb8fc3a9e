#include "nearmissfold.h"

namespace {

// The characters are matched by their UTF-8 bytes: a lead byte never stands inside another
// character, so a match at any position of a valid text is a whole character.
unsigned char ByteAt(std::string_view text, std::size_t at)
{
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// The length of the blank character at `at`, 0 for none: space, tab, no-break space (U+00A0),
// the ideographic space (U+3000) and the spaces U+2000 to U+200A, U+202F and U+205F.
std::size_t BlankAt(std::string_view text, std::size_t at)
{
    const unsigned char second = ByteAt(text, at + 1);
    const unsigned char third = ByteAt(text, at + 2);
    switch (ByteAt(text, at)) {
    case ' ':
    case '\t':
        return 1;
    case 0xC2:
        return second == 0xA0 ? 2 : 0;
    case 0xE3:
        return second == 0x80 && third == 0x80 ? 3 : 0;
    case 0xE2:
        if (second == 0x80 && ((third >= 0x80 && third <= 0x8A) || third == 0xAF))
            return 3;
        return second == 0x81 && third == 0x9F ? 3 : 0;
    default:
        return 0;
    }
}

// The length of the zero-width character at `at`, 0 for none: U+200B to U+200D, the word
// joiner U+2060 and the byte-order mark U+FEFF.
std::size_t ZeroWidthAt(std::string_view text, std::size_t at)
{
    const unsigned char lead = ByteAt(text, at);
    const unsigned char second = ByteAt(text, at + 1);
    const unsigned char third = ByteAt(text, at + 2);
    if (lead == 0xE2)
        return (second == 0x80 && third >= 0x8B && third <= 0x8D) || (second == 0x81 && third == 0xA0) ? 3 : 0;
    return lead == 0xEF && second == 0xBB && third == 0xBF ? 3 : 0;
}

// The ASCII form of the full-width character at `at` (U+FF01 to U+FF5E, EF BC 81 to EF BD 9E,
// and the ideographic space), or 0.
char NarrowFormAt(std::string_view text, std::size_t at)
{
    const unsigned char lead = ByteAt(text, at);
    const unsigned char second = ByteAt(text, at + 1);
    const unsigned char third = ByteAt(text, at + 2);
    if (lead == 0xE3 && second == 0x80 && third == 0x80)
        return ' ';
    if (lead != 0xEF)
        return 0;
    if (second == 0xBC && third >= 0x81 && third <= 0xBF)
        return static_cast<char>(third - 0x60);
    if (second == 0xBD && third >= 0x80 && third <= 0x9E)
        return static_cast<char>(third - 0x20);
    return 0;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The line without the blanks at its ends.
std::string_view WithoutEdges(std::string_view line)
{
    std::size_t begin = 0;
    while (const std::size_t length = BlankAt(line, begin))
        begin += length;
    std::size_t end = line.size();
    for (bool trimmed = true; trimmed && end > begin;) {
        trimmed = false;
        for (std::size_t length = 1; length <= 3 && length <= end - begin; ++length) {
            if (BlankAt(line, end - length) == length) {
                end -= length;
                trimmed = true;
                break;
            }
        }
    }
    return line.substr(begin, end - begin);
}

struct Folding
{
    bool width = false;
    bool blanks = false;
    bool lower = false;
};

// One pass over the line that writes its fold into `out`.
void Fold(std::string_view line, Folding folding, std::string &out)
{
    out.clear();
    for (std::size_t at = 0; at < line.size();) {
        if (folding.blanks) {
            if (const std::size_t length = BlankAt(line, at)) {
                if (out.empty() || out.back() != ' ')
                    out.push_back(' ');
                at += length;
                continue;
            }
            if (const std::size_t length = ZeroWidthAt(line, at)) {
                at += length;
                continue;
            }
        }
        if (folding.width) {
            if (const char narrow = NarrowFormAt(line, at)) {
                out.push_back(folding.lower ? Lower(narrow) : narrow);
                at += 3;
                continue;
            }
        }
        out.push_back(folding.lower ? Lower(line[at]) : line[at]);
        ++at;
    }
}

} // namespace

std::string_view FoldForKind(std::string_view line, NearMissKind kind, std::string &storage)
{
    switch (kind) {
    case NearMissKind::Edges:
        return WithoutEdges(line);
    case NearMissKind::Case:
        Fold(line, {.lower = true}, storage);
        return storage;
    case NearMissKind::Width:
        Fold(line, {.width = true}, storage);
        return storage;
    case NearMissKind::Blanks:
        Fold(line, {.blanks = true}, storage);
        return storage;
    case NearMissKind::Several:
        // Every blank is one space by now, the full-width space included.
        Fold(line, {.width = true, .blanks = true, .lower = true}, storage);
        return WithoutEdges(storage);
    }
    return line;
}
