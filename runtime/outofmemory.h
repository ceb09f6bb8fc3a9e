#pragma once

#include <cstddef>
#include <optional>

// Memory that cannot be had ends the program through the fatal-error report, which names the
// number of bytes asked for when it is known. Installed for the whole process: the program's
// allocation functions report here instead of failing, and so does an exhausted Qt.
//
// Any thread, at any moment, inside a lock of ours or of a library's: nothing here allocates
// or locks (fatalreport.h). A thread other than the UI thread never returns: it waits for the
// end. The UI thread cannot wait for its own event loop to show the box, so at its first
// failure the memory reserve is given back and the call returns, for the caller to ask again
// and go on to the event loop; when there is no reserve left to give, the box comes from a
// process of its own (fatalboxprocess.h) and the program ends once it is dismissed.
void ReportOutOfMemory(std::optional<std::size_t> bytes);

// A test seam, armed only by the tests' probe program to start the report at a point of its
// choosing: the count-th allocation that the calling thread asks for from now on fails once,
// as if memory had run out there. Builds with a sanitizer's allocator never fail for it.
void FailAllocationOnThisThread(int count);

// The allocations that the calling thread has until the armed one; 0 when none is armed.
extern thread_local int t_allocationsUntilFailure;

// The allocation functions ask this first: whether the allocation starting now is the one
// armed to fail. Inline, as it is asked before every allocation of the process.
inline bool ArmedAllocationFailureDue()
{
    return t_allocationsUntilFailure > 0 && --t_allocationsUntilFailure == 0;
}
