#include "registerwebpane.h"

#include "linkbanner.h"
#include "makersite.h"
#include "registry.h"
#include "webpane.h"
#include "windowcreated.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void RegisterWebPane(Registry &registry)
{
    // The engine draws through OpenGL contexts shared with the application's, which Qt can
    // set up only before the application object exists.
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    registry.addKind(ControlKind::WebPane, [](const ControlDefinition &, QWidget *parent) -> QWidget * {
        return WebPane::create(parent);
    });
    registry.addKind(ControlKind::LinkBanner, [](const ControlDefinition &, QWidget *parent) -> QWidget * {
        return new LinkBanner(LinkCaption(), LinkAddress(), parent);
    });
    registry.addHandler(u"WindowCreated"_s, WindowCreated);
}
