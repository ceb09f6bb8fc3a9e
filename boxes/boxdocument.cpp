#include "boxdocument.h"

#include <algorithm>

namespace {

// What the undo history may hold of text no longer in the box, unless the box holds more: then
// as much as the box. Three clears of a run's 20 MB result stay undoable, and a box that holds
// a 100 MB file (111 MB of heap) holds at most as much again in its history.
constexpr std::size_t HistoryBudget = std::size_t{64} << 20;

} // namespace

template<typename Text>
void BoxDocument::replaceWith(std::size_t from, std::size_t to, const Text &text, EditHistory::Kind kind)
{
    if (from == to && text.empty())
        return;
    const TextBuffer::Span removed = m_text.span(from, to);
    m_text.remove(from, to);
    m_text.insert(from, text);
    const std::size_t end = from + text.size();
    const bool endsInBreak = text.size() >= 2 && m_text.at(end - 2) == '\r' && m_text.at(end - 1) == '\n';
    m_history.record(from, removed, text.size(), endsInBreak, kind);
    limitHistory();
    changed({from, to - from, text.size()});
}

void BoxDocument::replace(std::size_t from, std::size_t to, std::string_view text, EditHistory::Kind kind)
{
    replaceWith(from, to, text, kind);
}

void BoxDocument::replaceBySpan(std::size_t from, std::size_t to, const TextBuffer::Span &text, EditHistory::Kind kind)
{
    replaceWith(from, to, text, kind);
}

void BoxDocument::append(std::string_view text)
{
    if (text.empty())
        return;
    const std::size_t at = m_text.size();
    m_text.insert(at, text);
    m_history.stopMerging();
    changed({at, 0, text.size()});
}

void BoxDocument::clear()
{
    const std::size_t size = m_text.size();
    m_text.remove(0, size);
    m_history.clear();
    if (size > 0)
        changed({0, size, 0});
}

std::size_t BoxDocument::undo()
{
    const std::size_t caret = m_history.undo(m_text, [this](const TextChange &change) { changed(change); });
    limitHistory();
    return caret;
}

std::size_t BoxDocument::redo()
{
    const std::size_t caret = m_history.redo(m_text, [this](const TextChange &change) { changed(change); });
    limitHistory();
    return caret;
}

std::size_t BoxDocument::boundaryAtOrBefore(std::size_t offset) const
{
    offset = std::min(offset, m_text.size());
    while (offset > 0 && offset < m_text.size() && (static_cast<unsigned char>(m_text.at(offset)) & 0xC0) == 0x80)
        --offset;
    if (offset > 0 && offset < m_text.size() && m_text.at(offset) == '\n' && m_text.at(offset - 1) == '\r')
        --offset;
    return offset;
}

void BoxDocument::changed(const TextChange &change)
{
    if (m_listener)
        m_listener(change);
}

void BoxDocument::limitHistory()
{
    m_history.holdAtMost(std::max(HistoryBudget, m_text.size()));
}
