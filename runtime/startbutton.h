#pragma once

#include <QString>

// Whether the Start button is held disabled while a run goes on (the full edition) or stays
// enabled so that runs may overlap (the plain edition).
enum class StartButton { StaysEnabled, DisabledDuringRun };

// The Start button's control in both editions' tables.
QString StartButtonName();
