#pragma once

#include "mainwindow.h"
#include "programwindow.h"
#include "startbutton.h"
#include "windowdefinition.h"

#include <QImage>
#include <QPlainTextEdit>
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
    QPlainTextEdit &box(Box box) const;
    QPushButton &start() const;

    void clickStart() const;

    // What the X server shows of area, in the window's coordinates, once the window has
    // settled: its pixels, not a rendering of the widgets.
    QImage shown(const QRect &area) const;

    // The box's content as a run reads it: UTF-8 with CR LF line breaks.
    std::string textOf(Box box) const;
    void setText(Box box, const std::string &text) const;

private:
    ProgramWindow m_program;
    bool m_exposed = false;
};

// Asks for the window to be made the active one and waits until it is: until then no key
// reaches it and its focus is nowhere.
void WaitUntilActive(const TestWindow &window);
