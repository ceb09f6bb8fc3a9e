#pragma once

#include "mainwindow.h"
#include "windowdefinition.h"

#include <QString>

// What came of loading the startup window: the window, or nullptr when the created handler
// ended it; or, when the window could not be made, why, with window nullptr.
struct LoadedWindow
{
    MainWindow *window = nullptr;
    QString failure; // empty when the window was made
};

// Builds the main window from its definition: the window and every control hidden, with the
// keys that click its buttons, then the controls shown, then the window's created event, then
// the window shown centred. A control whose factory gives nothing, a binding to a control that
// the window lacks, or keys for a control that is not a button, fails the load:
// what was built is deleted and the failure says why. The window is nullptr too when the
// created handler ended it: deleted it, or closed it or asked for its deletion, both of which
// would otherwise take effect only in the event loop.
LoadedWindow LoadStartupWindow(const WindowDefinition &definition);
