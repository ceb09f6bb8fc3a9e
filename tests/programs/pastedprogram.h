#pragma once

#include "programprocess.h"
#include "testeditions.h"
#include "xclient.h"

#include <QTest>

// An edition started as a process, its window up and focused, and this process's clipboard
// pasted into 编辑框1.
struct PastedProgram
{
    explicit PastedProgram(const Edition &edition, const ProgramProcess::ChildSetUp &setUp = {})
        : program(edition.path, {}, TestEnvironment(), setUp)
        , window(WaitForWindow(edition.caption))
    {
        if (window.isEmpty())
            return;
        Activate(window);
        ClickAt(window, BoxPlace(Box::Source).center());
        Keys({QStringLiteral("ctrl+v")});
    }
    ProgramProcess program;
    QString window;
};
