#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The X tools of the test machine, run as any other X client would: what the window manager
// and the server say about the programs' windows, and requests as a user's desktop sends them.

// Runs an X tool and gives its standard output, trimmed.
QString X(const QString &tool, const QStringList &arguments);

// The window with exactly this title, once it is mapped and managed; empty when none came in
// time.
QString WaitForWindow(const QString &title, int timeoutMs = 30000);

// Asks the window manager to close the window, as its close button does.
void CloseWindow(const QString &id);

// What xprop prints of one property of the window, without the property's name.
QString WindowProperty(const QString &id, const QString &property);

// One figure of what xwininfo or xprop prints, found by the words before it; -1 for none.
int Figure(const QString &text, const QString &label);

// The numbers of a property that xprop prints as a list: "= 1, 1, 20, 1" or "= 0x3, 0x26".
QList<uint> Numbers(const QString &property);

// The window's frame as the server and the window manager give it: the client area's place
// and size from the server, the frame's extents from the window manager; empty while the
// window manager has given no extents.
QRect OuterGeometry(const QString &id);

// The whole screen of the X server.
QRect ScreenGeometry();

// How many pixels of an area of the window's client area the screen shows dark, as it shows
// text.
int DarkPixels(const QString &window, const QRect &area);

// Whether the area comes to show clearly more dark pixels than `before` within timeoutMs: more
// than a few letters or short lines darken, far more than the caret can.
bool DarkensWithin(const QString &window, const QRect &area, int before, int timeoutMs);

// A click at a point of the window's client area.
void ClickAt(const QString &window, QPoint point);

// Raises the window and gives it the focus, as a click on its title would.
void Activate(const QString &window);

// Key presses as xdotool names them ("ctrl+v"), typed into the window that has the focus.
void Keys(const QStringList &keys);
