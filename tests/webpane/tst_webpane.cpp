#include "fullwebwindow.h"
#include "linkbanner.h"
#include "makersite.h"
#include "numberedlines.h"
#include "pageload.h"
#include "pagescript.h"
#include "platformkeys.h"
#include "testserver.h"
#include "testwindow.h"
#include "webenginetest.h"
#include "webpane.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

const QString PaneName = u"互联网浏览器1"_s;

WebPane &PaneOf(const TestWindow &window)
{
    return *window.window().control<WebPane>(PaneName);
}

bool FocusIsInside(const QWidget &widget)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == &widget || widget.isAncestorOf(focus));
}

QString ActiveElement(WebPane &pane)
{
    return Evaluate(pane, u"document.activeElement ? document.activeElement.id : ''"_s).toString();
}

// The menu that comes up for a right click at this place of the page; nullptr for none. Just
// after a load the engine may not take input yet, so the click is repeated until it does.
QMenu *MenuAt(QWebEngineView &view, QPoint at)
{
    QMenu *menu = nullptr;
    const auto up = [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; };
    for (int click = 0; click < 30; ++click) {
        QTest::mouseClick(view.focusProxy(), Qt::RightButton, Qt::NoModifier, at);
        if (QTest::qWaitFor(up, 1000))
            return menu;
    }
    return nullptr;
}

// The page's actions that the menu shows.
QList<QWebEnginePage::WebAction> Offered(const QWebEngineView &view, const QMenu &menu)
{
    QList<QWebEnginePage::WebAction> offered;
    for (int action = 0; action < QWebEnginePage::WebActionCount; ++action) {
        QAction *entry = view.pageAction(QWebEnginePage::WebAction(action));
        if (menu.actions().contains(entry) && entry->isVisible())
            offered << QWebEnginePage::WebAction(action);
    }
    return offered;
}

// A run in the window gives its lines, and no message of any kind comes: the main window is
// the only window shown.
void VerifyRunWithoutMessage(const TestWindow &window)
{
    window.setText(Box::Source, "a\r\nb\r\nc");
    window.setText(Box::Removal, "b");
    window.clickStart();
    QTRY_COMPARE(window.textOf(Box::Result), "a\r\nc");
    QTRY_VERIFY(window.start().isEnabled());
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        QVERIFY2(topLevel == &window.window() || !topLevel->isVisible(), qPrintable(topLevel->windowTitle()));
}

const QByteArray LinksPage = "<!doctype html><title>links</title>"
                             "<a id=a1 href='#1'>one</a> <a id=a2 href='#2'>two</a> <a id=a3 href='#3'>three</a>";

} // namespace

// The full edition's window with its real web pane: the start page load at creation, pages
// from a server on 127.0.0.1 or from nowhere, the keyboard around and inside the page, and the
// pane's focus mark. The suite has no network beyond loopback.
class WebPaneTest : public QObject
{
    Q_OBJECT

private slots:
    void createdHandlerRunsOnceBeforeTheWindowIsShown();
    void paneIsFramedByOnePixelLine();
    void paneShowsTheProgramsOwnPageAtStart();
    void bannerWithoutAMakersSiteBringsTheOwnPageBack();
    void loadPageReturnsBeforeThePageArrives();
    void windowWorksWithoutAServer();
    void pageAsksForANewWindowInVain();
    void contextMenuOffersOnlyWhatWorks();
    void tabFromStartEntersThePane();
    void backtabFromSourceEntersThePane();
    void tabInsideThePageMovesAmongItsLinks();
    void startClickedLeavesThePageWithoutTheFocus();
    void focusedPaneShowsItsMark();
    void f5InThePaneReloadsThePageAndCtrlEnterStartsARun();
};

void WebPaneTest::createdHandlerRunsOnceBeforeTheWindowIsShown()
{
    int calls = 0;
    bool visible = true;
    bool everyControl = false;
    QUrl requested;
    WindowDefinition definition = FullWindowWithWebPane();
    for (EventBinding &binding : definition.bindings) {
        if (binding.event != WindowEvent::Created)
            continue;
        binding.handler = [&, windowCreated = binding.handler](MainWindow &window) {
            ++calls;
            visible = window.isVisible();
            everyControl = std::all_of(window.definition().controls.begin(), window.definition().controls.end(),
                                       [&](const ControlDefinition &control) { return window.control(control.name); });
            windowCreated(window);
            requested = window.control<WebPane>(PaneName)->view().page()->requestedUrl();
        };
    }

    TestWindow window(definition);
    QCOMPARE(calls, 1);
    QVERIFY(!visible);
    QVERIFY(everyControl);
    QCOMPARE(requested, QUrl(StartPageAddress()));
    QVERIFY(window.window().isVisible());
}

void WebPaneTest::paneIsFramedByOnePixelLine()
{
    TestServer server;
    server.setPage(u"/"_s, "<!doctype html><title>white</title><body style='background:#fff'>");
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/"_s));
    QCOMPARE(pane.geometry(), QRect(7, 346, 464, 128));
    QCOMPARE(pane.view().geometry(), pane.rect().adjusted(1, 1, -1, -1));
    const auto shownAt
        = [&](QPoint at) { return window.shown(QRect(QPoint(7, 346) + at, QSize(1, 1))).pixelColor(0, 0); };
    const QColor line = pane.palette().color(QPalette::WindowText);
    for (const QPoint at :
         {QPoint(0, 0), QPoint(463, 0), QPoint(0, 127), QPoint(463, 127), QPoint(200, 0), QPoint(0, 60)})
        QTRY_COMPARE(shownAt(at), line);
    // Inside the line the page shows.
    QTRY_COMPARE(shownAt(QPoint(200, 60)), QColor(Qt::white));
}

void WebPaneTest::paneShowsTheProgramsOwnPageAtStart()
{
    if (StartPageAddress() != OwnStartPageAddress())
        QSKIP("this build starts the pane at a page of the maker's site");
    // With no network at all: the suite runs in a network of its own with nothing but loopback.
    if (!NetworkLeftOn().isEmpty())
        QSKIP(qPrintable(u"the network could not be cut off here: "_s + NetworkLeftOn()));
    QVERIFY(!ReachesBeyondLoopback());
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    QTRY_COMPARE_WITH_TIMEOUT(pane.view().title(), u"文本行剔除 V3 使用说明"_s, 60000);
    // The page is whole in itself: it fetched nothing else.
    QCOMPARE(Evaluate(pane, u"performance.getEntriesByType('resource').length"_s).toInt(), 0);
    // A page for the user, finished: nothing in it is left for whoever builds the program to fill.
    QVERIFY(!Evaluate(pane, u"document.body.innerText"_s).toString().contains(u'〔'));

    // On the screen: the page's blue title band across the top, lettered in white; the page's
    // scroll bar stands at the right.
    const QRect band(pane.view().mapTo(&window.window(), QPoint(0, 0)), QSize(pane.view().width() - 20, 14));
    QTRY_COMPARE(window.shown(band).pixelColor(2, 1), QColor(0x2b, 0x57, 0x97));
    const QImage shown = window.shown(band);
    int lettering = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            lettering += shown.pixelColor(x, y).lightness() > 200;
    }
    QVERIFY2(lettering > 50, qPrintable(u"%1 white pixels in the band"_s.arg(lettering)));

    VerifyRunWithoutMessage(window);
}

// With no site of the maker's to open, the banner leads to the program's own page, which a
// press brings back to the pane from wherever the user has taken it.
void WebPaneTest::bannerWithoutAMakersSiteBringsTheOwnPageBack()
{
    if (!LinkAddress().isEmpty())
        QSKIP("this build's banner opens the maker's site");
    TestServer server;
    server.setPage(u"/"_s, "<!doctype html><title>elsewhere</title><p>dropped here");
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/"_s));
    QCOMPARE(pane.view().title(), u"elsewhere"_s);

    auto &banner = *window.window().control<LinkBanner>(u"超级链接框1"_s);
    QVERIFY2(banner.caption().contains(u"使用说明"_s), qPrintable(banner.caption()));
    QTest::mouseClick(window.window().windowHandle(), Qt::LeftButton, {},
                      banner.mapTo(&window.window(), banner.rect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(pane.view().title(), u"文本行剔除 V3 使用说明"_s, 60000);
    QCOMPARE(pane.view().url(), QUrl(OwnStartPageAddress()));
}

void WebPaneTest::loadPageReturnsBeforeThePageArrives()
{
    TestServer server;
    server.setPage(u"/start.html"_s, u"<!doctype html><title>Quorvane 起始页</title><p>你好</p>"_s.toUtf8());
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);

    // The server answers only from this thread's event loop: a load that waited would never end.
    pane.loadPage(server.address(u"/start.html"_s));
    QCOMPARE(server.requests(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(pane.view().title(), u"Quorvane 起始页"_s, 60000);
    QVERIFY(server.requests() >= 1);
}

void WebPaneTest::windowWorksWithoutAServer()
{
    TestWindow window(FullWindowWithWebPane());
    LoadAndWait(PaneOf(window), UnreachableAddress(), false);
    VerifyRunWithoutMessage(window);
}

void WebPaneTest::pageAsksForANewWindowInVain()
{
    TestServer server;
    server.setPage(u"/"_s, LinksPage);
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/"_s));
    int asked = 0;
    connect(pane.view().page(), &QWebEnginePage::newWindowRequested, this, [&] { ++asked; });
    const qsizetype windows = QGuiApplication::topLevelWindows().size();
    Evaluate(pane, u"window.open('/other', '_blank'); true"_s);
    QTRY_COMPARE(asked, 1);
    QCOMPARE(QGuiApplication::topLevelWindows().size(), windows);
}

void WebPaneTest::contextMenuOffersOnlyWhatWorks()
{
    TestServer server;
    server.setPage(u"/"_s, "<!doctype html><title>first</title><body style='margin:0'>"
                           "<a href='/next' style='display:block;width:200px;height:40px'>next</a>");
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/"_s));
    WaitUntilActive(window);
    QWebEngineView &view = pane.view();

    const QList<QWebEnginePage::WebAction> needAWindowOrADownload{QWebEnginePage::OpenLinkInNewWindow,
                                                                  QWebEnginePage::OpenLinkInNewTab,
                                                                  QWebEnginePage::OpenLinkInNewBackgroundTab,
                                                                  QWebEnginePage::DownloadLinkToDisk,
                                                                  QWebEnginePage::SavePage,
                                                                  QWebEnginePage::ViewSource,
                                                                  QWebEnginePage::InspectElement};
    const auto offersNoneOf = [&](const QList<QWebEnginePage::WebAction> &offered) {
        return std::none_of(needAWindowOrADownload.begin(), needAWindowOrADownload.end(),
                            [&](QWebEnginePage::WebAction action) { return offered.contains(action); });
    };

    // On the page itself: its history and reload, not its source or saving it.
    QMenu *menu = MenuAt(view, QPoint(300, 80));
    QVERIFY(menu);
    QList<QWebEnginePage::WebAction> offered = Offered(view, *menu);
    QVERIFY2(offered.contains(QWebEnginePage::Reload), qPrintable(QDebug::toString(offered)));
    QVERIFY2(offersNoneOf(offered), qPrintable(QDebug::toString(offered)));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // On the link: copy its address, nothing that needs a window or a download; and the
    // entry offered works.
    menu = MenuAt(view, QPoint(20, 20));
    QVERIFY(menu);
    offered = Offered(view, *menu);
    QVERIFY2(offered.contains(QWebEnginePage::CopyLinkToClipboard), qPrintable(QDebug::toString(offered)));
    QVERIFY2(offersNoneOf(offered), qPrintable(QDebug::toString(offered)));
    view.pageAction(QWebEnginePage::CopyLinkToClipboard)->trigger();
    menu->close();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), server.address(u"/next"_s), 30000);
}

// Tab and Shift+Tab go through the platform, as a user's keys do, so that window-level key
// handling sees them; X sends Shift+Tab as Backtab with Shift held.
void WebPaneTest::tabFromStartEntersThePane()
{
    TestWindow window(FullWindowWithWebPane());
    WaitUntilActive(window);
    window.start().setFocus();
    QTRY_VERIFY(window.start().hasFocus());
    Key(window.window(), Qt::Key_Tab);
    QTRY_VERIFY(FocusIsInside(PaneOf(window)));
}

void WebPaneTest::backtabFromSourceEntersThePane()
{
    TestWindow window(FullWindowWithWebPane());
    WaitUntilActive(window);
    window.box(Box::Source).setFocus();
    QTRY_VERIFY(window.box(Box::Source).hasFocus());
    Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(FocusIsInside(PaneOf(window)));
    QCOMPARE(window.textOf(Box::Source), "");
}

void WebPaneTest::tabInsideThePageMovesAmongItsLinks()
{
    TestServer server;
    server.setPage(u"/links.html"_s, LinksPage);
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/links.html"_s));
    WaitUntilActive(window);
    window.start().setFocus();
    QWindow *keys = window.window().windowHandle();
    QTest::keyClick(keys, Qt::Key_Tab);
    QTRY_VERIFY(FocusIsInside(pane));

    pane.view().page()->runJavaScript(u"document.getElementById('a1').focus()"_s);
    QTRY_COMPARE(ActiveElement(pane), u"a1"_s);
    QTest::keyClick(keys, Qt::Key_Tab);
    QTRY_COMPARE(ActiveElement(pane), u"a2"_s);
    QTest::keyClick(keys, Qt::Key_Tab);
    QTRY_COMPARE(ActiveElement(pane), u"a3"_s);
    QVERIFY(FocusIsInside(pane));
    QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(ActiveElement(pane), u"a2"_s);
    QVERIFY(FocusIsInside(pane));

    // Past its last link Tab leaves the page for the control after the pane, the first box...
    QTest::keyClick(keys, Qt::Key_Tab);
    QTRY_COMPARE(ActiveElement(pane), u"a3"_s);
    QTest::keyClick(keys, Qt::Key_Tab);
    QTRY_VERIFY(window.box(Box::Source).hasFocus());

    // ...and past its first link Shift+Tab leaves it for the control before the pane.
    window.start().setFocus();
    QTest::keyClick(keys, Qt::Key_Tab);
    QTRY_VERIFY(FocusIsInside(pane));
    pane.view().page()->runJavaScript(u"document.getElementById('a1').focus()"_s);
    QTRY_COMPARE(ActiveElement(pane), u"a1"_s);
    QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(window.start().hasFocus());
    QCOMPARE(window.textOf(Box::Source), "");
}

// The pane comes next after the Start button in the Tab cycle, where Qt would pass the focus
// of the button that the click disables.
void WebPaneTest::startClickedLeavesThePageWithoutTheFocus()
{
    TestServer server;
    server.setPage(u"/links.html"_s, LinksPage);
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/links.html"_s));
    WaitUntilActive(window);
    window.setText(Box::Source, NumberedLines(20000, "\r\n"));

    window.clickStart();
    QVERIFY(!window.start().isEnabled());
    QVERIFY(!FocusIsInside(pane));
    QCOMPARE(QApplication::focusWidget(), &window.box(Box::Source));
    QTRY_VERIFY_WITH_TIMEOUT(window.start().isEnabled(), 60000);
    QCOMPARE(QApplication::focusWidget(), &window.start());
    QCOMPARE(ActiveElement(pane), QString());
}

void WebPaneTest::focusedPaneShowsItsMark()
{
    TestServer server;
    server.setPage(u"/"_s, "<!doctype html><title>white</title><body style='background:#fff'>");
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/"_s));
    WaitUntilActive(window);
    const QRect place = pane.geometry();
    const QRect page = QRect(QPoint(0, 0), place.size()).adjusted(2, 2, -2, -2);
    const QRect view = pane.view().geometry();
    window.start().setFocus();
    const QImage before = window.shown(place);

    // Two pixels all round in the highlight colour: the pane's line and the page's outermost
    // pixel. Nothing moves: the rest of the page shows as it did.
    const QColor highlight = pane.palette().color(QPalette::Active, QPalette::Highlight);
    const auto marked = [&] {
        const QImage shown = window.shown(place);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!page.contains(x, y) && shown.pixelColor(x, y) != highlight)
                    return false;
            }
        }
        return shown.copy(page) == before.copy(page);
    };
    Key(window.window(), Qt::Key_Tab);
    QTRY_VERIFY(FocusIsInside(pane));
    QTRY_VERIFY(marked());
    QCOMPARE(pane.view().geometry(), view);

    // The page has nothing to take the focus: the next Tab leaves it, and the mark goes.
    Key(window.window(), Qt::Key_Tab);
    QTRY_VERIFY(window.box(Box::Source).hasFocus());
    QTRY_COMPARE(window.shown(place), before);
}

// F5 is the page's, as in a browser, and never reaches the window; Ctrl+Enter starts a run from
// the page as from anywhere else in the window.
void WebPaneTest::f5InThePaneReloadsThePageAndCtrlEnterStartsARun()
{
    TestServer server;
    server.setPage(u"/"_s, LinksPage);
    TestWindow window(FullWindowWithWebPane());
    WebPane &pane = PaneOf(window);
    LoadAndWait(pane, server.address(u"/"_s));
    WaitUntilActive(window);
    window.setText(Box::Source, "a\r\nb");
    window.setText(Box::Removal, "b");
    QSignalSpy clicks(&window.start(), &QPushButton::clicked);
    window.start().setFocus();
    Key(window.window(), Qt::Key_Tab);
    QTRY_VERIFY(FocusIsInside(pane));

    // The document is new after a reload: what a script left on the old one is gone.
    QCOMPARE(Evaluate(pane, u"window.before = 1"_s).toInt(), 1);
    Key(window.window(), Qt::Key_F5);
    QTRY_COMPARE(Evaluate(pane, u"typeof window.before"_s).toString(), u"undefined"_s);
    QCOMPARE(clicks.count(), 0);

    QTRY_VERIFY(FocusIsInside(pane));
    Key(window.window(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(clicks.count(), 1);
    QTRY_COMPARE(window.textOf(Box::Result), "a\r\n");
}

LINESIFT_WEBENGINE_TEST_MAIN(WebPaneTest)
#include "tst_webpane.moc"
