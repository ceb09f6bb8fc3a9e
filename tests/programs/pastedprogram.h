#pragma once

#include "programprocess.h"
#include "testeditions.h"
#include "xclient.h"

#include <QTest>

// An edition started as a process, its window up and focused, and the clipboard pasted into
// 编辑框1. window is empty when no window came up, or when 编辑框1 was never painted.
struct PastedProgram
{
    explicit PastedProgram(const Edition &edition, const ProgramProcess::ChildSetUp &setUp = {})
        : program(edition.path, {}, TestEnvironment(), setUp)
        , window(WaitForWindow(edition.caption))
    {
        if (window.isEmpty())
            return;
        Activate(window);
        // A window managed but not yet painted shows dark all over: Ctrl+V goes only to a box
        // painted empty, so that lines darkening there tell that the paste came.
        if (!QTest::qWaitFor([&] { return !DarkensWithin(window, TopLinesOf(Box::Source), 0, 0); }, 30000)) {
            window.clear();
            return;
        }
        ClickAt(window, BoxPlace(Box::Source).center());
        Keys({QStringLiteral("ctrl+v")});
    }
    ProgramProcess program;
    QString window;
};
