#pragma once

#include "edithistory.h"

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

class BoxDocument;
class BoxLayout;
class BoxView;

// A box's caret and selection, and what a user does with them: the moves of Qt's box by
// character, word, row, line, page and text, and its edits, each recorded in the history as
// Qt's box records it. Places are byte offsets, always on a character boundary and never
// between the CR and the LF of a line break.
class BoxEditor
{
public:
    struct Selection
    {
        std::size_t anchor = 0;
        std::size_t position = 0; // the caret

        std::size_t start() const { return std::min(anchor, position); }
        std::size_t end() const { return std::max(anchor, position); }
        bool empty() const { return anchor == position; }
    };

    enum class Motion {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        StartOfRow,
        EndOfRow,
        StartOfLine,
        EndOfLine,
        Start,
        End,
        RowUp,
        RowDown,
        PageUp,
        PageDown,
    };

    BoxEditor(BoxDocument &document, BoxLayout &layout, BoxView &view);

    const Selection &selection() const { return m_selection; }
    std::size_t caret() const { return m_selection.position; }
    // Both places are moved to the nearest boundary at or before them.
    void select(std::size_t anchor, std::size_t position);
    void moveTo(std::size_t position, bool keepAnchor);
    void selectAll();
    void move(Motion motion, bool keepAnchor);

    // The edits, each in place of the selection when there is one. Texts are in the box's form.
    void type(std::string_view text);
    void breakLine();
    void deleteBackward();
    void deleteForward();
    void deleteWordBackward();
    void deleteWordForward();
    void deleteToEndOfLine();
    void removeSelection();
    // Replaces [from, to) and puts the caret after the new text.
    void replace(std::size_t from, std::size_t to, std::string_view text, EditHistory::Kind kind);
    void replaceBySpan(std::size_t from, std::size_t to, const TextBuffer::Span &text, EditHistory::Kind kind);
    void undo();
    void redo();

    // After any change of the text: the selection stays on the text it was on.
    void changed(const TextChange &change);
    // Whether the caret has moved or the text changed since the last call: the box then scrolls
    // to show the caret.
    bool takeReveal() { return std::exchange(m_reveal, false); }
    void reveal() { m_reveal = true; }

private:
    void setSelection(Selection selection);
    std::optional<std::size_t> verticalTarget(std::size_t from, bool up, qreal x);
    void movePage(bool down, bool keepAnchor);
    std::size_t previousCodePoint(std::size_t offset) const;
    bool isLineBreakBetween(std::size_t from, std::size_t to) const;

    BoxDocument &m_document;
    BoxLayout &m_layout;
    BoxView &m_view;
    Selection m_selection;
    // Kept over moves up and down, as QTextCursor keeps its x.
    std::optional<qreal> m_x;
    // Kept over pages up and down, as Qt's box keeps the caret's y on the screen.
    std::optional<qreal> m_pageY;
    bool m_reveal = false;
};
