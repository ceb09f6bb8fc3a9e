#pragma once

#include "box.h"
#include "editbox.h"
#include "mainwindow.h"
#include "uirequestpump.h"

#include <QPointer>
#include <QString>

#include <memory>

class UiRequests;

// One window of the program with what its runs reach it through: the hand-over of workers'
// requests to the UI thread and the pump that serves them. The program, the tests and the
// benchmarks all load their windows through it. The requests outlive the window: a run still
// going once the window is gone finds them closed instead of touching freed widgets.
class ProgramWindow
{
public:
    // UI thread, which becomes the requests' UI thread. Loads the window from its definition
    // and shows it (LoadStartupWindow).
    explicit ProgramWindow(const WindowDefinition &definition);
    // As end().
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow &) = delete;
    ProgramWindow &operator=(const ProgramWindow &) = delete;

    // The ProgramWindow whose main window this is, once its load has returned; nullptr for a
    // window loaded without one.
    static const ProgramWindow *of(const MainWindow &window);

    // nullptr when the load failed or the created handler ended the window, and once the
    // window is closed.
    MainWindow *window() const { return m_window; }
    // Why the window could not be loaded; empty when it was.
    const QString &failure() const { return m_failure; }
    const std::shared_ptr<UiRequests> &requests() const { return m_pump.requests(); }

    // The window's controls that the runs address; nullptr once the window is gone.
    EditBox *box(Box box) const;
    QWidget *startButton() const;

    // UI thread: the requests are closed, so that runs still going have theirs dropped from
    // here on, and the window is deleted.
    void end();

private:
    UiRequestPump m_pump;
    QPointer<MainWindow> m_window;
    QString m_failure;
};
