#pragma once

#include "boxeditor.h"

#include <QString>

class QKeyEvent;

// What a key does in a box: Qt's box's bindings on this platform (QKeySequence's standard keys),
// with Ctrl+Y for redo as well. Tab in any form types nothing: it moves the focus, or goes to the
// window unused, and so does Esc.
struct BoxKey
{
    enum class Action {
        None,
        Type,
        Move,
        BreakLine,
        DeleteBackward,
        DeleteForward,
        DeleteWordBackward,
        DeleteWordForward,
        DeleteToEndOfLine,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        PasteSelection,
        SelectAll,
    };

    Action action = Action::None;
    BoxEditor::Motion motion = BoxEditor::Motion::NextCharacter;
    bool keepAnchor = false; // selects as it moves
    QString text;            // typed

    static BoxKey of(const QKeyEvent &event);
    // The keys a box takes before the window's shortcuts could, as Qt's box claims them.
    static bool isTextEditShortcut(const QKeyEvent &event);
};
