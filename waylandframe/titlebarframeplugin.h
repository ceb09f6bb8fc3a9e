#pragma once

#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

// What Qt's Wayland platform loads from the folder of decoration plugins that the program
// adds to its library paths: it makes the program's title bar (TitleBarFrame) under the key
// "linesift".
class TitleBarFramePlugin : public QtWaylandClient::QWaylandDecorationPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "linesift.json")

public:
    QtWaylandClient::QWaylandAbstractDecoration *create(const QString &key, const QStringList &parameters) override;
};
