#include "ownwaylandframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstring>

using namespace Qt::StringLiterals;

void UseOwnWaylandFrame()
{
#ifdef LINESIFT_FRAME_FOLDER
    // "wayland", or one of its variants with another buffer integration ("wayland-egl").
    if (!QGuiApplication::platformName().startsWith(u"wayland"_s)
        || !qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION")
        || std::strcmp(qVersion(), LINESIFT_FRAME_QT_VERSION) != 0)
        return;
    // The same place relative to the program in the build and in the package.
    const QDir folder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(LINESIFT_FRAME_FOLDER)));
    if (!folder.exists(u"wayland-decoration-client"_s))
        return;
    QCoreApplication::addLibraryPath(folder.path());
    // Read each time Qt frames a window: the dialogs get the same title bar.
    qputenv("QT_WAYLAND_DECORATION", "linesift");
#endif
}
