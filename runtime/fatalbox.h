#pragma once

#include <QString>

class QMessageBox;

// The fatal-error box: no owner window, the stop icon, the program's name as its title and a
// single OK button. It deletes itself when closed.
QMessageBox *NewFatalBox(const QString &message);
