#include "loadstartupwindow.h"
#include "plainwindow.h"
#include "testwindow.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// Loads that end without a window: a created handler that ends it, a control that its factory
// cannot make, a binding to a control that the window lacks and keys for a control that is no
// button. Nothing of the window is left.
class LoadStartupWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void createdHandlerThatEndsTheWindowStopsTheLoad_data();
    void createdHandlerThatEndsTheWindowStopsTheLoad();
    void windowThatCannotBeMadeFailsTheLoad_data();
    void windowThatCannotBeMadeFailsTheLoad();
};

void LoadStartupWindowTest::initTestCase()
{
    // A created handler closes the window; the suite goes on with the next row.
    QApplication::setQuitOnLastWindowClosed(false);
}

void LoadStartupWindowTest::createdHandlerThatEndsTheWindowStopsTheLoad_data()
{
    QTest::addColumn<EventHandler>("handler");

    QTest::addRow("deleted") << EventHandler([](MainWindow &window) { delete &window; });
    QTest::addRow("closed") << EventHandler([](MainWindow &window) { window.close(); });
    QTest::addRow("deletion asked for") << EventHandler([](MainWindow &window) { window.deleteLater(); });
}

void LoadStartupWindowTest::createdHandlerThatEndsTheWindowStopsTheLoad()
{
    QFETCH(EventHandler, handler);
    WindowDefinition definition = FullWindowWithStandIns();
    for (EventBinding &binding : definition.bindings) {
        if (binding.event == WindowEvent::Created)
            binding.handler = handler;
    }

    QCOMPARE(LoadStartupWindow(definition).window, nullptr);
    // No window is left for the message loop to wait on.
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        QVERIFY2(!dynamic_cast<MainWindow *>(topLevel), qPrintable(topLevel->windowTitle()));
}

void LoadStartupWindowTest::windowThatCannotBeMadeFailsTheLoad_data()
{
    QTest::addColumn<WindowDefinition>("definition");
    QTest::addColumn<QString>("failure");

    const auto unmade = [](const ControlDefinition &, QWidget *) -> QWidget * { return nullptr; };
    WindowDefinition unmadeControl = PlainWindowDefinition();
    unmadeControl.controls.push_back(
        {u"互联网浏览器1"_s, ControlKind::WebPane, unmade, QRect(0, 0, 10, 10), QString(), true});
    QTest::addRow("control that its factory cannot make")
        << unmadeControl << u"加载启动窗口失败：无法创建控件 互联网浏览器1"_s;

    WindowDefinition boundToNothing = PlainWindowDefinition();
    boundToNothing.bindings.push_back({u"按钮2"_s, WindowEvent::Click, [](MainWindow &) {}});
    QTest::addRow("click of a control that the window lacks")
        << boundToNothing << u"加载启动窗口失败：无法绑定 按钮2"_s;

    WindowDefinition keysForNothing = PlainWindowDefinition();
    keysForNothing.buttonKeys.push_back({u"按钮2"_s, {QKeySequence(Qt::Key_F6)}});
    QTest::addRow("keys for a button that the window lacks") << keysForNothing << u"加载启动窗口失败：无法绑定 按钮2"_s;

    WindowDefinition keysForABox = PlainWindowDefinition();
    keysForABox.buttonKeys.push_back({u"编辑框1"_s, {QKeySequence(Qt::Key_F6)}});
    QTest::addRow("keys for a control that is no button") << keysForABox << u"加载启动窗口失败：无法绑定 编辑框1"_s;
}

void LoadStartupWindowTest::windowThatCannotBeMadeFailsTheLoad()
{
    QFETCH(WindowDefinition, definition);
    QFETCH(QString, failure);

    const LoadedWindow loaded = LoadStartupWindow(definition);
    QCOMPARE(loaded.window, nullptr);
    QCOMPARE(loaded.failure, failure);
    // What was built of the window is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        QVERIFY2(!dynamic_cast<MainWindow *>(topLevel), qPrintable(topLevel->windowTitle()));
}

QTEST_MAIN(LoadStartupWindowTest)
#include "tst_loadstartupwindow.moc"
