#include "titlebarframeplugin.h"

#include "titlebarframe.h"

QtWaylandClient::QWaylandAbstractDecoration *TitleBarFramePlugin::create(const QString &, const QStringList &)
{
    return new TitleBarFrame;
}
