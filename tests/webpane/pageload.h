#pragma once

#include <QString>

class WebPane;

// Loads address into the pane and waits, up to a minute, until the load has finished. Fails the
// test when it does not finish, or finishes other than as expectedOk says (true: the page
// loaded).
void LoadAndWait(WebPane &pane, const QString &address, bool expectedOk = true);
