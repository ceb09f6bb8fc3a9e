#include "startclicked.h"

#include "focusreturn.h"
#include "outofmemory.h"
#include "programwindow.h"
#include "runremoval.h"
#include "runrequests.h"

#include <new>
#include <system_error>
#include <thread>

namespace {

// The worker's part of a run: the window's texts in, the kept lines out to 编辑框3 as they are
// decided, and, in the full edition, the button enabled once the last of them is in the box.
void RunInWindow(RunRequests &window, StartButton startButton)
{
    Text source = window.ReadText(Box::Source);
    const Text removal = window.ReadText(Box::Removal);
    RunRemoval(std::move(source), removal, [&window](std::string_view line) { window.AppendText(Box::Result, line); });
    if (startButton == StartButton::DisabledDuringRun)
        window.EnableStart();
}

} // namespace

void StartClicked(MainWindow &window, StartButton startButton)
{
    const ProgramWindow *program = ProgramWindow::of(window);
    if (!program)
        return;
    QWidget *start = program->startButton();
    QWidget *source = program->box(Box::Source);
    if (startButton == StartButton::DisabledDuringRun && start && source)
        DisableWithFocusReturn(*start, *source);

    auto run = std::make_shared<RunRequests>(*program);
    const bool started = StartWorker([run, startButton] { RunInWindow(*run, startButton); });

    // Without a run nothing would enable the button again.
    if (!started && startButton == StartButton::DisabledDuringRun && start)
        start->setEnabled(true);
}

bool StartWorker(std::function<void()> entry)
{
    try {
        std::thread([entry = std::move(entry)] {
            try {
                entry();
            } catch (const std::bad_alloc &) {
                ReportOutOfMemory(std::nullopt);
            }
        }).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}
