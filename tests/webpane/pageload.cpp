#include "pageload.h"

#include "webpane.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

void LoadAndWait(WebPane &pane, const QString &address, bool expectedOk)
{
    QSignalSpy finished(&pane.view(), &QWebEngineView::loadFinished);
    pane.loadPage(address);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.last().first().toBool(), expectedOk);
}
