#pragma once

#include <QString>

// Hands address to the user's web browser: the desktop's own "open" first, then the program
// that the desktop registers for web pages. Gives true when a program was started with it;
// an empty address, a missing registration or a refused start give false. Shows nothing.
bool OpenWebAddress(const QString &address);
