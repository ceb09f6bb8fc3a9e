/*
 * Turns a key event into one BoxKey value by tests tried in a fixed order, where the first match
 * wins. Tab and Esc give an empty key; then come plain Backspace, the moves, the pasted selection,
 * the edits and Ctrl+Y, and what none of these took may count as typed text. isTextEditShortcut
 * answers from the key code alone for keys with no modifier, Shift or the keypad flag, and runs
 * the same tests for the others. Nothing is kept between calls.
 */
#include "boxkey.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>
#include <utility>

namespace {

using Motion = BoxEditor::Motion;

// A Move row and its Select row share the motion and differ just in keepAnchor.
struct MoveBinding
{
    QKeySequence::StandardKey key;
    Motion motion;
    bool keepAnchor;
};

// As QWidgetTextControl binds the moves, and QPlainTextEdit the pages.
constexpr std::array MoveBindings{
    MoveBinding{QKeySequence::MoveToNextChar, Motion::NextCharacter, false},
    MoveBinding{QKeySequence::MoveToPreviousChar, Motion::PreviousCharacter, false},
    MoveBinding{QKeySequence::SelectNextChar, Motion::NextCharacter, true},
    MoveBinding{QKeySequence::SelectPreviousChar, Motion::PreviousCharacter, true},
    MoveBinding{QKeySequence::SelectNextWord, Motion::NextWord, true},
    MoveBinding{QKeySequence::SelectPreviousWord, Motion::PreviousWord, true},
    MoveBinding{QKeySequence::SelectStartOfLine, Motion::StartOfRow, true},
    MoveBinding{QKeySequence::SelectEndOfLine, Motion::EndOfRow, true},
    MoveBinding{QKeySequence::SelectStartOfBlock, Motion::StartOfLine, true},
    MoveBinding{QKeySequence::SelectEndOfBlock, Motion::EndOfLine, true},
    MoveBinding{QKeySequence::SelectStartOfDocument, Motion::Start, true},
    MoveBinding{QKeySequence::SelectEndOfDocument, Motion::End, true},
    MoveBinding{QKeySequence::SelectPreviousLine, Motion::RowUp, true},
    MoveBinding{QKeySequence::SelectNextLine, Motion::RowDown, true},
    MoveBinding{QKeySequence::MoveToNextWord, Motion::NextWord, false},
    MoveBinding{QKeySequence::MoveToPreviousWord, Motion::PreviousWord, false},
    MoveBinding{QKeySequence::MoveToEndOfBlock, Motion::EndOfLine, false},
    MoveBinding{QKeySequence::MoveToStartOfBlock, Motion::StartOfLine, false},
    MoveBinding{QKeySequence::MoveToNextLine, Motion::RowDown, false},
    MoveBinding{QKeySequence::MoveToPreviousLine, Motion::RowUp, false},
    MoveBinding{QKeySequence::MoveToStartOfLine, Motion::StartOfRow, false},
    MoveBinding{QKeySequence::MoveToEndOfLine, Motion::EndOfRow, false},
    MoveBinding{QKeySequence::MoveToStartOfDocument, Motion::Start, false},
    MoveBinding{QKeySequence::MoveToEndOfDocument, Motion::End, false},
    MoveBinding{QKeySequence::SelectPreviousPage, Motion::PageUp, true},
    MoveBinding{QKeySequence::SelectNextPage, Motion::PageDown, true},
    MoveBinding{QKeySequence::MoveToPreviousPage, Motion::PageUp, false},
    MoveBinding{QKeySequence::MoveToNextPage, Motion::PageDown, false},
};

using Action = BoxKey::Action;

// Tried after the moves. The count is written out, so it must change with the rows: a row too many
// does not compile, while a row too few leaves a value-initialized pair at the end.
constexpr std::array<std::pair<QKeySequence::StandardKey, Action>, 13> EditBindings{{
    {QKeySequence::SelectAll, Action::SelectAll},
    {QKeySequence::Copy, Action::Copy},
    {QKeySequence::InsertParagraphSeparator, Action::BreakLine},
    {QKeySequence::InsertLineSeparator, Action::BreakLine},
    {QKeySequence::Undo, Action::Undo},
    {QKeySequence::Redo, Action::Redo},
    {QKeySequence::Cut, Action::Cut},
    {QKeySequence::Paste, Action::Paste},
    {QKeySequence::Delete, Action::DeleteForward},
    {QKeySequence::Backspace, Action::DeleteBackward},
    {QKeySequence::DeleteEndOfWord, Action::DeleteWordForward},
    {QKeySequence::DeleteStartOfWord, Action::DeleteWordBackward},
    {QKeySequence::DeleteEndOfLine, Action::DeleteToEndOfLine},
}};

// Qt reports Shift+Tab as Key_Backtab, so both codes have to be tested.
bool IsTab(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// QInputControl::isAcceptableInput, less the tab that no box types.
bool IsTypedText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters, such as the zero width joiner, are not printable to QChar, and are let
    // through before the test for Ctrl.
    if (c.category() == QChar::Other_Format)
        return true;
    // Compared for equality, not as a mask: Ctrl+Alt, which is how AltGr can arrive, passes, so
    // the characters typed with it are still text.
    if (event.modifiers() == Qt::ControlModifier || event.modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // A character beyond U+FFFF comes as two units, neither printable alone: U+1F600 is D83D DE00,
    // accepted as a pair.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

BoxKey BoxKey::of(const QKeyEvent &event)
{
    BoxKey key;
    if (IsTab(event) || event.key() == Qt::Key_Escape)
        return key;
    // Backspace with Shift held too, as in Qt's box; Ctrl+Backspace deletes a word below.
    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier)) {
        key.action = Action::DeleteBackward;
        return key;
    }
    for (const MoveBinding &binding : MoveBindings) {
        if (event.matches(binding.key)) {
            key.action = Action::Move;
            key.motion = binding.motion;
            key.keepAnchor = binding.keepAnchor;
            return key;
        }
    }
    // Ctrl+Shift+Insert pastes X11's selection, as in Qt's box.
    if (event.key() == Qt::Key_Insert && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        key.action = Action::PasteSelection;
        return key;
    }
    for (const auto &[sequence, action] : EditBindings) {
        if (event.matches(sequence)) {
            key.action = action;
            return key;
        }
    }
    // An exact match of the modifiers, so Ctrl+Shift+Y is not taken here.
    if (event.key() == Qt::Key_Y && event.modifiers() == Qt::ControlModifier) {
        key.action = Action::Redo;
        return key;
    }
    // Last, so that a key bound above is never typed as well; text is filled for this action only.
    if (IsTypedText(event)) {
        key.action = Action::Type;
        key.text = event.text();
    }
    return key;
}

bool BoxKey::isTextEditShortcut(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Each of these must be the whole set of modifiers: Shift together with the keypad flag goes
    // on to the tests of of().
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier) {
        switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            // Key_Escape is 0x01000000, the first of Qt's codes for keys without a character.
            // Key_A, 0x41, lies below it and is claimed; F1 lies above and is left to the window.
            return event.key() < Qt::Key_Escape;
        }
    }
    const BoxKey key = of(event);
    // Typed text is left out here, so that Alt with a letter, say, can still reach a shortcut of
    // the window; Ctrl+C, bound to Copy, is claimed.
    return key.action != Action::None && key.action != Action::Type;
}
