#pragma once

#include "programprocess.h"
#include "testeditions.h"
#include "xclient.h"

#include <QTest>

// Points in 编辑框1 and 编辑框3, the same in both editions' client areas.
inline const QPoint SourceBoxPoint(60, 90);
inline const QPoint ResultBoxPoint(316, 90);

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
        ClickAt(window, SourceBoxPoint);
        Keys({QStringLiteral("ctrl+v")});
    }
    ProgramProcess program;
    QString window;
};

// Clicks Start and waits, serving the paste meanwhile, until the run's worker is seen. Gives
// false when the run was over before that.
inline bool StartRun(const Edition &edition, PastedProgram &pasted, int timeoutMs = 20000)
{
    const int threadsBefore = pasted.program.threadCount();
    ClickAt(pasted.window, edition.start);
    return QTest::qWaitFor([&] { return pasted.program.threadCount() > threadsBefore; }, timeoutMs);
}
