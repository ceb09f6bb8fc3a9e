/*
 * Keeps one folder for the run in a function's static, falling back to home when it is unset or
 * gone.
 */
#include "filedialogfolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString &LastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString FileDialogFolder()
{
    const QString &last = LastFolder();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void RememberFileFolder(const QString &filePath)
{
    LastFolder() = QFileInfo(filePath).absolutePath();
}
