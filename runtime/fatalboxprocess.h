#pragma once

#include <QString>

// The fatal-error box shown by a process of its own: the program itself, started again to show
// the box and nothing else.
//
// For the UI thread when it cannot go on to its event loop, where the box is normally shown: a
// request that still fails once the memory reserve has been given back (a paste or a file of
// hundreds of megabytes growing a box's buffer), or Qt's std::bad_alloc escaping with no loop
// to return to. An allocation function cannot give null to its caller, and a box shown from a
// nested event loop inside the failed allocation would run the program's and Qt's handlers in
// the middle of whatever the failing code was changing, inside whatever locks it holds; the
// window and its boxes would repaint half-changed documents. A process of its own shares none
// of that: it is started with posix_spawn, which here allocates nothing on the heap and takes
// no lock (the C library maps a small stack for the child, from the memory that the reserve has
// just given back, and the child runs exec at once), and the failing thread waits for it to
// end. The main window stays on the screen behind the box without answering, as the thread
// that met the error waits for the user.

// Any thread, at any moment: shows the raised report in the box of a process of its own, waits
// until it has been dismissed and ends the program with exit code -1. When there is no report
// left to show (none raised, the deadline passed, the end begun) or the process cannot be
// started, the program ends at once, the message on standard error already.
[[noreturn]] void EndWithTheBoxOfAnotherProcess();

// First thing in main's start-up: when the program has been started as the box of another
// one, shows the box with the program's name as its title, and ends once it is dismissed.
// Otherwise returns at once.
void ShowTheBoxAloneWhenAsked(int argc, char **argv, const QString &programName);
