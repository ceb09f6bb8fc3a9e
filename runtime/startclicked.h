#pragma once

#include "startbutton.h"

#include <functional>

class MainWindow;

// The click handler of the Start button: starts a removal run on a worker thread of its own
// and returns at once. With DisabledDuringRun the button stays disabled until the run is done.
// The run reaches the window through the window's ProgramWindow; a window loaded without one
// has nothing to run with, and the click does nothing.
void StartClicked(MainWindow &window, StartButton startButton);

// Starts a detached thread running entry, at once and with default attributes. Gives false
// when no thread could be started. Exhausted memory on the thread goes to the fatal report.
bool StartWorker(std::function<void()> entry);
