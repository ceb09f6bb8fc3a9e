#include "boxmouse.h"

#include "boxlayout.h"
#include "textbuffer.h"

#include <QApplication>

#include <utility>

BoxMouse::BoxMouse(BoxEditor &editor, BoxLayout &layout, const TextBuffer &text)
    : m_editor(editor)
    , m_layout(layout)
    , m_text(text)
{
}

void BoxMouse::place(std::size_t offset)
{
    m_editor.moveTo(offset, false);
    m_word.reset();
    m_line.reset();
}

BoxEditor::Selection BoxMouse::lineAround(std::size_t offset) const
{
    const std::size_t line = m_text.lineOf(offset);
    const bool last = line + 1 == m_text.lineCount();
    return {m_text.lineStart(line), last ? m_text.lineEnd(line) : m_text.lineStart(line + 1)};
}

void BoxMouse::press(std::size_t offset, QPointF point, qreal x, Qt::KeyboardModifiers modifiers)
{
    m_pressedAt = point;
    m_mightDrag = false;
    m_pressed = true;
    const bool thirdClick = m_sinceDoubleClick.isValid()
                            && m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval()
                            && (point - m_doubleClickedAt).manhattanLength() < QApplication::startDragDistance();
    if (thirdClick) {
        // The line of the caret, which the double click put at the end of the word it selected.
        m_sinceDoubleClick.invalidate();
        m_line = lineAround(m_editor.caret());
        m_editor.select(m_line->anchor, m_line->position);
        return;
    }
    if (modifiers == Qt::ShiftModifier) {
        if (m_line)
            extendByLines(offset);
        else if (m_word)
            extendByWords(offset, x);
        else
            m_editor.moveTo(offset, true);
        return;
    }
    const BoxEditor::Selection &selection = m_editor.selection();
    if (!selection.empty() && offset >= selection.start() && offset <= selection.end()) {
        m_mightDrag = true;
        return;
    }
    place(offset);
}

void BoxMouse::doubleClick(std::size_t offset, QPointF point)
{
    m_mightDrag = false;
    place(offset);
    if (m_layout.textLine(m_layout.rowOf(offset)).textLength() > 0) {
        const std::size_t start = m_layout.startOfWord(offset);
        m_editor.select(start, m_layout.endOfWord(start));
    }
    m_word = m_editor.selection();
    m_doubleClickedAt = point;
    m_sinceDoubleClick.start();
}

bool BoxMouse::move(std::size_t offset, QPointF point, qreal x)
{
    if (m_mightDrag)
        return (point - m_pressedAt).manhattanLength() > QApplication::startDragDistance();
    if (m_line)
        extendByLines(offset);
    else if (m_word)
        extendByWords(offset, x);
    else if (m_pressed)
        m_editor.moveTo(offset, true);
    return false;
}

bool BoxMouse::release(std::size_t offset)
{
    // A press on the selection that dragged nothing places the caret after all.
    if (m_mightDrag) {
        m_mightDrag = false;
        m_pressed = false;
        place(offset);
        return false;
    }
    return std::exchange(m_pressed, false);
}

void BoxMouse::dragEnded()
{
    m_mightDrag = false;
    m_pressed = false;
}

void BoxMouse::extendByWords(std::size_t offset, qreal x)
{
    // As Qt's box: within the word first selected, that word; beyond it, up to the start or the
    // end of the word under the mouse, whichever is nearer, keeping the first word selected.
    const BoxEditor::Selection word = *m_word;
    if (offset >= word.start() && offset <= word.end())
        return m_editor.select(word.anchor, word.position);
    const std::size_t start = m_layout.startOfWord(offset);
    const std::size_t end = m_layout.endOfWord(start);
    const BoxLayout::Row row = m_layout.rowOf(start);
    if (end == start || m_layout.rowStart(m_layout.rowOf(end)) != m_layout.rowStart(row))
        return;
    const qreal startX = m_layout.xOf(row, start);
    const qreal endX = m_layout.xOf(row, end);
    if (x < startX || x > endX)
        return;
    const std::size_t anchor = offset < word.end() ? word.end() : word.start();
    m_editor.select(anchor, x - startX < endX - x ? start : end);
}

void BoxMouse::extendByLines(std::size_t offset)
{
    const BoxEditor::Selection line = *m_line;
    if (offset >= line.start() && offset <= line.end())
        return m_editor.select(line.anchor, line.position);
    const BoxEditor::Selection reached = lineAround(offset);
    if (offset < line.start())
        m_editor.select(line.end(), reached.start());
    else
        m_editor.select(line.start(), reached.end());
}
