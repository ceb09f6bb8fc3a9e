#include "plainwindow.h"
#include "platformkeys.h"
#include "testwindow.h"
#include "wrappingbutton.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A web pane as the shell sees one: a control of that kind whose focus goes to a widget inside
// it that takes every key, Tab and Esc included.
WindowDefinition PlainWindowWithStandInPane()
{
    const auto makePane = [](const ControlDefinition &, QWidget *parent) {
        auto *pane = new QWidget(parent);
        auto *page = new QPlainTextEdit(pane);
        page->setObjectName(u"page"_s);
        page->setGeometry(4, 4, 92, 32);
        pane->setFocusProxy(page);
        return pane;
    };
    WindowDefinition window = PlainWindowDefinition();
    window.controls.push_back(
        {u"互联网浏览器1"_s, ControlKind::WebPane, makePane, QRect(270, 232, 100, 40), QString(), true});
    return window;
}

// The pixels of a ring `width` wide just inside `along`, in reading order.
QList<QRgb> RingOf(const QImage &picture, const QRect &along, int width)
{
    QList<QRgb> ring;
    const QRect inner = along.adjusted(width, width, -width, -width);
    for (int y = along.top(); y <= along.bottom(); ++y) {
        for (int x = along.left(); x <= along.right(); ++x) {
            if (!inner.contains(x, y))
                ring.append(picture.pixel(x, y));
        }
    }
    return ring;
}

// The plain edition with one control that takes the focus but has no tab stop.
WindowDefinition PlainWindowWithoutTabStop(const QString &outside)
{
    WindowDefinition definition = PlainWindowDefinition();
    for (ControlDefinition &control : definition.controls)
        control.tabStop = control.tabStop && control.name != outside;
    return definition;
}

} // namespace

// The keyboard at window level in both editions: the Tab cycle over the controls, Enter and Esc,
// a web pane's own keys, the keys that start a run, the mark of the focused Start button, and
// where the focus stands when the window is activated.
class FocusAndKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tabWalksTheCycle_data();
    void tabWalksTheCycle();
    void disabledStartIsSkipped();
    void tabFromOutsideTheCycle_data();
    void tabFromOutsideTheCycle();
    void controlOutsideTheCycleIsPassedBy_data();
    void controlOutsideTheCycleIsPassedBy();
    void noBoxEverReceivesATab();
    void enterInABoxBreaksTheLine_data();
    void enterInABoxBreaksTheLine();
    void enterNeverPressesStart_data();
    void enterNeverPressesStart();
    void escapeClosesOnlyThePlainEdition_data();
    void escapeClosesOnlyThePlainEdition();
    void keysForTheWebPaneAreLeftToIt();
    void startKeysRunFromEveryControl_data();
    void startKeysRunFromEveryControl();
    void startKeysDoNothingWhileStartIsDisabled();
    void focusedStartShowsItsMark_data();
    void focusedStartShowsItsMark();
    void focusStartsInTheSourceBoxAndComesBack_data();
    void focusStartsInTheSourceBoxAndComesBack();
};

void FocusAndKeysTest::initTestCase()
{
    // The plain edition's window closes on Esc; the suite goes on with the next one.
    QApplication::setQuitOnLastWindowClosed(false);
}

void FocusAndKeysTest::tabWalksTheCycle_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");

    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    const int shift = Qt::ShiftModifier;
    QTest::addRow("plain: tab 1 to 2") << u"plain"_s << u"编辑框1"_s << tab << 0 << u"编辑框2"_s;
    QTest::addRow("plain: tab 2 to 3") << u"plain"_s << u"编辑框2"_s << tab << 0 << u"编辑框3"_s;
    QTest::addRow("plain: tab 3 to start") << u"plain"_s << u"编辑框3"_s << tab << 0 << u"按钮1"_s;
    QTest::addRow("plain: tab wraps from start") << u"plain"_s << u"按钮1"_s << tab << 0 << u"编辑框1"_s;
    QTest::addRow("plain: shift+tab wraps from 1") << u"plain"_s << u"编辑框1"_s << backtab << shift << u"按钮1"_s;
    QTest::addRow("plain: shift+tab start to 3") << u"plain"_s << u"按钮1"_s << backtab << shift << u"编辑框3"_s;
    QTest::addRow("plain: tab with shift held") << u"plain"_s << u"编辑框2"_s << tab << shift << u"编辑框1"_s;
    QTest::addRow("full: tab 3 to start") << u"full"_s << u"编辑框3"_s << tab << 0 << u"按钮1"_s;
    QTest::addRow("full: shift+tab start to 3") << u"full"_s << u"按钮1"_s << backtab << shift << u"编辑框3"_s;
}

void FocusAndKeysTest::tabWalksTheCycle()
{
    QFETCH(QString, edition);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);

    TestWindow window(EditionWindow(edition));
    WaitUntilActive(window);
    window.window().control(from)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window.window().control(from));
    Key(window.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), window.window().control(to));
}

void FocusAndKeysTest::disabledStartIsSkipped()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    window.start().setEnabled(false);
    window.box(Box::Result).setFocus();
    Key(window.window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &window.box(Box::Source));
    Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), &window.box(Box::Result));
}

void FocusAndKeysTest::tabFromOutsideTheCycle_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    QTest::addRow("middle: tab to the next after it") << u"编辑框2"_s << tab << u"编辑框3"_s;
    QTest::addRow("middle: shift+tab to the last before it") << u"编辑框2"_s << backtab << u"编辑框1"_s;
    QTest::addRow("last: tab to the first") << u"按钮1"_s << tab << u"编辑框1"_s;
    QTest::addRow("last: shift+tab to the last before it") << u"按钮1"_s << backtab << u"编辑框3"_s;
    QTest::addRow("first: tab to the next after it") << u"编辑框1"_s << tab << u"编辑框2"_s;
    QTest::addRow("first: shift+tab to the last") << u"编辑框1"_s << backtab << u"按钮1"_s;
}

void FocusAndKeysTest::tabFromOutsideTheCycle()
{
    QFETCH(QString, outside);
    QFETCH(int, key);
    QFETCH(QString, to);

    TestWindow window(PlainWindowWithoutTabStop(outside));
    WaitUntilActive(window);
    window.window().control(outside)->setFocus();
    Key(window.window(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), window.window().control(to));
}

void FocusAndKeysTest::controlOutsideTheCycleIsPassedBy_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addRow("middle") << u"编辑框2"_s << u"编辑框1"_s << u"编辑框3"_s;
    QTest::addRow("last, on the wrap") << u"按钮1"_s << u"编辑框3"_s << u"编辑框1"_s;
}

void FocusAndKeysTest::controlOutsideTheCycleIsPassedBy()
{
    QFETCH(QString, outside);
    QFETCH(QString, before);
    QFETCH(QString, after);

    TestWindow window(PlainWindowWithoutTabStop(outside));
    WaitUntilActive(window);
    window.window().control(before)->setFocus();
    Key(window.window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.window().control(after));
    Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window.window().control(before));

    // Out of the cycle, it still takes the focus from a click.
    QWidget *control = window.window().control(outside);
    QTest::mouseClick(control, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), control);
}

void FocusAndKeysTest::noBoxEverReceivesATab()
{
    TestWindow window(FullWindowWithStandIns());
    WaitUntilActive(window);
    window.box(Box::Source).setFocus();
    // Twice round the cycle each way (three boxes, 按钮1 and the pane), typing into every
    // control on the way.
    for (int i = 0; i < 10; ++i) {
        Type(window.window(), "a");
        Key(window.window(), Qt::Key_Tab);
    }
    for (int i = 0; i < 10; ++i) {
        Type(window.window(), "b");
        Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    for (Box box : {Box::Source, Box::Removal, Box::Result})
        QCOMPARE(window.textOf(box), "aabb");

    // Nor with Ctrl or Alt held, which Qt leaves to the focused box.
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        for (const Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::ControlModifier | Qt::ShiftModifier}) {
            window.box(box).setFocus();
            Key(window.window(), Qt::Key_Tab, held);
        }
        QCOMPARE(window.textOf(box), "aabb");
    }
}

void FocusAndKeysTest::enterInABoxBreaksTheLine_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("key");
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        for (Box box : {Box::Source, Box::Removal, Box::Result}) {
            QTest::addRow("%s: %s, return", qPrintable(edition), qPrintable(BoxName(box)))
                << edition << int(box) << int(Qt::Key_Return);
            QTest::addRow("%s: %s, enter", qPrintable(edition), qPrintable(BoxName(box)))
                << edition << int(box) << int(Qt::Key_Enter);
        }
    }
}

void FocusAndKeysTest::enterInABoxBreaksTheLine()
{
    QFETCH(QString, edition);
    QFETCH(int, box);
    QFETCH(int, key);
    TestWindow window(EditionWindow(edition));
    WaitUntilActive(window);
    QSignalSpy clicks(&window.start(), &QPushButton::clicked);
    window.box(Box(box)).setFocus();
    Type(window.window(), "a");
    Key(window.window(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    Type(window.window(), "b");
    QCOMPARE(window.textOf(Box(box)), "a\r\nb");
    QCOMPARE(QApplication::focusWidget(), &window.box(Box(box)));
    QCOMPARE(clicks.count(), 0);
}

void FocusAndKeysTest::enterNeverPressesStart_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("focus");
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        QTest::addRow("%s: on the button", qPrintable(edition)) << edition << u"按钮1"_s;
        QTest::addRow("%s: nowhere", qPrintable(edition)) << edition << QString();
    }
}

void FocusAndKeysTest::enterNeverPressesStart()
{
    QFETCH(QString, edition);
    QFETCH(QString, focus);
    TestWindow window(EditionWindow(edition));
    WaitUntilActive(window);
    window.setText(Box::Source, "line");
    QSignalSpy clicks(&window.start(), &QPushButton::clicked);
    if (focus.isEmpty())
        QApplication::focusWidget()->clearFocus();
    else
        window.window().control(focus)->setFocus();
    Key(window.window(), Qt::Key_Return);
    Key(window.window(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(window.textOf(Box::Result), "");
    QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? nullptr : window.window().control(focus));
    // Space is the key that presses a focused button.
    if (!focus.isEmpty()) {
        Key(window.window(), Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
    }
}

void FocusAndKeysTest::escapeClosesOnlyThePlainEdition_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("focus");
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        for (const QString &focus : {u"编辑框1"_s, u"编辑框3"_s, u"按钮1"_s})
            QTest::addRow("%s: from %s", qPrintable(edition), qPrintable(focus)) << edition << focus;
    }
}

void FocusAndKeysTest::escapeClosesOnlyThePlainEdition()
{
    QFETCH(QString, edition);
    QFETCH(QString, focus);
    TestWindow window(EditionWindow(edition));
    WaitUntilActive(window);
    window.window().control(focus)->setFocus();
    const QPointer<MainWindow> alive(&window.window());
    Key(window.window(), Qt::Key_Escape);
    if (edition == u"plain"_s) {
        // Closed as by its close button, which destroys it.
        QTRY_VERIFY(!alive);
    } else {
        QVERIFY(alive->isVisible());
        QCOMPARE(QApplication::focusWidget(), window.window().control(focus));
    }
}

void FocusAndKeysTest::keysForTheWebPaneAreLeftToIt()
{
    TestWindow window(PlainWindowWithStandInPane());
    WaitUntilActive(window);
    auto *page = window.window().findChild<QPlainTextEdit *>(u"page"_s);

    // The pane is in the Tab cycle after the button, and at its end for Shift+Tab.
    window.start().setFocus();
    Key(window.window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page);
    window.box(Box::Source).setFocus();
    Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), page);

    // Inside it, Tab and Esc are the page's.
    Key(window.window(), Qt::Key_Tab);
    Key(window.window(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), page);
    QCOMPARE(page->toPlainText(), u"\t"_s);
    QVERIFY(window.window().isVisible());
}

void FocusAndKeysTest::startKeysRunFromEveryControl_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const struct
    {
        const char *name;
        int key;
        int modifiers;
    } keys[] = {
        {"ctrl+return", Qt::Key_Return, Qt::ControlModifier},
        {"ctrl+keypad enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
        {"f5", Qt::Key_F5, Qt::NoModifier},
    };
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        for (const QString &focus : {u"编辑框1"_s, u"编辑框2"_s, u"编辑框3"_s, u"按钮1"_s}) {
            for (const auto &key : keys) {
                QTest::addRow("%s: %s in %s", qPrintable(edition), key.name, qPrintable(focus))
                    << edition << focus << key.key << key.modifiers;
            }
        }
    }
}

void FocusAndKeysTest::startKeysRunFromEveryControl()
{
    QFETCH(QString, edition);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TestWindow window(EditionWindow(edition));
    WaitUntilActive(window);
    window.setText(Box::Source, "a\r\nb\r\nc");
    window.setText(Box::Removal, "b");
    QSignalSpy clicks(&window.start(), &QPushButton::clicked);
    // Connected after the window's own, so called once the bound handler has returned: the run
    // may be over by the time the key has been taken.
    bool enabledAfterTheHandler = true;
    connect(&window.start(), &QPushButton::clicked, this, [&] { enabledAfterTheHandler = window.start().isEnabled(); });
    window.window().control(focus)->setFocus();
    Key(window.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // The click's own way: its handler ran, and the full edition's held the button disabled.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(enabledAfterTheHandler, edition == u"plain"_s);
    QTRY_COMPARE(window.textOf(Box::Result), "a\r\nc");
    QTRY_VERIFY(window.start().isEnabled());
    // No box took the key for a line break of its own.
    QCOMPARE(window.textOf(Box::Source), "a\r\nb\r\nc");
    QCOMPARE(window.textOf(Box::Removal), "b");
    QTRY_COMPARE(QApplication::focusWidget(), window.window().control(focus));
}

void FocusAndKeysTest::startKeysDoNothingWhileStartIsDisabled()
{
    TestWindow window(FullWindowWithStandIns());
    WaitUntilActive(window);
    window.setText(Box::Source, "a");
    QSignalSpy clicks(&window.start(), &QPushButton::clicked);
    // As the full edition holds it through a run.
    window.start().setEnabled(false);
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        window.box(box).setFocus();
        Key(window.window(), Qt::Key_Return, Qt::ControlModifier);
        Key(window.window(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        Key(window.window(), Qt::Key_F5);
    }
    QCOMPARE(clicks.count(), 0);

    // Enabled again, the first key starts the only run.
    window.start().setEnabled(true);
    Key(window.window(), Qt::Key_F5);
    QCOMPARE(clicks.count(), 1);
    QTRY_VERIFY(window.start().isEnabled());
    QCOMPARE(window.textOf(Box::Result), "a");
    QCOMPARE(window.textOf(Box::Source), "a");
}

void FocusAndKeysTest::focusedStartShowsItsMark_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addRow("plain") << u"plain"_s;
    QTest::addRow("full") << u"full"_s;
}

void FocusAndKeysTest::focusedStartShowsItsMark()
{
    QFETCH(QString, edition);
    TestWindow window(EditionWindow(edition));
    WaitUntilActive(window);
    const QRect place = window.start().geometry();
    const QRect mark = QRect(QPoint(0, 0), place.size())
                           .adjusted(WrappingButton::FocusMarkInset, WrappingButton::FocusMarkInset,
                                     -WrappingButton::FocusMarkInset, -WrappingButton::FocusMarkInset);
    const QRgb highlight = window.start().palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const auto marked = [&] {
        const QList<QRgb> ring = RingOf(window.shown(place), mark, 2);
        return ring.count(highlight) == ring.size();
    };

    window.box(Box::Result).setFocus();
    const QImage before = window.shown(place);
    QVERIFY(!RingOf(before, mark, 2).contains(highlight));

    // The focus comes by the keyboard, and the mark shows on the screen all round.
    Key(window.window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &window.start());
    QTRY_VERIFY(marked());

    // It goes with the focus.
    Key(window.window(), Qt::Key_Tab);
    QTRY_COMPARE(window.shown(place), before);
}

void FocusAndKeysTest::focusStartsInTheSourceBoxAndComesBack_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("focus");
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        for (const QString &focus : {u"编辑框2"_s, u"按钮1"_s})
            QTest::addRow("%s: %s", qPrintable(edition), qPrintable(focus)) << edition << focus;
    }
}

void FocusAndKeysTest::focusStartsInTheSourceBoxAndComesBack()
{
    QFETCH(QString, edition);
    QFETCH(QString, focus);
    TestWindow window(EditionWindow(edition));
    WaitUntilActive(window);
    QCOMPARE(QApplication::focusWidget(), &window.box(Box::Source));

    window.window().control(focus)->setFocus();
    QWidget other;
    other.setWindowTitle(u"other"_s);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!window.window().isActiveWindow());

    WaitUntilActive(window);
    QCOMPARE(QApplication::focusWidget(), window.window().control(focus));
}

QTEST_MAIN(FocusAndKeysTest)
#include "tst_focusandkeys.moc"
