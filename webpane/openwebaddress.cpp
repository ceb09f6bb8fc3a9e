#include "openwebaddress.h"

#include "browsercommand.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <gio/gio.h>

namespace {

QString RegisteredBrowserCommandLine()
{
    GAppInfo *browser = g_app_info_get_default_for_type("text/html", FALSE);
    if (!browser)
        return QString();
    const QString commandLine = QString::fromUtf8(g_app_info_get_commandline(browser));
    g_object_unref(browser);
    return commandLine;
}

// Started directly, never through a shell, so that nothing in the registered line or in the
// address can run a command of its own.
bool StartRegisteredBrowser(const QString &address)
{
    QStringList command = BrowserCommand(RegisteredBrowserCommandLine(), address);
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}

} // namespace

bool OpenWebAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    // True once the desktop's launcher has started; whether a browser shows the page is the
    // desktop's business.
    if (QDesktopServices::openUrl(QUrl(address)))
        return true;
    return StartRegisteredBrowser(address);
}
