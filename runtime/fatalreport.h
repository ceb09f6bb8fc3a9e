#pragma once

#include <QString>

#include <string_view>

// The fatal-error report on its way to the UI thread. A report may start on any thread at any
// moment: inside a lock of ours or of a library's, inside a failed allocation, with no memory
// to be had. From the moment it is raised until the UI thread's event loop takes it up it
// allocates nothing and takes no lock; what it needs is set aside at start-up: storage for the
// message, a wake-up descriptor, a reserve of memory for showing the box, and a deadline.
//
// One atomic state decides each report: raised by the first failure, then either taken up to
// show its box (by the UI thread's event loop, or by a process of its own when the UI thread
// cannot get there), or, when nothing has taken it up within the deadline, ended with the
// message on standard error. Whichever comes first wins, so the box never appears just as the
// program ends for want of it. The end of the program has a deadline of its own.

// UI thread, once, first thing at start-up.
void PrepareFatalReport();

// Any thread, at any moment. Keeps message (UTF-8, cut at a character to the storage's size)
// as the report, starts the deadline, wakes the UI thread and writes the message to standard
// error, in that order: a standard error that blocks (a full pipe that nobody reads) holds up
// neither the box nor the deadline. Gives false, doing nothing, when a report was raised
// before: one report at a time.
bool RaiseFatalReport(std::string_view message);

// Any thread, at any moment; false before start-up has prepared the report.
bool OnUiThread();

// Any thread, at any moment: gives the reserve back to the allocator. False when it was given
// back before.
bool ReleaseMemoryReserve();

// Any thread but the UI thread: waits for the end, which the UI thread or the deadline brings.
// Before start-up has prepared the report nothing would bring it: the program ends at once.
[[noreturn]] void WaitForTheEnd();

// Any thread, at any moment: ends the program with exit code -1, the box unshown. The
// message is on standard error already.
[[noreturn]] void EndWithoutTheBox();

// UI thread: the descriptor that becomes readable once a report has been raised.
int FatalReportDescriptor();

// UI thread: takes up the raised report to show it, which stops the deadline, and releases
// the reserve for the box. Gives the report's message; a null string when no report waits.
QString TakeUpFatalReport();

// Any thread, at any moment: takes up the raised report, or the one that the UI thread has
// taken up but can no longer show, to be shown by a process of its own; stops the deadline.
// Gives the message, ended by a NUL; nullptr when no report is raised, the deadline has
// passed or the end has begun.
const char *TakeUpFatalReportForAnotherProcess();

// Any thread, at any moment: the end of the program has begun. If it has not come within a
// few seconds, whatever holds it up (a worker inside a lock of stdio's or of a library's that
// the end needs), the process ends there and then with exitCode.
void ArmTheEndsDeadline(int exitCode);
