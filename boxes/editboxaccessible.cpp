/*
 * Lets screen readers read, select and edit the text box through Qt's accessibility interfaces.
 * Places arrive as positions in UTF-16 units, with a line break as one, and become byte offsets
 * into the box's UTF-8 text; answers are turned back into positions. Each answer is worked out
 * from the box as it stands at the call. Reading by character, word, row, sentence or paragraph
 * goes through stretchAt and textOf, and every edit goes through replaceText. install() has to run
 * before Qt is asked for a box's interface, as the factory it registers is what creates one.
 */
#include "editboxaccessible.h"

#include "boxform.h"
#include "editbox.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// Qt hands each factory a class name and an object. A null answer means the object is not ours and
// leaves it to other factories; an interface that is returned passes to Qt's cache, which deletes
// it.
QAccessibleInterface *ForEditBoxes(const QString &className, QObject *object)
{
    if (className == u"EditBox"_s && object && object->isWidgetType())
        return new EditBoxAccessible(static_cast<EditBox *>(object));
    return nullptr;
}

} // namespace

EditBoxAccessible::EditBoxAccessible(EditBox *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

void EditBoxAccessible::install()
{
    // The initialiser of a local static runs once, so further calls of install() do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(ForEditBoxes);
        return true;
    }();
    Q_UNUSED(installed);
}

// The constructor takes nothing but an EditBox, so the downcast needs no check.
EditBox *EditBoxAccessible::box() const
{
    return static_cast<EditBox *>(widget());
}

std::size_t EditBoxAccessible::offsetOf(int position) const
{
    return box()->offsetOfCharacter(position);
}

std::size_t EditBoxAccessible::characterAt(int position) const
{
    // A place inside a character of two units is in that character.
    const std::size_t offset = offsetOf(position);
    // When the offset found lies past the position asked for, the position was in the middle of a
    // surrogate pair. With a pair at positions 4 and 5, asking for 5 gives the offset of 6, so 4
    // is looked up instead.
    return positionOf(offset) > position ? offsetOf(position - 1) : offset;
}

int EditBoxAccessible::positionOf(std::size_t offset) const
{
    // The accessibility interface counts in int, hence the narrowing from qsizetype.
    return int(box()->characterPosition(offset));
}

void *EditBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The casts matter: the result is a void pointer, and with several base classes each base may
    // lie at its own address within the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

QString EditBoxAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(type);
}

void EditBoxAccessible::setText(QAccessible::Text type, const QString &text)
{
    if (type != QAccessible::Value)
        return QAccessibleWidget::setText(type, text);
    // A read-only box is left alone by replaceText. Since the whole text is replaced, caret and
    // anchor both end up after the new text.
    replaceText(0, characterCount(), text);
}

void EditBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // An index other than 0 or an empty selection leaves both ends at 0.
    const BoxEditor::Selection &selection = box()->selection();
    if (selectionIndex != 0 || selection.empty())
        return;
    *startOffset = positionOf(selection.start());
    *endOffset = positionOf(selection.end());
}

int EditBoxAccessible::selectionCount() const
{
    return box()->selection().empty() ? 0 : 1;
}

void EditBoxAccessible::addSelection(int startOffset, int endOffset)
{
    // The box has a single selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void EditBoxAccessible::removeSelection(int selectionIndex)
{
    // The selection collapses onto the caret's end, so the caret itself does not move.
    if (selectionIndex == 0)
        box()->setSelection(box()->selection().position, box()->selection().position);
}

void EditBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The start becomes the anchor and the end the caret, so a start greater than the end selects
    // backwards.
    if (selectionIndex == 0)
        box()->setSelection(offsetOf(startOffset), offsetOf(endOffset));
}

int EditBoxAccessible::cursorPosition() const
{
    return positionOf(box()->selection().position);
}

void EditBoxAccessible::setCursorPosition(int position)
{
    box()->setSelection(offsetOf(position), offsetOf(position));
}

QString EditBoxAccessible::text(int startOffset, int endOffset) const
{
    std::size_t from = offsetOf(startOffset);
    std::size_t to = offsetOf(endOffset);
    // The ends may come in either order.
    if (from > to)
        std::swap(from, to);
    std::string bytes;
    box()->text().read(from, to, bytes);
    // The box holds CR LF, but a break counts as one position. With line feeds alone, the string's
    // length matches the positions asked for.
    return QString::fromStdString(WithLineFeeds(std::move(bytes)));
}

// Takes and gives byte offsets, the second being the end of the stretch, exclusive.
std::pair<std::size_t, std::size_t> EditBoxAccessible::stretchAt(std::size_t offset,
                                                                 QAccessible::TextBoundaryType type) const
{
    const EditBox &edit = *box();
    const TextBuffer &held = edit.text();
    const std::size_t line = held.lineOf(offset);
    switch (type) {
    case QAccessible::CharBoundary:
        return {offset, edit.nextCharacter(offset)};
    case QAccessible::WordBoundary:
        return edit.wordAt(offset);
    case QAccessible::LineBoundary:
        return edit.rowAt(offset);
    case QAccessible::SentenceBoundary: {
        // Sentences never run over a line break, as Qt finds them in one block at a time.
        const std::size_t start = held.lineStart(line);
        const QString shown = text(positionOf(start), positionOf(held.lineEnd(line)));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, shown);
        // The finder works on UTF-16 units within the line, so places are taken relative to the
        // line's start. If the line starts at 100 and the offset is at 112, the finder stands at
        // 12; boundaries at 10 and 25 give the stretch 110 to 125.
        const int at = positionOf(offset) - positionOf(start);
        finder.setPosition(at);
        qsizetype begin = at;
        // At the start of a sentence, stepping back would give the one before.
        if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            begin = finder.toPreviousBoundary();
        // Searches on from where the finder now stands, so this must come after the step back. It
        // is -1 if no boundary follows, and the line's end is used then.
        const qsizetype end = finder.toNextBoundary();
        const int base = positionOf(start);
        return {offsetOf(base + int(std::max<qsizetype>(begin, 0))),
                end < 0 ? held.lineEnd(line) : offsetOf(base + int(end))};
    }
    case QAccessible::ParagraphBoundary:
        return {held.lineStart(line), held.lineEnd(line)};
    case QAccessible::NoBoundary:
        break;
    }
    return {0, held.size()};
}

QString EditBoxAccessible::textOf(std::pair<std::size_t, std::size_t> stretch, int *startOffset, int *endOffset) const
{
    *startOffset = positionOf(stretch.first);
    *endOffset = positionOf(stretch.second);
    // Reads by the positions just reported, so text and offsets agree.
    return text(*startOffset, *endOffset);
}

QString EditBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    return textOf(stretchAt(characterAt(offset), boundaryType), startOffset, endOffset);
}

QString EditBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    // The stretch that holds the character before the one at offset; nothing before the first.
    const std::size_t start = stretchAt(characterAt(offset), boundaryType).first;
    if (start == 0)
        return textOf({0, 0}, startOffset, endOffset);
    // In "abc", by character at offset 2, the stretch starts at 2, the character before it is at
    // 1, and the answer is "b".
    return textOf(stretchAt(box()->previousCharacter(start), boundaryType), startOffset, endOffset);
}

QString EditBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                           int *endOffset) const
{
    // The end is exclusive, so it is the place to look from: in "abc", by character at offset 0,
    // it is 1, and the answer is "b".
    const std::size_t end = stretchAt(characterAt(offset), boundaryType).second;
    return textOf(stretchAt(end, boundaryType), startOffset, endOffset);
}

int EditBoxAccessible::characterCount() const
{
    // The size is in bytes and the count in units: "é", a line break and "b" are 5 bytes but 3
    // characters.
    return positionOf(box()->text().size());
}

QRect EditBoxAccessible::characterRect(int offset) const
{
    const QRect rect = box()->characterRect(offsetOf(offset));
    // The box answers in its own coordinates, while accessibility clients expect the screen's.
    return QRect(box()->mapToGlobal(rect.topLeft()), rect.size());
}

int EditBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    return positionOf(box()->offsetAt(box()->mapFromGlobal(point)));
}

void EditBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The box shows what its caret is on; a screen reader that wants a stretch shown moves the
    // caret there, as it does in Qt's own plain text box, which leaves this undone too.
    Q_UNUSED(startIndex);
    Q_UNUSED(endIndex);
}

QString EditBoxAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font over the whole text, in the names of the IAccessible2 text attributes.
    const int count = characterCount();
    // The place after the last character is accepted, as the caret can stand there.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    const QFont font = box()->font();
    return u"font-family:\"%1\";font-size:%2pt;font-style:%3;font-weight:%4;"_s.arg(font.family())
        .arg(font.pointSize())
        .arg(font.italic() ? u"italic"_s : u"normal"_s)
        .arg(font.bold() ? u"bold"_s : u"normal"_s);
}

void EditBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void EditBoxAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    EditBox &edit = *box();
    if (edit.isReadOnly())
        return;
    // A paste still going in goes in first, as before any edit of the user's.
    edit.finishInsertion();
    const int from = std::min(startOffset, endOffset);
    const int to = std::max(startOffset, endOffset);
    // Taken as positions before the edit but after finishInsertion, which can itself change the
    // text and the caret.
    const int anchor = positionOf(edit.selection().anchor);
    const int caret = cursorPosition();
    const int countBefore = characterCount();
    edit.replace(offsetOf(from), offsetOf(to), InBoxForm(text), EditHistory::Kind::Single);
    // The edit is the screen reader's, not the caret's: the caret and the selection stay on the
    // text they were on, as in Qt's box.
    const int added = characterCount() - countBefore + to - from;
    // Places before the edit stay, those within it go to the end of the new text, and later ones
    // shift. With those numbers, 1 stays 1, 3 becomes 6 and 8 becomes 9. A caret exactly at from
    // also goes after the new text.
    const auto moved = [&](int place) { return place < from ? place : std::max(place - (to - from), from) + added; };
    edit.setSelection(offsetOf(moved(anchor)), offsetOf(moved(caret)));
}
