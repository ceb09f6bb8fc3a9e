#pragma once

#include "edithistory.h"
#include "textbuffer.h"

#include <functional>
#include <string_view>

// A box's text and its undo history, and every change made to them: the one place where the
// text changes, so that whoever shows it (the box's layout, its caret, a screen reader) hears of
// each change once. The text is in the box's form (UTF-8, CR LF the only line break); the
// callers turn what comes in into that form first.
class BoxDocument
{
public:
    const TextBuffer &text() const { return m_text; }

    // Called after each change, with the text already changed.
    void setChangeListener(std::function<void(const TextChange &)> listener) { m_listener = std::move(listener); }

    // Replaces [from, to) with text, recorded as a step of the history of that kind.
    void replace(std::size_t from, std::size_t to, std::string_view text, EditHistory::Kind kind);
    // The same with a span's text, which goes in without a copy.
    void replaceBySpan(std::size_t from, std::size_t to, const TextBuffer::Span &text, EditHistory::Kind kind);
    // Adds text at the end, outside the history, which stays valid: no place in it moves.
    void append(std::string_view text);
    // Empties the text and the history.
    void clear();

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Give where the caret goes.
    std::size_t undo();
    std::size_t redo();
    void discardRedo() { m_history.discardRedo(); }
    // The bytes of text no longer in the box that the undo history holds.
    std::size_t historyBytes() const { return m_history.heldBytes(); }

    // The place of the character boundary at or before offset: never inside a UTF-8 character,
    // nor between the CR and the LF of a line break.
    std::size_t boundaryAtOrBefore(std::size_t offset) const;

private:
    // Either form of the text: bytes, copied in, or a span, put in as it is.
    template<typename Text>
    void replaceWith(std::size_t from, std::size_t to, const Text &text, EditHistory::Kind kind);
    void changed(const TextChange &change);
    void limitHistory();

    TextBuffer m_text;
    EditHistory m_history;
    std::function<void(const TextChange &)> m_listener;
};
