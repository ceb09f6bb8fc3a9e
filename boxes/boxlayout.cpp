/*
 * Lays out text on demand and answers questions about rows and caret places from those layouts.
 * segment() is the one way in: it reads a stretch of bytes from the TextBuffer, puts in the input
 * method's text if it belongs there, wraps the result and keeps it in a map by line and segment
 * index. The other methods turn a byte offset into a segment and a layout position, ask
 * QTextLayout, and turn the answer back into an offset. After the text changes, forget() has to
 * run before the next question, since kept segments hold absolute offsets.
 */
#include "boxlayout.h"

#include "edithistory.h"
#include "textbuffer.h"
#include "utf16offsets.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// Layouts kept at most, and kept when trimmed: a box shows some twenty rows, and the rows
// around the caret, of the place scrolled from and of a page up or down are a few dozen lines
// more.
constexpr std::size_t KeptSegments = 512;

// Such bytes have the form 10xxxxxx: é is C3 A9, and A9 masked with C0 gives 80, so a cut between
// the two would split the character.
bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Whether text holds a word longer than LongWord between two places where a line may break.
bool HoldsLongWord(const QString &text)
{
    // A text this short cannot hold such a word, which saves the scan for break places.
    if (text.size() <= BoxLayout::LongWord)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    // The end of the text is the last boundary, so the tail is measured too: 3000 letters with no
    // break give one gap of 3000, over 2048.
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        if (at - last > BoxLayout::LongWord)
            return true;
        last = at;
    }
    return false;
}

// Qt's word separators for stepping by words (QTextEngine::atWordSeparator).
bool IsWordSeparator(QChar c)
{
    // The underscore is not in the list, so foo_bar is stepped over as one word.
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(c);
}

} // namespace

// m_bytes must stay declared before m_ascii and m_layout: both are built from the member, after
// the parameter has been moved from. No rows exist until layOut() runs.
BoxLayout::Segment::Segment(std::size_t start, std::string bytes, bool endsLine, const QFont &font,
                            QPaintDevice *device)
    : m_start(start)
    , m_bytes(std::move(bytes))
    , m_endsLine(endsLine)
    , m_ascii(std::all_of(m_bytes.begin(), m_bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    , m_layout(QString::fromUtf8(m_bytes.data(), qsizetype(m_bytes.size())), font, device)
{
    QTextOption option;
    option.setTabStopDistance(80);
    option.setWrapMode(HoldsLongWord(m_layout.text()) ? QTextOption::WrapAnywhere
                                                      : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    // Keeps the shaped text after endLayout(), so that drawing or asking for a caret place does
    // not shape it again.
    m_layout.setCacheEnabled(true);
}

// Offsets outside the segment are clamped to its edges. With m_start 8192, offset 8200 gives 8 and
// offset 100 gives 100 - 100 = 0. For ASCII, bytes and UTF-16 units count alike, so nothing is
// scanned. A caret right at the input method's text stays before it; later places move past it.
int BoxLayout::Segment::position(std::size_t offset) const
{
    const std::size_t relative = std::min(offset, end()) - std::min(offset, m_start);
    int position = int(m_ascii ? relative : Utf16Length(std::string_view(m_bytes).substr(0, relative)));
    if (m_preeditAt >= 0 && position > m_preeditAt)
        position += m_preeditLength;
    return position;
}

std::size_t BoxLayout::Segment::offset(int position) const
{
    // With that text at 5 and 3 units long, positions 5 to 8 all give 5, and 10 gives 7.
    if (m_preeditAt >= 0 && position > m_preeditAt)
        position = std::max(m_preeditAt, position - m_preeditLength);
    // A negative position would turn into a huge number in the casts below.
    position = std::max(position, 0);
    return m_start
           + (m_ascii ? std::min(std::size_t(position), m_bytes.size()) : Utf8Length(m_bytes, std::size_t(position)));
}

// Must come before layOut(), as the added text takes part in the wrapping. Lengths are in UTF-16
// units.
void BoxLayout::Segment::showPreedit(int position, const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    m_preeditAt = position;
    m_preeditLength = int(text.size());
    m_layout.setPreeditArea(position, text);
    m_layout.setFormats(formats);
}

void BoxLayout::Segment::layOut(qreal lineWidth)
{
    // As Qt's plain text box lays out a block: the leading in each line's height, and a
    // negative leading taken off whole pixels.
    m_height = 0;
    m_layout.beginLayout();
    // An empty text still gets one row here, so the last row's index, lineCount() - 1, is never
    // negative. The width has to be set before the next createLine(), which starts where this row
    // ended.
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, m_height));
        m_height += line.height();
        // A leading of -1.5 takes off 1, as ceil rounds toward zero.
        if (line.leading() < 0)
            m_height += std::ceil(line.leading());
    }
    m_layout.endLayout();
}

BoxLayout::BoxLayout(const TextBuffer &text)
    : m_text(text)
{
}

void BoxLayout::setFont(const QFont &font)
{
    m_font = font;
    forgetAll();
}

// An unchanged width returns early and keeps the layouts; a new one makes every wrap out of date.
void BoxLayout::setLineWidth(qreal width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    forgetAll();
}

void BoxLayout::setPaintDevice(QPaintDevice *device)
{
    m_device = device;
    forgetAll();
}

void BoxLayout::setPreedit(std::size_t at, const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    // Drops the layouts at the old place first; the call below does so for the new place, which
    // may be in an earlier line.
    clearPreedit();
    if (text.isEmpty())
        return;
    m_preedit = Preedit{at, text, formats};
    forget({at, 0, 0});
}

void BoxLayout::clearPreedit()
{
    if (!m_preedit)
        return;
    const std::size_t at = std::min(m_preedit->at, m_text.size());
    m_preedit.reset();
    forget({at, 0, 0});
}

// Drops all segments from the first one of the changed line to the end of the text, even if the
// lines below look the same: their numbers and the offsets they hold may have shifted. Lines above
// are kept.
void BoxLayout::forget(const TextChange &change)
{
    const std::size_t line = m_text.lineOf(std::min(change.at, m_text.size()));
    m_segments.erase(m_segments.lower_bound({line, 0}), m_segments.end());
}

void BoxLayout::forgetAll()
{
    m_segments.clear();
}

void BoxLayout::trim()
{
    if (m_segments.size() <= KeptSegments)
        return;
    std::vector<int> uses;
    uses.reserve(m_segments.size());
    for (const auto &[key, segment] : m_segments)
        uses.push_back(segment->lastUse);
    // Each use has its own number, so exactly the newest 256 stay: with uses 1 to 600, the
    // threshold is 345. Keeping half leaves room before the next trim has work to do.
    std::nth_element(uses.begin(), uses.end() - KeptSegments / 2, uses.end());
    const int oldest = *(uses.end() - KeptSegments / 2);
    std::erase_if(m_segments, [oldest](const auto &entry) { return entry.second->lastUse < oldest; });
}

std::size_t BoxLayout::segmentCount(std::size_t line) const
{
    const std::size_t length = m_text.lineEnd(line) - m_text.lineStart(line);
    // Rounded up: 20000 bytes make 3 segments. A line of 16384 bytes is still one, and one byte
    // more makes it 3. An empty line has one segment.
    return length <= LongLine ? 1 : (length + SegmentBytes - 1) / SegmentBytes;
}

std::size_t BoxLayout::boundary(std::size_t line, std::size_t index) const
{
    if (index == 0)
        return m_text.lineStart(line);
    if (index >= segmentCount(line))
        return m_text.lineEnd(line);
    std::size_t at = m_text.lineStart(line) + index * SegmentBytes;
    // Steps back to a character's first byte, at most three bytes in valid UTF-8: if 8192 falls on
    // the second byte of é, the cut is at 8191.
    while (IsContinuationByte(m_text.at(at)))
        --at;
    return at;
}

// offset must lie within the line, as the subtraction is unsigned.
std::size_t BoxLayout::segmentIndexOf(std::size_t line, std::size_t offset) const
{
    const std::size_t count = segmentCount(line);
    if (count == 1)
        return 0;
    // The end of a line can divide to one past the last segment: 24576 bytes make 3 segments, and
    // 24576 / 8192 is 3, so it is held at 2.
    std::size_t index = std::min((offset - m_text.lineStart(line)) / SegmentBytes, count - 1);
    // A cut may lie before its even multiple: with the cut at 8191, offset 8191 divides to 0 but
    // belongs to segment 1.
    if (index + 1 < count && offset >= boundary(line, index + 1))
        ++index;
    return index;
}

BoxLayout::Segment &BoxLayout::segment(std::size_t line, std::size_t index)
{
    // The map holds pointers, so a Segment stays in place while others are added; only forgetting
    // and trimming end it.
    std::unique_ptr<Segment> &slot = m_segments[{line, index}];
    if (!slot) {
        const std::size_t start = boundary(line, index);
        const std::size_t end = boundary(line, index + 1);
        std::string bytes;
        m_text.read(start, end, bytes);
        slot = std::make_unique<Segment>(start, std::move(bytes), index + 1 == segmentCount(line), m_font, m_device);
        // An offset on a cut is within the range of both neighbours; segmentIndexOf picks one, so
        // the text is not shown twice. The range tests come first and keep the offset inside this
        // line.
        if (m_preedit && m_preedit->at >= start && m_preedit->at <= end
            && segmentIndexOf(line, m_preedit->at) == index) {
            const int at = slot->position(m_preedit->at);
            QList<QTextLayout::FormatRange> formats = m_preedit->formats;
            // The formats count from the start of the input method's text, while the layout wants
            // them counted from the start of the segment.
            for (QTextLayout::FormatRange &format : formats)
                format.start += at;
            slot->showPreedit(at, m_preedit->text, formats);
        }
        slot->layOut(m_lineWidth);
    }
    slot->lastUse = ++m_uses;
    return *slot;
}

BoxLayout::Row BoxLayout::rowAt(std::size_t line, std::size_t segmentIndex, int position)
{
    const QTextLine textLine = segment(line, segmentIndex).layout().lineForTextPosition(position);
    // With no row for the position, the first row stands in.
    return {line, segmentIndex, textLine.isValid() ? textLine.lineNumber() : 0};
}

BoxLayout::Row BoxLayout::rowOf(std::size_t offset)
{
    const std::size_t line = m_text.lineOf(offset);
    const std::size_t index = segmentIndexOf(line, offset);
    return rowAt(line, index, segment(line, index).position(offset));
}

std::optional<BoxLayout::Row> BoxLayout::below(const Row &row)
{
    if (row.index + 1 < segment(row).layout().lineCount())
        return Row{row.line, row.segment, row.index + 1};
    if (row.segment + 1 < segmentCount(row.line))
        return Row{row.line, row.segment + 1, 0};
    if (row.line + 1 < m_text.lineCount())
        return Row{row.line + 1, 0, 0};
    return std::nullopt;
}

// Stepping into an earlier segment or line lays it out, since its last row is known only from its
// line count.
std::optional<BoxLayout::Row> BoxLayout::above(const Row &row)
{
    if (row.index > 0)
        return Row{row.line, row.segment, row.index - 1};
    if (row.segment > 0)
        return Row{row.line, row.segment - 1, segment(row.line, row.segment - 1).layout().lineCount() - 1};
    if (row.line == 0)
        return std::nullopt;
    const std::size_t last = segmentCount(row.line - 1) - 1;
    return Row{row.line - 1, last, segment(row.line - 1, last).layout().lineCount() - 1};
}

BoxLayout::Row BoxLayout::lastRow()
{
    const std::size_t line = m_text.lineCount() - 1;
    const std::size_t last = segmentCount(line) - 1;
    return {line, last, segment(line, last).layout().lineCount() - 1};
}

qreal BoxLayout::height(const Row &row)
{
    const Segment &shown = segment(row);
    const qreal next
        = row.index + 1 < shown.layout().lineCount() ? shown.layout().lineAt(row.index + 1).y() : shown.height();
    // Taken from the distance between rows, not from the row's own height, so that the negative
    // leading removed in layOut() counts.
    return next - shown.layout().lineAt(row.index).y();
}

std::size_t BoxLayout::rowStart(const Row &row)
{
    const Segment &shown = segment(row);
    return shown.offset(shown.layout().lineAt(row.index).textStart());
}

// For a wrapped row this is also where the next row starts.
std::size_t BoxLayout::rowEnd(const Row &row)
{
    const Segment &shown = segment(row);
    const QTextLine line = shown.layout().lineAt(row.index);
    return shown.offset(line.textStart() + line.textLength());
}

std::size_t BoxLayout::offsetAt(const Row &row, qreal x)
{
    const Segment &shown = segment(row);
    return shown.offset(shown.layout().lineAt(row.index).xToCursor(x));
}

qreal BoxLayout::xOf(const Row &row, std::size_t offset)
{
    const Segment &shown = segment(row);
    return shown.layout().lineAt(row.index).cursorToX(shown.position(offset));
}

std::size_t BoxLayout::nextCursorPosition(std::size_t offset, QTextLayout::CursorMode mode)
{
    const std::size_t line = m_text.lineOf(offset);
    // A line break is one step, so the caret never lands between its CR and LF; at the end of the
    // text it stays.
    if (offset >= m_text.lineEnd(line))
        return line + 1 < m_text.lineCount() ? m_text.lineStart(line + 1) : m_text.size();
    const Segment &at = segment(line, segmentIndexOf(line, offset));
    return at.offset(at.layout().nextCursorPosition(at.position(offset), mode));
}

std::size_t BoxLayout::previousCursorPosition(std::size_t offset, QTextLayout::CursorMode mode)
{
    const std::size_t line = m_text.lineOf(offset);
    if (offset <= m_text.lineStart(line))
        return line > 0 ? m_text.lineEnd(line - 1) : 0;
    std::size_t index = segmentIndexOf(line, offset);
    // On a cut, segmentIndexOf gives the segment that starts there, which has nothing before it,
    // and the caret would be stuck; the one before is asked instead.
    if (index > 0 && offset == boundary(line, index))
        --index;
    const Segment &at = segment(line, index);
    return at.offset(at.layout().previousCursorPosition(at.position(offset), mode));
}

std::size_t BoxLayout::startOfWord(std::size_t offset)
{
    const std::size_t line = m_text.lineOf(offset);
    if (offset == m_text.lineStart(line))
        return offset;
    std::size_t index = segmentIndexOf(line, offset);
    if (index > 0 && offset == boundary(line, index))
        --index;
    const Segment &at = segment(line, index);
    const QString &text = at.layout().text();
    int position = at.position(offset);
    // As QTextCursor's StartOfWord: at the end of the line after a space or a separator it stays.
    if (offset == m_text.lineEnd(line)) {
        if (position > 0 && (text[position - 1].isSpace() || IsWordSeparator(text[position - 1])))
            return offset;
    } else if (position < text.size()) {
        // Steps into the character first, so that a word's first letter finds its own word: in "ab
        // cd", offset 3 becomes 4 and goes back to 3, where starting from 3 would lead to 0.
        ++position;
    }
    return at.offset(at.layout().previousCursorPosition(position, QTextLayout::SkipWords));
}

std::size_t BoxLayout::endOfWord(std::size_t offset)
{
    const std::size_t line = m_text.lineOf(offset);
    if (offset >= m_text.lineEnd(line))
        return offset;
    const Segment &at = segment(line, segmentIndexOf(line, offset));
    const QString &text = at.layout().text();
    int position = at.position(offset);
    // A run of separators counts as a word: in "a==b", offset 1 gives 3. On a space neither loop
    // moves, and the offset comes back unchanged.
    if (IsWordSeparator(text[position])) {
        ++position;
        while (position < text.size() && IsWordSeparator(text[position]))
            ++position;
    } else {
        while (position < text.size() && !text[position].isSpace() && !IsWordSeparator(text[position]))
            ++position;
    }
    return at.offset(position);
}
