/*
 * Keeps the steps in one list split at m_done: those before it can be undone, those from it on
 * redone. Recording drops the undone steps, then extends the last step or appends a new one. Undo
 * and redo move m_done across one step, exchange text between the buffer and the step's parts, and
 * report each part through changed. m_heldBytes is kept in line with this: it sums the removed
 * text of the done steps and the added text of the undone ones. The buffer must already hold the
 * change when record() is called, whereas undo and redo change the buffer themselves.
 */
#include "edithistory.h"

std::size_t EditHistory::Part::removedSize() const
{
    std::size_t size = 0;
    for (const TextBuffer::Span &span : removed)
        size += span.size();
    return size;
}

std::size_t EditHistory::Step::removedSize() const
{
    std::size_t size = 0;
    for (const Part &part : parts)
        size += part.removedSize();
    return size;
}

std::size_t EditHistory::Step::addedTextSize() const
{
    std::size_t size = 0;
    for (const Part &part : parts)
        size += part.addedText.size();
    return size;
}

void EditHistory::record(std::size_t at, const TextBuffer::Span &removed, std::size_t added, bool endsInBreak,
                         Kind kind)
{
    // This comes first because merge() takes m_steps.back() for the last step done, which holds
    // once no undone step follows it.
    discardRedo();
    // Counted before merging, since the removed span ends up in the history whether it joins a
    // step or starts one.
    m_heldBytes += removed.size();
    // A paste going in joins its own first step whatever came between: nothing but appends at
    // the end, which move no place in the history.
    if ((m_mergeable || kind == Kind::Continued) && merge(at, removed, added, endsInBreak, kind)) {
        m_mergeable = true;
        return;
    }
    // A Continued change gets here only when the history is empty, and then stands as a step of
    // its own.
    Step step;
    // Typing over a selection is a step of its own, as Qt's box makes it.
    step.kind = (kind == Kind::Typing && !removed.empty()) || kind == Kind::Continued ? Kind::Single : kind;
    Part part{at, {}, added, endsInBreak, {}};
    if (!removed.empty())
        part.removed.push_back(removed);
    step.parts.push_back(std::move(part));
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
    m_mergeable = true;
}

bool EditHistory::merge(std::size_t at, const TextBuffer::Span &removed, std::size_t added, bool endsInBreak, Kind kind)
{
    if (m_steps.empty())
        return false;
    Step &top = m_steps.back();
    Part &last = top.parts.back();
    switch (kind) {
    case Kind::Single:
        return false;
    case Kind::Typing:
        // Typing must start where the last part's text ends: after 3 bytes put in at 5, the next
        // must come at 8. The step's kind is not asked, which lets typing go on in a paste.
        if (!removed.empty() || last.at + last.added != at || last.added == 0 || last.endsInBreak)
            return false;
        last.added += added;
        return true;
    case Kind::ForwardDeletion:
        // Delete leaves the caret in place, so the text it takes next followed what it took before
        // and is appended.
        if (top.kind != Kind::ForwardDeletion || added != 0 || last.at != at)
            return false;
        last.removed.push_back(removed);
        return true;
    case Kind::BackwardDeletion:
        // Backspace works towards the front: after a deletion at 7, one byte removed at 6 fits
        // because 6 + 1 is 7. Its span goes before the others and the part now starts at 6.
        if (top.kind != Kind::BackwardDeletion || added != 0 || at + removed.size() != last.at)
            return false;
        last.removed.insert(last.removed.begin(), removed);
        last.at = at;
        return true;
    case Kind::Continued:
        if (removed.empty() && last.at + last.added == at) {
            last.added += added;
            last.endsInBreak = endsInBreak;
        } else {
            Part part{at, {}, added, endsInBreak, {}};
            if (!removed.empty())
                part.removed.push_back(removed);
            top.parts.push_back(std::move(part));
        }
        return true;
    }
    return false;
}

std::size_t EditHistory::undo(TextBuffer &buffer, const std::function<void(const TextChange &)> &changed)
{
    if (!canUndo())
        return 0;
    Step &step = m_steps[--m_done];
    std::size_t caret = 0;
    // Backwards, because each part's place counts in the text as the parts before it left it.
    for (auto part = step.parts.rbegin(); part != step.parts.rend(); ++part) {
        // Taken before the removal, as the step so far knows only the length of this text and redo
        // needs the text itself.
        part->addedText = buffer.span(part->at, part->at + part->added);
        buffer.remove(part->at, part->at + part->added);
        std::size_t at = part->at;
        // Spans of 2 and 3 bytes removed at 10 go back at 10 and 12; at ends as 15, which gives
        // both the length reported and the caret.
        for (const TextBuffer::Span &span : part->removed) {
            buffer.insert(at, span);
            at += span.size();
        }
        changed({part->at, part->added, at - part->at});
        caret = at;
    }
    m_heldBytes = m_heldBytes - step.removedSize() + step.addedTextSize();
    m_mergeable = false;
    return caret;
}

std::size_t EditHistory::redo(TextBuffer &buffer, const std::function<void(const TextChange &)> &changed)
{
    if (!canRedo())
        return 0;
    Step &step = m_steps[m_done++];
    // Has to precede the loop, which empties each addedText and would leave nothing to subtract.
    m_heldBytes = m_heldBytes - step.addedTextSize() + step.removedSize();
    std::size_t caret = 0;
    for (Part &part : step.parts) {
        const std::size_t removed = part.removedSize();
        buffer.remove(part.at, part.at + removed);
        buffer.insert(part.at, part.addedText);
        part.addedText = {};
        changed({part.at, removed, part.added});
        caret = part.at + part.added;
    }
    m_mergeable = false;
    return caret;
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_heldBytes = 0;
    m_mergeable = false;
}

void EditHistory::discardRedo()
{
    // Only added text is subtracted: the removed spans of an undone step are back in the buffer
    // and no longer counted.
    for (auto step = m_steps.begin() + static_cast<std::ptrdiff_t>(m_done); step != m_steps.end(); ++step)
        m_heldBytes -= step->addedTextSize();
    m_steps.resize(m_done);
}

void EditHistory::holdAtMost(std::size_t budget)
{
    // The steps left stay in order, and steps merge only with the last one: nothing is to be
    // told of the change.
    std::size_t dropped = 0;
    // The newest done step is never dropped. With done steps holding 8, 5 and 4 bytes and a budget
    // of 10, dropping the first leaves 9 and the loop stops.
    while (m_heldBytes > budget && dropped + 1 < m_done) {
        m_heldBytes -= m_steps[dropped].removedSize();
        ++dropped;
    }
    m_steps.erase(m_steps.begin(), m_steps.begin() + static_cast<std::ptrdiff_t>(dropped));
    m_done -= dropped;
    // The last step is the furthest redo; the one at m_done, next to be redone, stays.
    while (m_heldBytes > budget && m_steps.size() > m_done + 1) {
        m_heldBytes -= m_steps.back().addedTextSize();
        m_steps.pop_back();
    }
}
