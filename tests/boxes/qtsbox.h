#pragma once

class QPlainTextEdit;
class QWidget;

// Qt's own box as the windows had it: wrapped at its edge, at word boundaries or anywhere, no
// scroll bars, a sunken frame, black on white, its selection shown only while it has the focus.
// The suites hold the edit box against it.
QPlainTextEdit *MakeQtsBox(QWidget *parent);
