#pragma once

#include "startbutton.h"
#include "windowdefinition.h"

#include <vector>

// The rows that both editions' windows have alike: the three boxes and their column captions,
// the Start button (at each edition's own place), its click bound to the run, with the
// edition's policy for the button during a run, and the keys that click it from anywhere in
// the window (Ctrl+Enter and F5).
std::vector<ControlDefinition> BoxesAndCaption();
ControlDefinition StartButtonRow(const QRect &place);
EventBinding StartBinding(StartButton startButton);
ButtonKeys StartKeys();
