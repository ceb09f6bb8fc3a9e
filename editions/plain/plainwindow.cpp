#include "plainwindow.h"

#include "sharedrows.h"

using namespace Qt::StringLiterals;

WindowDefinition PlainWindowDefinition()
{
    WindowDefinition window{
        u"Linesift"_s, QSize(383, 302), true, BoxesAndCaption(), {StartBinding(StartButton::StaysEnabled)},
        {StartKeys()},
    };
    window.controls.push_back(StartButtonRow(QRect(128, 232, 128, 32)));
    return window;
}
