/*
 * Keeps a caret and selection over a document's bytes and turns a user's moves and edits into new
 * places and replaced ranges. Moves find a target in the text or the layout and end in
 * setSelection(), which puts both ends on boundaries. Edits hand a range to the document through
 * replace() or replaceBySpan(), then put the caret after the new text. The x and page y kept
 * between vertical moves are dropped by setSelection(), so those moves store them again after it.
 */
#include "boxeditor.h"

#include "boxdocument.h"
#include "boxlayout.h"
#include "boxview.h"

#include <algorithm>
#include <cmath>
#include <utility>

BoxEditor::BoxEditor(BoxDocument &document, BoxLayout &layout, BoxView &view)
    : m_document(document)
    , m_layout(layout)
    , m_view(view)
{
}

// Also cuts both places to the text's size: in "a\r\nb" a place of 2, between CR and LF, becomes
// 1, and a place of 9 becomes 4.
void BoxEditor::setSelection(Selection selection)
{
    m_selection = {m_document.boundaryAtOrBefore(selection.anchor), m_document.boundaryAtOrBefore(selection.position)};
    m_x.reset();
    m_pageY.reset();
    m_reveal = true;
}

void BoxEditor::select(std::size_t anchor, std::size_t position)
{
    setSelection({anchor, position});
}

void BoxEditor::moveTo(std::size_t position, bool keepAnchor)
{
    setSelection({keepAnchor ? m_selection.anchor : position, position});
}

void BoxEditor::selectAll()
{
    setSelection({0, m_document.text().size()});
}

// Nothing when from is on the first row going up or on the last going down; the callers handle
// that edge themselves.
std::optional<std::size_t> BoxEditor::verticalTarget(std::size_t from, bool up, qreal x)
{
    const BoxLayout::Row row = m_layout.rowOf(from);
    const std::optional<BoxLayout::Row> target = up ? m_layout.above(row) : m_layout.below(row);
    if (!target)
        return std::nullopt;
    return m_layout.offsetAt(*target, x);
}

void BoxEditor::move(Motion motion, bool keepAnchor)
{
    const TextBuffer &text = m_document.text();
    const std::size_t caret = m_selection.position;
    switch (motion) {
    case Motion::NextCharacter:
        // With a selection, the caret goes to its end, as in Qt's box.
        if (!keepAnchor && !m_selection.empty())
            return moveTo(m_selection.end(), false);
        return moveTo(m_layout.nextCursorPosition(caret, QTextLayout::SkipCharacters), keepAnchor);
    case Motion::PreviousCharacter:
        if (!keepAnchor && !m_selection.empty())
            return moveTo(m_selection.start(), false);
        return moveTo(m_layout.previousCursorPosition(caret, QTextLayout::SkipCharacters), keepAnchor);
    // A selection isn't collapsed first here: the step starts from the caret, whichever end of the
    // selection it is.
    case Motion::NextWord:
        return moveTo(m_layout.nextCursorPosition(caret, QTextLayout::SkipWords), keepAnchor);
    case Motion::PreviousWord:
        return moveTo(m_layout.previousCursorPosition(caret, QTextLayout::SkipWords), keepAnchor);
    case Motion::StartOfRow:
        return moveTo(m_layout.rowStart(m_layout.rowOf(caret)), keepAnchor);
    case Motion::EndOfRow:
        return moveTo(m_layout.endOfRow(m_layout.rowOf(caret)), keepAnchor);
    case Motion::StartOfLine:
        return moveTo(text.lineStart(text.lineOf(caret)), keepAnchor);
    case Motion::EndOfLine:
        return moveTo(text.lineEnd(text.lineOf(caret)), keepAnchor);
    case Motion::Start:
        return moveTo(0, keepAnchor);
    case Motion::End:
        return moveTo(text.size(), keepAnchor);
    case Motion::RowUp:
    case Motion::RowDown: {
        const bool up = motion == Motion::RowUp;
        // The first move of a run takes the caret's own x and the next ones reuse it, so that
        // passing through a short row doesn't pull the caret left for good.
        const qreal x = m_x ? *m_x : std::round(m_layout.xOf(m_layout.rowOf(caret), caret));
        const std::optional<std::size_t> target = verticalTarget(caret, up, x);
        // Selecting up from the first row goes to the start, down from the last to the end.
        if (!target) {
            if (keepAnchor)
                moveTo(up ? 0 : text.size(), true);
            return;
        }
        moveTo(*target, keepAnchor);
        m_x = x;
        return;
    }
    case Motion::PageUp:
    case Motion::PageDown:
        return movePage(motion == Motion::PageDown, keepAnchor);
    }
}

// Scrolls a page, then walks row by row until the caret is back at its height on the screen. With
// its top at 100 and a scroll of 300 down, its old place is now at -200, and the walk stops at the
// first row whose top is at least 100. The test follows the step, so the caret moves at least one
// row where there is one.
void BoxEditor::movePage(bool down, bool keepAnchor)
{
    const std::size_t caret = m_selection.position;
    // Shown before its y is read: a y off the screen would be no height to come back to.
    m_view.ensureVisible(caret);
    const qreal x = m_x ? *m_x : std::round(m_layout.xOf(m_layout.rowOf(caret), caret));
    const qreal pageY = m_pageY ? *m_pageY : m_view.caretRect(caret).top();
    qreal wanted = pageY;
    // On the last page already the caret goes to the last row, on the first to the first.
    if (!(down ? m_view.scrollPageDown() : m_view.scrollPageUp())) {
        const QRect &area = m_view.area();
        wanted = down ? area.top() + area.height() : area.top();
    }
    std::size_t position = caret;
    while (const std::optional<std::size_t> next = verticalTarget(position, !down, x)) {
        position = *next;
        const qreal top = m_view.caretRect(position).top();
        if (down ? top >= wanted : top <= wanted)
            break;
    }
    moveTo(position, keepAnchor);
    // Both are stored after moveTo(), which has just cleared them; stored before it, each page
    // would measure afresh and the caret could drift.
    m_x = x;
    m_pageY = pageY;
}

// from is a copy, so the new caret doesn't depend on what happens to the selection while the
// document changes.
void BoxEditor::replace(std::size_t from, std::size_t to, std::string_view text, EditHistory::Kind kind)
{
    m_document.replace(from, to, text, kind);
    setSelection({from + text.size(), from + text.size()});
}

void BoxEditor::replaceBySpan(std::size_t from, std::size_t to, const TextBuffer::Span &text, EditHistory::Kind kind)
{
    m_document.replaceBySpan(from, to, text, kind);
    setSelection({from + text.size(), from + text.size()});
}

// Empty text returns before the selection is looked at, so it doesn't delete what is selected.
void BoxEditor::type(std::string_view text)
{
    if (text.empty())
        return;
    if (!m_selection.empty())
        return replace(m_selection.start(), m_selection.end(), text, EditHistory::Kind::Single);
    replace(caret(), caret(), text, EditHistory::Kind::Typing);
}

void BoxEditor::breakLine()
{
    replace(m_selection.start(), m_selection.end(), "\r\n", EditHistory::Kind::Single);
}

void BoxEditor::removeSelection()
{
    if (!m_selection.empty())
        replace(m_selection.start(), m_selection.end(), {}, EditHistory::Kind::Single);
}

// The CR tells a line break from a two-byte character such as é (C3 A9). Expects from <= to.
bool BoxEditor::isLineBreakBetween(std::size_t from, std::size_t to) const
{
    return to - from == 2 && m_document.text().at(from) == '\r';
}

// Needs an offset above 0, which deleteBackward() checks: at 0 the subtraction would wrap round.
// At a line's start the two bytes before are its CR LF; elsewhere it passes over continuation
// bytes to a lead byte, 3 back from the end of 中 (E4 B8 AD).
std::size_t BoxEditor::previousCodePoint(std::size_t offset) const
{
    const TextBuffer &text = m_document.text();
    if (offset == text.lineStart(text.lineOf(offset)))
        return offset - 2;
    do {
        --offset;
    } while (offset > 0 && (static_cast<unsigned char>(text.at(offset)) & 0xC0) == 0x80);
    return offset;
}

void BoxEditor::deleteBackward()
{
    if (!m_selection.empty())
        return removeSelection();
    if (caret() == 0)
        return;
    // One code point, as Qt's box takes back: an accent typed after its letter goes alone.
    const std::size_t from = previousCodePoint(caret());
    replace(from, caret(), {},
            isLineBreakBetween(from, caret()) ? EditHistory::Kind::Single : EditHistory::Kind::BackwardDeletion);
}

void BoxEditor::deleteForward()
{
    if (!m_selection.empty())
        return removeSelection();
    if (caret() == m_document.text().size())
        return;
    // The same step as Motion::NextCharacter, so what the caret would pass over goes as a whole.
    const std::size_t to = m_layout.nextCursorPosition(caret(), QTextLayout::SkipCharacters);
    replace(caret(), to, {},
            isLineBreakBetween(caret(), to) ? EditHistory::Kind::Single : EditHistory::Kind::ForwardDeletion);
}

// The word is selected first and removed as a selection, so it is recorded as Single and doesn't
// count as a BackwardDeletion.
void BoxEditor::deleteWordBackward()
{
    if (m_selection.empty())
        moveTo(m_layout.previousCursorPosition(caret(), QTextLayout::SkipWords), true);
    removeSelection();
}

void BoxEditor::deleteWordForward()
{
    if (m_selection.empty())
        moveTo(m_layout.nextCursorPosition(caret(), QTextLayout::SkipWords), true);
    removeSelection();
}

// When the line's end is the caret itself, the selection stays empty and nothing is removed or
// recorded.
void BoxEditor::deleteToEndOfLine()
{
    if (m_selection.empty()) {
        const TextBuffer &text = m_document.text();
        moveTo(text.lineEnd(text.lineOf(caret())), true);
    }
    removeSelection();
}

void BoxEditor::undo()
{
    if (!m_document.canUndo())
        return;
    const std::size_t caret = m_document.undo();
    setSelection({caret, caret});
}

void BoxEditor::redo()
{
    if (!m_document.canRedo())
        return;
    const std::size_t caret = m_document.redo();
    setSelection({caret, caret});
}

// With 4 bytes at 10 replaced by 1, place 5 stays, 12 and 14 go to 11, and 20 goes to 17. A caret
// at the end of 10 bytes follows an append of 5 to 15.
void BoxEditor::changed(const TextChange &change)
{
    // As QTextCursor follows a change: a place in what was taken away, or where text went in,
    // goes after what came instead.
    const auto follow = [&change](std::size_t place) {
        if (place < change.at)
            return place;
        if (place <= change.at + change.removed)
            return change.at + change.added;
        return place - change.removed + change.added;
    };
    m_selection = {follow(m_selection.anchor), follow(m_selection.position)};
}
