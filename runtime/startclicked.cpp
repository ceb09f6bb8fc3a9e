#include "startclicked.h"

#include "blockrun.h"
#include "focusreturn.h"
#include "outofmemory.h"
#include "programwindow.h"
#include "runrequests.h"

#include <chrono>
#include <new>
#include <system_error>
#include <thread>

namespace {

// The unmatched lines listed for 查看未匹配的行: enough to see what went wrong, while the counts
// cover every line. Each listed line costs its copy and the closest source line's.
constexpr std::size_t ListedUnmatchedLines = 10000;

// The worker's part of a run: the texts as the click found them in, the kept lines out to
// 编辑框3 as they are decided, then what the run found. The report is made after the last line
// is handed over, so that it never holds the result up.
void RunInWindow(RunRequests &window)
{
    BlockRun run(window.ReadText(Box::Source), window.ReadText(Box::Removal));
    run.keepLines([&window](std::string_view keptLines) { window.AppendText(keptLines); });
    window.EndOfLines();
    window.Report(run.report(ListedUnmatchedLines));
}

} // namespace

void StartClicked(MainWindow &window, StartButton startButton)
{
    const auto clicked = std::chrono::steady_clock::now();
    ProgramWindow *program = ProgramWindow::of(window);
    if (!program)
        return;
    QWidget *start = program->startButton();
    QWidget *source = program->box(Box::Source);
    const bool disable = startButton == StartButton::DisabledDuringRun && start;
    if (disable && source)
        DisableWithFocusReturn(*start, *source);

    auto run = std::make_shared<RunRequests>(*program, program->runs());
    if (StartWorker([run] { RunInWindow(*run); }))
        program->runs().add(run, disable ? start : nullptr, clicked);
    else if (disable)
        start->setEnabled(true); // without a run nothing would enable the button again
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
