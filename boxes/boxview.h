#pragma once

#include "boxlayout.h"

#include <QBrush>
#include <QRect>

#include <cstddef>
#include <optional>

class QPainter;
class TextBuffer;
struct TextChange;

// What a box shows of its text: the row at its top, and the rows below it down to its bottom,
// where Qt's plain text box shows them. The first row of the text stands the document margin of
// QTextDocument below the top and every row that margin from the left; once scrolled, the top row
// starts at the very top, as in Qt's box. The view scrolls by whole rows and never needs more of
// the layout than the rows shown and those between them and the caret, a page or two at most.
//
// Places on the screen are in the box's own coordinates.
class BoxView
{
public:
    static constexpr qreal Margin = 4;

    BoxView(BoxLayout &layout, const TextBuffer &text);

    // The part of the box that shows text, inside its frame.
    void setArea(const QRect &area);
    const QRect &area() const { return m_area; }

    // Where the top row starts in the text.
    std::size_t top() const { return m_top; }
    // Keeps the rows shown where they were, as far as the change leaves them.
    void changed(const TextChange &change);

    // Scrolls as little as it takes to show a caret at offset whole: its row to the top if it
    // is above, to the bottom if it is below.
    void ensureVisible(std::size_t offset);
    // The mouse wheel: rows down when positive, up when negative; never past the place where
    // the last row shows at the bottom.
    void scrollRows(int rows);
    // A page down: the first row not shown whole goes to the top, unless the last row is shown
    // already; false then. A page up: the row about a page above the top goes there; false at
    // the top already.
    bool scrollPageDown();
    bool scrollPageUp();

    struct PlacedRow
    {
        BoxLayout::Row row;
        qreal y; // of its top
    };
    // The rows that show at least in part.
    std::vector<PlacedRow> shownRows();
    // How many of them show whole: a page, as Qt's scroll bar counts it.
    int pageRows();
    // Where a row stands, if it is within a page or two of those shown.
    std::optional<qreal> yOf(const BoxLayout::Row &row);

    // The caret's rectangle at offset, or at a place of the input method's text shown there.
    // A caret out of reach is given just above or below the box.
    QRectF caretRect(std::size_t offset, int preeditCursor = 0);
    // The place of the text nearest to point.
    std::size_t offsetAt(QPointF point);

    struct Look
    {
        QBrush highlight;
        QBrush highlightedText;
        std::size_t selectionStart = 0;
        std::size_t selectionEnd = 0; // equal to the start: none shown
        std::optional<std::size_t> caret;
        int preeditCursor = 0;
        int cursorWidth = 1;
    };
    // Paints the rows shown within clip; the painter's pen is the text's colour.
    void paint(QPainter &painter, const QRect &clip, const Look &look);

private:
    BoxLayout::Row topRow();
    qreal topY() const;
    // Puts row at the top, or the top row of the last page if row is below it: Qt's box never
    // scrolls further than its scroll bar's maximum.
    void setTop(const BoxLayout::Row &row);
    // The top row of the last page, as far down as the box scrolls.
    BoxLayout::Row lastTop();

    BoxLayout &m_layout;
    const TextBuffer &m_text;
    QRect m_area;
    std::size_t m_top = 0;
};
