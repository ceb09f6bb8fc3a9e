#pragma once

#include <QString>

#include <cstddef>

class QPlainTextEdit;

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
