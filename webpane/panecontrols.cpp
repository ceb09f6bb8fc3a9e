#include "panecontrols.h"

#include "linkbanner.h"
#include "makersite.h"
#include "openwebaddress.h"
#include "webpane.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void PrepareForWebPanes()
{
    // The engine draws through OpenGL contexts shared with the application's, which Qt can
    // set up only before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QWidget *MakeWebPane(const ControlDefinition &, QWidget *parent)
{
    return WebPane::create(parent);
}

QWidget *MakeLinkBanner(const ControlDefinition &, QWidget *parent)
{
    return MakeLinkBannerFor(LinkAddress(), LinkCaption(), parent);
}

QWidget *MakeLinkBannerFor(const QString &address, const QString &caption, QWidget *window)
{
    if (!address.isEmpty()) {
        const auto openInBrowser = [address] { return OpenWebAddress(address); };
        return new LinkBanner(caption.isEmpty() ? address : caption, openInBrowser, window);
    }
    // Found when pressed: the pane comes after the banner in the window's table.
    const auto showOwnPage = [window] {
        auto *pane = window->findChild<WebPane *>(QString(), Qt::FindDirectChildrenOnly);
        if (!pane)
            return false;
        pane->loadPage(OwnStartPageAddress());
        return true;
    };
    return new LinkBanner(u"点此在下方查看本程序的使用说明"_s, showOwnPage, window);
}
