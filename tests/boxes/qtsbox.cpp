/*
 * Builds a stock QPlainTextEdit as a child of the given parent, which then owns it, and fixes its
 * look before returning it.
 */
#include "qtsbox.h"

#include <QPlainTextEdit>

QPlainTextEdit *MakeQtsBox(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setTabChangesFocus(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    // Here the highlight takes the base and text colours set above, so a selection kept without
    // the focus looks like plain text.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    box->setPalette(palette);
    return box;
}
