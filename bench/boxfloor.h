#pragma once

#include "mainwindow.h"
#include "programwindow.h"

class QPlainTextEdit;

// The plain edition's window, loaded as the program loads it and shown on the X server, with
// the pump that serves its runs. When it goes, the runs' requests are closed before the window
// is deleted, as at the program's end.
class BenchWindow
{
public:
    BenchWindow();
    BenchWindow(const BenchWindow &) = delete;
    BenchWindow &operator=(const BenchWindow &) = delete;

    // False, with a line on standard error, when the window did not show.
    bool shown() const { return m_shown; }
    MainWindow &window() const { return *m_program.window(); }
    QPlainTextEdit &box(Box box) const;

private:
    ProgramWindow m_program;
    bool m_shown;
};

// A new, empty box of the same kind, place and size as like, shown and laid out. The caller
// deletes it.
QPlainTextEdit *FreshBox(const QPlainTextEdit &like);

struct Floor
{
    double ms;
    std::size_t heapBytes; // what the box holds for the text
};

// The floor that the benchmarks hold the window's figures against: one setPlainText of text
// into a fresh box like this one.
Floor MeasureFloor(const QPlainTextEdit &like, const QString &text);
