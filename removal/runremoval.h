#pragma once

#include "removalwindow.h"

// One run: reads the source and removal boxes once, then appends to the result box, in
// source order, every source line that equals no removal line. Each kept line is followed by
// CR LF unless it is the last line of the source. Runs on the worker thread.
void RunRemoval(RemovalWindow &window, StartButton startButton);
