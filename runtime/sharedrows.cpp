#include "sharedrows.h"

#include "box.h"
#include "controls.h"
#include "startclicked.h"

using namespace Qt::StringLiterals;

namespace {

// 13 spaces after the first word and 12 after the second, so that each word begins under its
// box in the window's font (windowfont.cpp).
const QString ColumnCaptions = u"原始文本             需剔除文本            余下文本"_s;

} // namespace

std::vector<ControlDefinition> BoxesAndCaption()
{
    return {
        {BoxName(Box::Source), ControlKind::EditBox, MakeEditBox, QRect(16, 8, 104, 184), QString(), true},
        {BoxName(Box::Removal), ControlKind::EditBox, MakeEditBox, QRect(140, 8, 104, 184), QString(), true},
        {BoxName(Box::Result), ControlKind::EditBox, MakeEditBox, QRect(264, 8, 104, 184), QString(), true},
        {u"标签1"_s, ControlKind::Label, MakeLabel, QRect(24, 200, 352, 24), ColumnCaptions, false},
    };
}

ControlDefinition StartButtonRow(const QRect &place)
{
    return {StartButtonName(), ControlKind::PushButton, MakePushButton, place, u"开始"_s, true};
}

EventBinding StartBinding(StartButton startButton)
{
    return {StartButtonName(), WindowEvent::Click,
            [startButton](MainWindow &window) { StartClicked(window, startButton); }};
}

ButtonKeys StartKeys()
{
    // Ctrl with either Enter key: a plain Enter breaks the line in a box and presses nothing.
    return {StartButtonName(),
            {QKeySequence(Qt::ControlModifier | Qt::Key_Return), QKeySequence(Qt::ControlModifier | Qt::Key_Enter),
             QKeySequence(Qt::Key_F5)}};
}
