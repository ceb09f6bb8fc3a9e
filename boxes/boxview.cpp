#include "boxview.h"

#include "edithistory.h"
#include "textbuffer.h"

#include <QPainter>
#include <QTextCharFormat>

BoxView::BoxView(BoxLayout &layout, const TextBuffer &text)
    : m_layout(layout)
    , m_text(text)
{
}

void BoxView::setArea(const QRect &area)
{
    m_area = area;
    m_layout.setLineWidth(area.width() - 2 * Margin);
}

void BoxView::changed(const TextChange &change)
{
    if (change.at >= m_top)
        return;
    m_top = change.at + change.removed <= m_top ? m_top - change.removed + change.added : change.at;
}

BoxLayout::Row BoxView::topRow()
{
    m_top = std::min(m_top, m_text.size());
    const BoxLayout::Row row = m_layout.rowOf(m_top);
    m_top = m_layout.rowStart(row);
    return row;
}

void BoxView::setTop(const BoxLayout::Row &row)
{
    const BoxLayout::Row last = lastTop();
    m_top = m_layout.rowStart(last < row ? last : row);
}

qreal BoxView::topY() const
{
    return m_area.top() + (m_top == 0 ? Margin : 0);
}

void BoxView::ensureVisible(std::size_t offset)
{
    const BoxLayout::Row caret = m_layout.rowOf(offset);
    BoxLayout::Row row = topRow();
    if (caret < row)
        return setTop(caret);
    // Shown whole already: Qt's box scrolls when the caret's row ends at the bottom or below it.
    const qreal bottom = m_area.top() + m_area.height();
    for (qreal y = topY(); y < bottom;) {
        const qreal height = m_layout.height(row);
        if (row == caret) {
            if (y + height < bottom)
                return;
            break;
        }
        y += height;
        const auto next = m_layout.below(row);
        if (!next)
            break;
        row = *next;
    }
    // To the bottom: the top row is the highest from which the caret's row still fits.
    BoxLayout::Row top = caret;
    qreal rows = m_layout.height(caret);
    while (const auto up = m_layout.above(top)) {
        const qreal height = m_layout.height(*up);
        const qreal margin = m_layout.rowStart(*up) == 0 ? Margin : 0;
        if (rows + height + margin > m_area.height())
            break;
        rows += height;
        top = *up;
    }
    setTop(top);
}

BoxLayout::Row BoxView::lastTop()
{
    BoxLayout::Row row = m_layout.lastRow();
    qreal rows = Margin + m_layout.height(row);
    const qreal fits = m_area.height() - Margin - 1;
    while (const auto up = m_layout.above(row)) {
        const qreal height = m_layout.height(*up);
        if (rows + height > fits)
            break;
        rows += height;
        row = *up;
    }
    return row;
}

void BoxView::scrollRows(int rows)
{
    BoxLayout::Row row = topRow();
    if (rows > 0) {
        const BoxLayout::Row last = lastTop();
        for (; rows > 0 && row < last; --rows)
            row = *m_layout.below(row);
    } else {
        for (; rows < 0; ++rows) {
            const auto up = m_layout.above(row);
            if (!up)
                break;
            row = *up;
        }
    }
    m_top = m_layout.rowStart(row);
}

bool BoxView::scrollPageDown()
{
    BoxLayout::Row row = topRow();
    const qreal bottom = m_area.top() + m_area.height();
    for (qreal y = topY();;) {
        const qreal height = m_layout.height(row);
        if (y + height > bottom)
            break;
        const auto next = m_layout.below(row);
        if (!next)
            return false;
        y += height;
        row = *next;
    }
    setTop(row);
    return true;
}

bool BoxView::scrollPageUp()
{
    const BoxLayout::Row top = topRow();
    if (m_top == 0)
        return false;
    BoxLayout::Row row = top;
    qreal distance = 0;
    while (distance < m_area.height()) {
        const auto up = m_layout.above(row);
        if (!up)
            break;
        row = *up;
        distance += m_layout.height(row);
    }
    // The highest row that starts within a page above the top.
    if (distance > m_area.height()) {
        if (const auto next = m_layout.below(row); next && *next != top)
            row = *next;
    }
    m_top = m_layout.rowStart(row);
    return true;
}

std::vector<BoxView::PlacedRow> BoxView::shownRows()
{
    std::vector<PlacedRow> rows;
    BoxLayout::Row row = topRow();
    const qreal bottom = m_area.top() + m_area.height();
    for (qreal y = topY(); y < bottom;) {
        rows.push_back({row, y});
        y += m_layout.height(row);
        const auto next = m_layout.below(row);
        if (!next)
            break;
        row = *next;
    }
    return rows;
}

int BoxView::pageRows()
{
    int rows = 0;
    for (const PlacedRow &shown : shownRows())
        rows += shown.y + m_layout.height(shown.row) <= m_area.top() + m_area.height() ? 1 : 0;
    return std::max(rows, 1);
}

std::optional<qreal> BoxView::yOf(const BoxLayout::Row &wanted)
{
    const qreal reach = 2 * m_area.height();
    BoxLayout::Row row = topRow();
    qreal y = topY();
    if (!(wanted < row)) {
        while (row != wanted) {
            y += m_layout.height(row);
            const auto next = m_layout.below(row);
            if (!next || y > m_area.bottom() + reach)
                return std::nullopt;
            row = *next;
        }
        return y;
    }
    while (row != wanted) {
        const auto up = m_layout.above(row);
        if (!up || y < m_area.top() - reach)
            return std::nullopt;
        row = *up;
        y -= m_layout.height(row);
    }
    return y;
}

QRectF BoxView::caretRect(std::size_t offset, int preeditCursor)
{
    const BoxLayout::Row at = m_layout.rowOf(offset);
    const int position = m_layout.segment(at).position(offset) + preeditCursor;
    const BoxLayout::Row row = preeditCursor == 0 ? at : m_layout.rowAt(at.line, at.segment, position);
    const QTextLine line = m_layout.textLine(row);
    const qreal x = m_area.left() + Margin + line.cursorToX(position);
    const std::optional<qreal> y = yOf(row);
    const qreal top = y ? *y : row < topRow() ? m_area.top() - line.height() : m_area.top() + m_area.height();
    return QRectF(x, top, 1, line.height());
}

std::size_t BoxView::offsetAt(QPointF point)
{
    BoxLayout::Row row = topRow();
    qreal y = topY();
    while (point.y() < y) {
        const auto up = m_layout.above(row);
        if (!up)
            return 0;
        row = *up;
        y -= m_layout.height(row);
    }
    while (point.y() >= y + m_layout.height(row)) {
        const auto next = m_layout.below(row);
        if (!next)
            return m_text.size();
        y += m_layout.height(row);
        row = *next;
    }
    return m_layout.offsetAt(row, point.x() - m_area.left() - Margin);
}

namespace {

// The selection as a format range of a segment's layout. A selection that goes on past the
// end of a line takes in its line break, which Qt's layouts mark after the line's last row.
std::optional<QTextLayout::FormatRange> SelectionIn(const BoxLayout::Segment &segment, const BoxView::Look &look)
{
    const bool takesBreak = segment.endsLine() && look.selectionEnd > segment.end();
    if (look.selectionEnd <= segment.start() || look.selectionStart > segment.end()
        || (look.selectionStart == segment.end() && !takesBreak))
        return std::nullopt;
    QTextLayout::FormatRange range;
    range.start = segment.position(std::max(look.selectionStart, segment.start()));
    range.length = segment.position(std::min(look.selectionEnd, segment.end())) - range.start + (takesBreak ? 1 : 0);
    range.format.setBackground(look.highlight);
    range.format.setForeground(look.highlightedText);
    return range;
}

} // namespace

void BoxView::paint(QPainter &painter, const QRect &clip, const Look &look)
{
    // As Qt's box keeps the right margin clean of a selection's mark of a line break.
    QRect drawn = clip.intersected(m_area);
    drawn.setRight(std::min(drawn.right(), int(m_area.left() + m_area.width() - Margin + look.cursorWidth)));
    if (drawn.isEmpty())
        return;
    painter.save();
    painter.setClipRect(drawn);
    const BoxLayout::Row caretRow = look.caret ? m_layout.rowOf(*look.caret) : BoxLayout::Row{};
    const std::vector<PlacedRow> rows = shownRows();
    for (std::size_t i = 0; i < rows.size();) {
        const BoxLayout::Row &first = rows[i].row;
        BoxLayout::Segment &segment = m_layout.segment(first);
        const QPointF origin(m_area.left() + Margin, rows[i].y - segment.layout().lineAt(first.index).y());
        QList<QTextLayout::FormatRange> selections;
        if (look.selectionStart < look.selectionEnd) {
            if (const auto range = SelectionIn(segment, look))
                selections.append(*range);
        }
        segment.layout().draw(&painter, origin, selections, QRectF(drawn));
        if (look.caret && caretRow.line == first.line && caretRow.segment == first.segment)
            segment.layout().drawCursor(&painter, origin, segment.position(*look.caret) + look.preeditCursor,
                                        look.cursorWidth);
        while (i < rows.size() && rows[i].row.line == first.line && rows[i].row.segment == first.segment)
            ++i;
    }
    painter.restore();
}
