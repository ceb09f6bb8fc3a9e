#pragma once

#include "text.h"

#include <string_view>

// The boxes of the main window, as a run knows them.
enum class Box { Source, Removal, Result };

// Whether the Start button is held disabled while a run goes on (the full edition) or stays
// enabled so that runs may overlap (the plain edition).
enum class StartButton { StaysEnabled, DisabledDuringRun };

// What a removal run needs of the window. The shell implements it with real widgets, reached
// from the worker thread; tests implement it with plain strings.
class RemovalWindow
{
public:
    virtual ~RemovalWindow() = default;

    // A copy of the box's current text. Blocks until the copy is taken.
    virtual Text ReadText(Box box) = 0;

    // Hands text over for the end of the box. Returns at once: the text reaches the box in the
    // order of the calls, whole.
    virtual void AppendText(Box box, std::string_view text) = 0;

    // Enables the Start button once every text handed over before has reached its box.
    virtual void EnableStart() = 0;
};
