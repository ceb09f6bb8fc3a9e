#pragma once

#include "mainwindow.h"
#include "uirequestpump.h"
#include "windowdefinition.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

// The full edition's own table with plain widgets standing in for its web pane and link banner
// and a created handler that does nothing: the shell's tests need no browser engine, and
// tests/webpane loads the real ones.
WindowDefinition FullWindowWithStandIns();

// A main window loaded as the program loads it, with the pump that serves its workers.
class TestWindow
{
public:
    explicit TestWindow(const WindowDefinition &definition);
    ~TestWindow();

    MainWindow &window() const { return *m_window; }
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
    std::unique_ptr<UiRequestPump> m_pump;
    QPointer<MainWindow> m_window;
};

// Asks for the window to be made the active one and waits until it is: until then no key
// reaches it and its focus is nowhere.
void WaitUntilActive(const TestWindow &window);
