#include "chineseinterface.h"
#include "pageload.h"
#include "pagescript.h"
#include "testserver.h"
#include "webenginetest.h"
#include "webpane.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using namespace Qt::StringLiterals;

// The browser engine in the full edition's pane, on a desktop whose language is English: its
// menus, the language that pages are asked in, and the engine's own pages are Chinese.
class EngineLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menusAreChinese();
    void pagesAreAskedForInChinese();
    void enginesOwnPagesAreChinese();

private:
    std::unique_ptr<WebPane> m_pane;
};

void EngineLanguageTest::initTestCase()
{
    QCOMPARE(QLocale::system().language(), QLocale::C);
    UseChineseInterface();
    m_pane.reset(WebPane::create(nullptr));
    QVERIFY(m_pane);
    m_pane->resize(400, 300);
    m_pane->show();
}

void EngineLanguageTest::cleanupTestCase()
{
    // Before the application: the engine crashes on the way out otherwise.
    m_pane.reset();
}

void EngineLanguageTest::menusAreChinese()
{
    const QWebEnginePage &page = *m_pane->view().page();
    QCOMPARE(page.action(QWebEnginePage::Back)->text(), u"后退"_s);
    QCOMPARE(page.action(QWebEnginePage::Copy)->text(), u"复制"_s);
    QCOMPARE(page.action(QWebEnginePage::Reload)->text(), u"重新加载"_s);
}

void EngineLanguageTest::pagesAreAskedForInChinese()
{
    TestServer server;
    server.setPage(u"/"_s, "<!doctype html><title>page</title>page");
    LoadAndWait(*m_pane, server.address(u"/"_s));
    QCOMPARE(Evaluate(*m_pane, u"navigator.languages.join(',')"_s).toString(), u"zh-CN,zh"_s);
}

void EngineLanguageTest::enginesOwnPagesAreChinese()
{
    LoadAndWait(*m_pane, UnreachableAddress(), false);
    const QString shown = Evaluate(*m_pane, u"document.body ? document.body.innerText : ''"_s).toString();
    QVERIFY2(shown.contains(u"无法访问此网站"_s), qPrintable(shown));
}

int main(int argc, char **argv)
{
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    qputenv("LANGUAGE", "en");
    PrepareWebEngineForTests();
    QApplication application(argc, argv);
    EngineLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_enginelanguage.moc"
