#pragma once

#include "mainwindow.h"

#include <Qt>

// Keys go in where the platform puts them, to the window, so that they pass the window-level
// handling as a user's keys do; a key sent to a control itself would go past it.
void Key(const MainWindow &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Each character of the text as a key of its own, sent as Key sends it.
void Type(const MainWindow &window, const char *text);
