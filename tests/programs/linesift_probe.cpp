// A program built from the shell as the editions are, with one fault of choice, named by the
// first argument; N, the second, counts allocations of the thread that meets the fault:
//   unloadable             its window names a control kind that nothing can make
//   out-of-memory          a worker asks new for more memory than exists
//   aligned-out-of-memory  the same with an over-aligned new
//   bad-alloc              a worker meets Qt's std::bad_alloc, which names no size
//   fail-in-call N         a worker's blocking request to the UI thread meets its N-th
//                          allocation failing
//   fail-in-post N         the same in a request that the worker does not wait for
//   fail-in-append N       a run's append of a line, on the run's worker
//   fail-in-insertion N    the UI thread's appends of many lines to 编辑框3, one after another
//   fail-twice-on-ui       the UI thread's insertions fail twice before its event loop runs
//   held-up-ui             a worker runs out of memory inside a lock, as it might inside a
//                          library's, and the UI thread waits for that lock
//   big-on-ui              the UI thread asks for 1 GiB, more than the memory reserve gives
//                          back (the test sets a limit on memory that it cannot pass)
//   bad-alloc-on-ui        Qt's std::bad_alloc escapes on the UI thread
//   stdio-held             a worker takes the lock of standard output and keeps it for good,
//                          as a worker stuck inside stdio would
//   stdio-held-out-of-memory  the same worker then runs out of memory
// Except for unloadable, the fault is met once the event loop runs. In place of N, full-stderr
// puts a pipe on standard error just before, full, that nobody ever reads.
#include "editbox.h"
#include "mainwindow.h"
#include "numberedlines.h"
#include "outofmemory.h"
#include "plainwindow.h"
#include "program.h"
#include "programwindow.h"
#include "runrequests.h"
#include "startclicked.h"
#include "uirequests.h"
#include "windowdefinition.h"

#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr std::size_t Impossible = std::size_t(1) << 46;

void AskTheImpossible()
{
    volatile char *memory = new char[Impossible];
    memory[0] = 1;
    delete[] memory;
}

// Writes to standard error block for good from here on.
void FillStandardError()
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK) != 0)
        std::abort();
    const char block[4096] = {};
    while (write(ends[1], block, sizeof block) > 0) {
    }
    while (write(ends[1], block, 1) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
    dup2(ends[1], STDERR_FILENO);
    // ends[0] stays open, so that writes wait instead of failing, and is never read.
}

void MeetFault(const ProgramWindow &window, const char *fault, int count)
{
    const auto is = [fault](const char *name) { return std::strcmp(fault, name) == 0; };
    EditBox &result = *window.box(Box::Result);
    if (is("out-of-memory")) {
        StartWorker(AskTheImpossible);
    } else if (is("aligned-out-of-memory")) {
        StartWorker([] {
            void *memory = ::operator new (Impossible, std::align_val_t{64});
            ::operator delete (memory, std::align_val_t{64});
        });
    } else if (is("bad-alloc")) {
        StartWorker([] { qBadAlloc(); });
    } else if (is("fail-in-call") || is("fail-in-post")) {
        const bool call = is("fail-in-call");
        StartWorker([requests = window.requests(), call, count] {
            FailAllocationOnThisThread(count);
            if (call)
                requests->call([] {});
            else
                requests->post([] {});
        });
    } else if (is("fail-in-append")) {
        StartWorker([run = std::make_shared<RunRequests>(window), count] {
            FailAllocationOnThisThread(count);
            run->AppendText(Box::Result, "a kept line\r\n");
        });
    } else if (is("fail-in-insertion")) {
        FailAllocationOnThisThread(count);
        for (int line = 0; line < 2000; ++line)
            result.append(NumberedLines(1, "\r\n", "line " + std::to_string(line) + " of "));
        FailAllocationOnThisThread(0);
    } else if (is("fail-twice-on-ui")) {
        for (const char *line : {"one line\r\n", "another line\r\n"}) {
            FailAllocationOnThisThread(1);
            result.append(line);
        }
    } else if (is("big-on-ui")) {
        volatile char *memory = new char[std::size_t(1) << 30];
        memory[0] = 1;
        delete[] memory;
    } else if (is("bad-alloc-on-ui")) {
        qBadAlloc();
    } else if (is("stdio-held") || is("stdio-held-out-of-memory")) {
        static std::atomic<bool> taken{false};
        StartWorker([outOfMemory = is("stdio-held-out-of-memory")] {
            flockfile(stdout);
            taken = true;
            if (outOfMemory)
                AskTheImpossible();
            for (;;)
                pause();
        });
        // Held before anything can close the window.
        while (!taken)
            std::this_thread::yield();
    } else if (is("held-up-ui")) {
        static std::mutex held;
        static std::atomic<bool> taken{false};
        StartWorker([] {
            std::lock_guard lock(held);
            taken = true;
            AskTheImpossible();
        });
        while (!taken)
            std::this_thread::yield();
        std::lock_guard waitForIt(held);
    }
}

} // namespace

int main(int argc, char **argv)
{
    WindowDefinition window = PlainWindowDefinition();
    window.caption = u"ProbeWindow"_s;

    const char *fault = argc > 1 ? argv[1] : "";
    const bool fullStandardError = argc > 2 && std::strcmp(argv[2], "full-stderr") == 0;
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (std::strcmp(fault, "unloadable") == 0) {
        const auto unmade = [](const ControlDefinition &, QWidget *) -> QWidget * { return nullptr; };
        window.controls.push_back(
            {u"互联网浏览器1"_s, ControlKind::WebPane, unmade, QRect(0, 0, 10, 10), QString(), true});
    } else {
        const auto meetFault = [fault, count, fullStandardError](MainWindow &main) {
            auto *start = new QTimer(&main);
            start->setSingleShot(true);
            // Once the load has returned, the window's ProgramWindow knows it.
            QObject::connect(start, &QTimer::timeout, &main, [&main, fault, count, fullStandardError] {
                if (fullStandardError)
                    FillStandardError();
                MeetFault(*ProgramWindow::of(main), fault, count);
            });
            start->start(0);
        };
        window.bindings.push_back({QString(), WindowEvent::Created, meetFault});
    }
    RunProgram(argc, argv, u"LinesiftProbe"_s, window);
}
