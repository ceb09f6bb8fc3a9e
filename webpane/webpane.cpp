#include "webpane.h"

#include "panecontextmenu.h"
#include "panefocusmark.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The engine ends the whole process, reporting nothing that we could catch, when it is
// started by root with its sandbox on. That is the one way known beforehand in which it
// cannot start, so the pane refuses to be made instead, and the window's load fails in the
// ordinary way. The sandbox is off when the engine's switch is set in the environment or
// "--no-sandbox" is among the engine's own flags: those in its environment variable and the
// arguments after "--webEngineArgs".
bool EngineCanStart()
{
    if (getuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    QStringList flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ', Qt::SkipEmptyParts);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype engineArguments = arguments.indexOf(u"--webEngineArgs"_s);
    if (engineArguments >= 0)
        flags += arguments.mid(engineArguments + 1);
    return flags.contains(u"--no-sandbox"_s);
}

} // namespace

WebPane *WebPane::create(QWidget *parent)
{
    if (!EngineCanStart())
        return nullptr;
    return new WebPane(parent);
}

WebPane::WebPane(QWidget *parent)
    : QFrame(parent)
    , m_view(new QWebEngineView(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_view);
    MarkFocusOf(*this);
    // The engine's own pages and menus follow the program's locale; pages ask for it by region.
    m_view->page()->profile()->setHttpAcceptLanguage(u"zh-CN,zh"_s);

    // The engine's counterparts of the browser control's four settings, in their order.
    // Silent off: the page's own dialogs (alerts, confirmations, logins) are shown, which is
    // the page's default behaviour, so there is nothing to set.
    // Offline off: the engine has no offline mode; it always fetches from the network.
    // Drop target on: a link or file dropped on the pane is opened in it.
    m_view->setAcceptDrops(true);
    m_view->settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, true);
    OfferOnlyWorkingContextMenu(*m_view);
    // Not a browser of its own: the page's createWindow is left as the engine makes it, so a
    // page's request for a new window takes the engine's default course and no top-level
    // window of ours appears.
}

void WebPane::loadPage(const QString &address)
{
    m_view->load(QUrl(address));
}

bool WebPane::event(QEvent *event)
{
    // The engine's widget leaves F5 unclaimed and it comes up here, before the window's own F5
    // could take it: claimed, it goes to the page first.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Refresh)) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

void WebPane::keyPressEvent(QKeyEvent *event)
{
    // The keys that the page leaves unused come back here from the engine; the engine itself
    // reloads on none.
    if (event->matches(QKeySequence::Refresh))
        m_view->reload();
    else
        QFrame::keyPressEvent(event);
}
