#pragma once

#include "textbuffer.h"

#include <cstddef>
#include <functional>
#include <vector>

// One change of a text: from at on, removed bytes gave way to added ones.
struct TextChange
{
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t added = 0;
};

// The undo and redo history of a box's text. A step holds what it took away as spans of the
// buffer and what it put in as a length only: the text that a step inserted is still in the
// buffer, and is taken as a span at the moment the step is undone. So no step copies text,
// whatever its size, and undoing the paste of a file is a change of spans.
//
// Steps merge as in Qt's own box: characters typed one after another are one step, and so are
// characters deleted one after another with Delete, or with Backspace; a line break typed or
// deleted, typing over a selection, a paste, a drop or an input method's commit are steps of
// their own. Typing right after text that a step put in (typing over a selection, a paste, an
// input method's commit) goes on in that step, unless a line break ended it, as in Qt's box.
//
// The spans keep alive text that is no longer in the box: what done steps took away, and what
// undone steps put in. Each Ctrl+A Delete of a run's result held another 20 MB for good, so the
// history holds at most a budget of such bytes, dropping the steps furthest from the present
// first: the oldest undo steps, then the last redo steps. The steps next to be undone and to be
// redone stay whatever their size, so that the last deletion can always be undone, and the last
// undo redone.
class EditHistory
{
public:
    enum class Kind {
        Single,           // a step of its own
        Typing,           // merges with typing right before it
        ForwardDeletion,  // Delete: merges with the deletion at the same place before it
        BackwardDeletion, // Backspace: merges with the deletion right after it
        Continued,        // part of the step before it, which it extends (a paste going in)
    };

    // Records that [at, at + added) of the buffer just replaced removed; endsInBreak when what
    // came ends with a line break.
    void record(std::size_t at, const TextBuffer::Span &removed, std::size_t added, bool endsInBreak, Kind kind);
    // The next step merges with none before it, as after a change that is not in the history.
    void stopMerging() { m_mergeable = false; }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }

    // Undoes the last step done, or redoes the last one undone, on buffer, calling changed for
    // each change made; gives where Qt's box leaves the caret after it.
    std::size_t undo(TextBuffer &buffer, const std::function<void(const TextChange &)> &changed);
    std::size_t redo(TextBuffer &buffer, const std::function<void(const TextChange &)> &changed);

    void clear();
    void discardRedo();

    // The bytes of text out of the box that the steps hold.
    std::size_t heldBytes() const { return m_heldBytes; }
    // Drops steps, furthest from the present first, until the rest hold at most budget bytes
    // or only the next undo and redo are left.
    void holdAtMost(std::size_t budget);

private:
    struct Part
    {
        std::size_t at = 0;
        std::vector<TextBuffer::Span> removed; // in the text's order
        std::size_t added = 0;
        bool endsInBreak = false;
        TextBuffer::Span addedText; // taken when the step is undone, for its redo

        std::size_t removedSize() const;
    };
    struct Step
    {
        std::vector<Part> parts;
        Kind kind = Kind::Single;

        // What it took away, or what it put in once undone.
        std::size_t removedSize() const;
        std::size_t addedTextSize() const;
    };

    bool merge(std::size_t at, const TextBuffer::Span &removed, std::size_t added, bool endsInBreak, Kind kind);

    std::vector<Step> m_steps;
    std::size_t m_done = 0; // the steps before this one are done, the rest undone
    std::size_t m_heldBytes = 0;
    bool m_mergeable = false;
};
