#pragma once

#include "boxeditor.h"

#include <QElapsedTimer>
#include <QPointF>

#include <optional>

class BoxLayout;
class TextBuffer;

// What the left mouse button does in a box, as in Qt's box: a press places the caret, with
// Shift held it extends the selection; a move with the button held selects; a double click
// selects a word and a third click a line, and a move after them extends the selection by whole
// words or lines. A press on the selection leaves it in place for a drag, and only its release
// places the caret. Places are given as byte offsets, points in the box's coordinates and x in
// the rows' own.
class BoxMouse
{
public:
    BoxMouse(BoxEditor &editor, BoxLayout &layout, const TextBuffer &text);

    void press(std::size_t offset, QPointF point, qreal x, Qt::KeyboardModifiers modifiers);
    void doubleClick(std::size_t offset, QPointF point);
    // A move with the button held. True when it starts a drag of the selection.
    bool move(std::size_t offset, QPointF point, qreal x);
    // True when the press selected, which the box then offers as X11's selection.
    bool release(std::size_t offset);
    // The drag that a move started is over: the button's release went to it.
    void dragEnded();

private:
    void extendByWords(std::size_t offset, qreal x);
    void extendByLines(std::size_t offset);
    // The line that holds offset with its line break, as a third click selects it.
    BoxEditor::Selection lineAround(std::size_t offset) const;
    void place(std::size_t offset);

    BoxEditor &m_editor;
    BoxLayout &m_layout;
    const TextBuffer &m_text;
    QPointF m_pressedAt;
    bool m_pressed = false;
    bool m_mightDrag = false;
    std::optional<BoxEditor::Selection> m_word; // selected by a double click
    std::optional<BoxEditor::Selection> m_line; // selected by a third click
    QPointF m_doubleClickedAt;
    QElapsedTimer m_sinceDoubleClick;
};
