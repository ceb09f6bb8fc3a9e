#pragma once

#include <QString>

// The folder that the boxes' file dialogs start in: that of the file last opened or saved in
// this run of the program, by any box, else the home folder (the working directory is where
// the program happened to be started from, which says nothing of where the user's files are).
// UI thread.
QString FileDialogFolder();
void RememberFileFolder(const QString &filePath);
