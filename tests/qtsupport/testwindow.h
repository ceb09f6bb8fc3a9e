#pragma once

#include "editbox.h"
#include "mainwindow.h"
#include "programwindow.h"
#include "startbutton.h"
#include "windowdefinition.h"

#include <QImage>
#include <QPushButton>

// The full edition's own table with plain widgets standing in for its web pane and link banner
// and a created handler that does nothing: the shell's tests need no browser engine, and
// tests/webpane loads the real ones.
WindowDefinition FullWindowWithStandIns();

// The window of the edition that a test's row names: "plain", or else the full one with
// stand-ins.
WindowDefinition EditionWindow(const QString &edition);

// A main window loaded as the program loads it, through a ProgramWindow of its own, and shown
// on the X server. When it goes, the runs' requests are closed before the window is deleted, as
// at the program's end.
class TestWindow
{
public:
    // Fails the test when the window does not show.
    explicit TestWindow(const WindowDefinition &definition);

    // False when the window did not show: for a caller outside a test function.
    bool exposed() const { return m_exposed; }
    MainWindow &window() const { return *m_program.window(); }
    EditBox &box(Box box) const;
    QPushButton &start() const;

    void clickStart() const;

    // What the X server shows of area, in the window's coordinates, once the window has
    // settled: its pixels, not a rendering of the widgets.
    QImage shown(const QRect &area) const;

    // The box's text as a run reads it, once any insertion going on is in.
    std::string textOf(Box box) const;
    // The box holds text, in the box's form, and no undo history.
    void setText(Box box, const std::string &text) const;

private:
    ProgramWindow m_program;
    bool m_exposed = false;
};

// Asks for the window to be made the active one and waits until it is: until then no key
// reaches it and its focus is nowhere.
void WaitUntilActive(const TestWindow &window);
