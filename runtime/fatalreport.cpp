#include "fatalreport.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

namespace {

enum class Report { None, Raising, Raised, TakenUp, Abandoned };

// None -> Raising (the first failure has it; later ones find it taken) -> Raised (the message
// is stored) -> TakenUp (the box is shown, by the UI thread or by a process of its own) or
// Abandoned (the deadline has passed).
std::atomic<Report> g_report{Report::None};
static_assert(std::atomic<Report>::is_always_lock_free, "the deadline's signal handler changes the state");

// The exit code of the end once it has begun; the deadline then ends the program with it.
constexpr int NotEnding = std::numeric_limits<int>::min();
std::atomic<int> g_endExitCode{NotEnding};
static_assert(std::atomic<int>::is_always_lock_free, "the deadline's signal handler reads it");

// Set once at start-up, before any other thread is started.
std::thread::id g_uiThread;
bool g_deadlineHandled = false;

// The UI thread's wake-up for a report: an eventfd that the program's event loop watches with
// a QSocketNotifier. write() on it allocates nothing and takes no lock, on any thread, even
// inside a failed allocation. Qt's posted events, which wake the UI thread for the workers'
// ordinary requests, allocate and lock, so they cannot carry this one. The one wake-up of the
// program tied to Linux (docs/PORTING.md).
int g_wakeDescriptor = -1;

// Written only by the thread that raises the report, before the state says Raised; one byte
// more for the NUL after it, which the box of a process of its own needs.
char g_message[1024];
std::size_t g_messageLength = 0;

// Given back when the box is to be shown, or when the UI thread's own allocation fails, so
// that the UI thread has memory to get to the box. Its pages are never written: what runs out
// under a limit on memory is address space, and untouched pages cost no resident memory. Big
// enough for most failed requests seen under the memory test (32 MiB, a box's content copied
// whole) to be asked again and succeed; a larger one fails again, and its box comes from a
// process of its own (fatalboxprocess.h). Above the C library's largest mmap threshold, so
// that freeing it is an munmap that takes none of the allocator's locks.
std::atomic<void *> g_reserve{nullptr};
constexpr std::size_t ReserveBytes = std::size_t{64} * 1024 * 1024;

// How long the UI thread has to take a report up. With memory exhausted, or with a library's
// lock held by the thread that failed, it may never get to it; the program ends all the same.
// A signal, because the shell starts no thread of its own and the UI thread may be the one
// that is stuck.
constexpr unsigned DeadlineSeconds = 15;

// How long the end may take once it has begun. Deleting the window and flushing stdio take
// milliseconds; they wait for good only for a lock that a worker holds and never lets go.
constexpr unsigned EndDeadlineSeconds = 5;

void DeadlinePassed(int)
{
    const int endExitCode = g_endExitCode;
    if (endExitCode != NotEnding)
        _exit(endExitCode);
    Report raised = Report::Raised;
    if (g_report.compare_exchange_strong(raised, Report::Abandoned))
        EndWithoutTheBox();
}

// The length of the longest prefix of text of at most limit bytes that ends at a character.
std::size_t Utf8Prefix(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

} // namespace

void PrepareFatalReport()
{
    g_uiThread = std::this_thread::get_id();
    g_wakeDescriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    g_reserve = std::malloc(ReserveBytes);
    struct sigaction deadline = {};
    deadline.sa_handler = DeadlinePassed;
    deadline.sa_flags = SA_RESTART;
    sigemptyset(&deadline.sa_mask);
    g_deadlineHandled = sigaction(SIGALRM, &deadline, nullptr) == 0;
}

bool RaiseFatalReport(std::string_view message)
{
    Report none = Report::None;
    if (!g_report.compare_exchange_strong(none, Report::Raising))
        return false;
    g_messageLength = Utf8Prefix(message, sizeof g_message - 1);
    std::memcpy(g_message, message.data(), g_messageLength);
    g_message[g_messageLength] = '\0';
    g_report = Report::Raised;
    // An end that has begun keeps its own, shorter deadline.
    if (g_deadlineHandled && g_endExitCode == NotEnding)
        alarm(DeadlineSeconds);
    if (g_wakeDescriptor >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto woken = write(g_wakeDescriptor, &one, sizeof one);
    }
    // Last, as it may block for good. One call, so that the line stays whole among others.
    char lineBreak = '\n';
    const iovec line[] = {{g_message, g_messageLength}, {&lineBreak, 1}};
    [[maybe_unused]] const auto written = writev(STDERR_FILENO, line, 2);
    return true;
}

bool OnUiThread()
{
    return std::this_thread::get_id() == g_uiThread;
}

bool ReleaseMemoryReserve()
{
    void *reserve = g_reserve.exchange(nullptr);
    std::free(reserve);
    return reserve != nullptr;
}

void WaitForTheEnd()
{
    if (g_wakeDescriptor < 0)
        EndWithoutTheBox();
    for (;;)
        pause();
}

void EndWithoutTheBox()
{
    _exit(-1);
}

int FatalReportDescriptor()
{
    return g_wakeDescriptor;
}

QString TakeUpFatalReport()
{
    std::uint64_t count = 0;
    while (read(g_wakeDescriptor, &count, sizeof count) > 0) {
    }
    Report raised = Report::Raised;
    if (!g_report.compare_exchange_strong(raised, Report::TakenUp))
        return QString();
    alarm(0);
    ReleaseMemoryReserve();
    return QString::fromUtf8(g_message, static_cast<qsizetype>(g_messageLength));
}

const char *TakeUpFatalReportForAnotherProcess()
{
    // Once the end has begun, the user has seen the box.
    if (g_endExitCode != NotEnding)
        return nullptr;
    Report raised = Report::Raised;
    if (!g_report.compare_exchange_strong(raised, Report::TakenUp) && raised != Report::TakenUp)
        return nullptr;
    alarm(0);
    return g_message;
}

void ArmTheEndsDeadline(int exitCode)
{
    g_endExitCode = exitCode;
    if (g_deadlineHandled)
        alarm(EndDeadlineSeconds);
}
