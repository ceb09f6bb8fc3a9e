/*
 * Drives whole main windows of the plain and the full edition through real key, mouse and
 * clipboard input, and checks geometry, focus, text and drawn pixels. Most tests take a
 * WindowDefinition, sometimes altered, build a TestWindow from it and wait until it is active,
 * because focus and key results mean nothing in an inactive window. Controls are found by name or
 * by Box, and box text is read back with "\r\n" line ends. Tests of drawing take pictures and
 * count runs of dark pixels instead of comparing with stored images. The last tests call
 * LoadStartupWindow directly, since they expect no window to come back.
 */
#include "boxtext.h"
#include "controls.h"
#include "fullwindow.h"
#include "loadstartupwindow.h"
#include "numberedlines.h"
#include "plainwindow.h"
#include "platformkeys.h"
#include "testwindow.h"
#include "windowplace.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Any name other than "plain" gives the full edition, so a misspelt edition in a data row would
// quietly test the full window.
WindowDefinition Definition(const QString &edition)
{
    return edition == u"plain"_s ? PlainWindowDefinition() : FullWindowWithStandIns();
}

// A web pane as the shell sees one: a control of that kind whose focus goes to a widget inside
// it that takes every key, Tab and Esc included.
WindowDefinition PlainWindowWithStandInPane()
{
    // The parent chain owns everything: the page belongs to the pane and the pane to the window
    // passed in. The focus proxy sends pane->setFocus() on to the page, so
    // QApplication::focusWidget() then reports the page and not the pane.
    const auto makePane = [](const ControlDefinition &, QWidget *parent) {
        auto *pane = new QWidget(parent);
        auto *page = new QPlainTextEdit(pane);
        page->setObjectName(u"page"_s);
        page->setGeometry(4, 4, 92, 32);
        pane->setFocusProxy(page);
        return pane;
    };
    WindowDefinition window = PlainWindowDefinition();
    // Added last, so the pane comes after 按钮1 in the Tab cycle. Its left edge at 270 is clear of
    // the button, which covers x 128 to 255, and its top at 232 is below the caption label, which
    // ends at 223.
    window.controls.push_back(
        {u"互联网浏览器1"_s, ControlKind::WebPane, makePane, QRect(270, 232, 100, 40), QString(), true});
    return window;
}

// The plain edition with one control that takes the focus but has no tab stop.
WindowDefinition PlainWindowWithoutTabStop(const QString &outside)
{
    WindowDefinition definition = PlainWindowDefinition();
    // The && keeps a control that had no tab stop as it was; the loop can take a tab stop away but
    // not give one.
    for (ControlDefinition &control : definition.controls)
        control.tabStop = control.tabStop && control.name != outside;
    return definition;
}

// What the screen shows of one of the window's controls.
QImage OnScreen(const TestWindow &window, const QWidget &control)
{
    // The control's own origin is mapped into window coordinates because the picture is cut from
    // the window as a whole.
    return window.shown(QRect(control.mapTo(&window.window(), QPoint(0, 0)), control.size()));
}

// Both ends are inclusive pixel indexes, so a run one pixel thick has first equal to last, and
// last - first is the thickness less one.
struct Span
{
    int first;
    int last;
};

// The runs of rows (Qt::Vertical) or columns (Qt::Horizontal) of the picture that hold dark
// text pixels, runs less than gap apart taken as one.
std::vector<Span> InkSpans(const QImage &picture, Qt::Orientation along, int gap = 1)
{
    // The same scan serves both directions: i walks the rows or columns being grouped, j walks
    // across each of them. A picture without ink gives an empty result.
    const bool rows = along == Qt::Vertical;
    const int count = rows ? picture.height() : picture.width();
    const int across = rows ? picture.width() : picture.height();
    std::vector<Span> spans;
    for (int i = 0; i < count; ++i) {
        bool ink = false;
        // One dark pixel is enough, so the scan across stops there. The limit of 192 is well above
        // black, so the grey edges of smoothed characters count as ink too.
        for (int j = 0; j < across && !ink; ++j)
            ink = qGray(rows ? picture.pixel(j, i) : picture.pixel(i, j)) < 192;
        if (!ink)
            continue;
        // With gap 1 only touching lines join. With gap 12, a run that ends at 10 is extended by
        // ink at 22, with 11 blank columns between, while ink at 23 starts a new run.
        if (!spans.empty() && i - spans.back().last <= gap)
            spans.back().last = i;
        else
            spans.push_back({i, i});
    }
    return spans;
}

} // namespace

// Both editions' main windows as they are loaded for a user: where everything stands, what the
// boxes and labels do, and the keyboard at window level.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the first test.
    void initTestCase();

    // Qt Test pairs the slots by name: the one ending in _data fills a table, then the slot
    // without the ending runs once for each row. A renamed test needs its data slot renamed with
    // it, or QFETCH finds no data.
    void controlsStandWhereDefined_data();
    void controlsStandWhereDefined();
    void outerSizeIncludesTheFrameAndIsCentred_data();
    void outerSizeIncludesTheFrameAndIsCentred();
    void centredPlaceTruncatesAndMayLeaveTheScreen_data();
    void centredPlaceTruncatesAndMayLeaveTheScreen();
    void windowIsFixedWithCloseButtonOnlyAndTheIcon_data();
    void windowIsFixedWithCloseButtonOnlyAndTheIcon();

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
    void focusStartsInTheSourceBoxAndComesBack_data();
    void focusStartsInTheSourceBoxAndComesBack();

    void longLinesWrapOnScreenOnly();
    void aWordOfMegabytesWrapsAnywhere_data();
    void aWordOfMegabytesWrapsAnywhere();
    void wordWrappingComesBackWhenTheLongWordGoes();
    void boxesScrollToTheCaretWithoutScrollBars();
    void boxesTakeMegabytes();
    void selectionShowsOnlyInTheFocusedBox();
    void labelsTakeNoFocusAndTrailingBreakShowsNothing();
    void exampleLabelsShowEveryLineWhole_data();
    void exampleLabelsShowEveryLineWhole();
    void captionWordsBeginUnderTheirBoxes_data();
    void captionWordsBeginUnderTheirBoxes();
    void buttonCaptionWrapsWhereItIsTooWide();

    void createdHandlerThatEndsTheWindowStopsTheLoad_data();
    void createdHandlerThatEndsTheWindowStopsTheLoad();
    void windowThatCannotBeMadeFailsTheLoad_data();
    void windowThatCannotBeMadeFailsTheLoad();
};

void MainWindowTest::initTestCase()
{
    // The plain edition's window closes on Esc; the suite goes on with the next one.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The three lists of a row run in parallel: entry i of names, places and texts describes the same
// control, in order of creation. Places are relative to the window's client area.
void MainWindowTest::controlsStandWhereDefined_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QRect>>("places");
    QTest::addColumn<QStringList>("texts");

    // One label carries all three captions, and the runs of spaces place the words under the
    // boxes. Changing their number moves the words, which captionWordsBeginUnderTheirBoxes checks
    // as drawn.
    const QString captions = u"原始文本             需剔除文本            余下文本"_s;
    QTest::addRow("plain") << u"plain"_s
                           << QStringList{u"编辑框1"_s, u"编辑框2"_s, u"编辑框3"_s, u"标签1"_s, u"按钮1"_s}
                           << QList<QRect>{{16, 8, 104, 184}, {140, 8, 104, 184}, {264, 8, 104, 184},
                                           {24, 200, 352, 24}, {128, 232, 128, 32}}
                           << QStringList{QString(), QString(), QString(), captions, u"开始"_s};
    QTest::addRow("full") << u"full"_s
                          << QStringList{u"编辑框1"_s, u"编辑框2"_s, u"编辑框3"_s, u"标签1"_s, u"按钮1"_s,
                                         u"标签2"_s, u"标签3"_s, u"标签4"_s}
                          << QList<QRect>{{16, 8, 104, 184}, {140, 8, 104, 184}, {264, 8, 104, 184},
                                          {24, 200, 352, 24}, {388, 8, 80, 288}, {24, 232, 88, 64},
                                          {152, 232, 88, 64}, {280, 232, 88, 64}}
                          << QStringList{QString(), QString(), QString(), captions, u"开始"_s,
                                         u"如：\n11111\n22222\n33333\n44444"_s, u"如：\n22222\n33333\n"_s,
                                         u"结果：\n11111\n44444"_s};
}

// Compares by position in controls() and not by looking names up, so a change in the order of
// creation fails as well as a wrong place or text.
void MainWindowTest::controlsStandWhereDefined()
{
    QFETCH(QString, edition);
    QFETCH(QStringList, names);
    QFETCH(QList<QRect>, places);
    QFETCH(QStringList, texts);

    TestWindow window(Definition(edition));
    const std::vector<MainWindow::Control> &controls = window.window().controls();
    // The full edition's link banner and web pane come from their own part of the program.
    QVERIFY(controls.size() >= std::size_t(names.size()));
    // Only the named controls are compared; further ones at the end of the list are allowed by the
    // size check above.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const MainWindow::Control &control = controls[std::size_t(i)];
        QCOMPARE(control.definition.name, names[i]);
        QCOMPARE(control.widget->geometry(), places[i]);
        QVERIFY(control.widget->isVisible());
        QVERIFY(control.widget->isEnabled());
        // The widget's type decides how its text is read. The controls named in the rows are
        // boxes, labels or push buttons, so the last branch takes what is left as a button.
        if (auto *box = qobject_cast<QPlainTextEdit *>(control.widget))
            QCOMPARE(BoxContent(*box), texts[i]);
        else if (auto *label = qobject_cast<QLabel *>(control.widget))
            QCOMPARE(label->text(), texts[i]);
        else
            QCOMPARE(qobject_cast<QPushButton *>(control.widget)->text(), texts[i]);
    }
    // Created in this order, so stacked in it too.
    QList<QWidget *> children = window.window().findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Qt keeps children in stacking order, lowest first. Only direct children were asked for, as
    // the inner widgets of a text box would otherwise shift the indexes.
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(children[i]->objectName(), names[i]);
}

// The sizes include title bar and borders; the client area depends on the frame that the window
// system adds.
void MainWindowTest::outerSizeIncludesTheFrameAndIsCentred_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QSize>("outer");
    QTest::addRow("plain") << u"plain"_s << QSize(383, 302);
    QTest::addRow("full") << u"full"_s << QSize(484, 510);
}

void MainWindowTest::outerSizeIncludesTheFrameAndIsCentred()
{
    QFETCH(QString, edition);
    QFETCH(QSize, outer);
    TestWindow window(Definition(edition));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Retried, because the window system may add the frame and settle the position some time after
    // the window is shown.
    QTRY_COMPARE(window.window().frameGeometry(), QRect(CentredPlace(screen, outer), outer));
    const QMargins frame = window.window().windowHandle()->frameMargins();
    // Without a frame the inner and outer sizes would be equal and the next comparison would prove
    // nothing about the frame.
    QVERIFY(frame.top() > 0);
    // The client area is the outer size less the margins: a frame of 4 pixels at the sides and
    // bottom and 24 at the top would leave 375x274 of 383x302.
    QCOMPARE(window.window().size(), outer.shrunkBy(frame));
}

void MainWindowTest::centredPlaceTruncatesAndMayLeaveTheScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("place");

    // Half of what the screen has left over, on each axis: (1280 - 383) / 2 = 448 and (1024 - 302)
    // / 2 = 361.
    QTest::addRow("plain on 1280x1024") << QRect(0, 0, 1280, 1024) << QSize(383, 302) << QPoint(448, 361);
    QTest::addRow("full on 1280x1024") << QRect(0, 0, 1280, 1024) << QSize(484, 510) << QPoint(398, 257);
    // Both remainders are odd: 1537 / 2 gives 768 and 779 / 2 gives 389.
    QTest::addRow("odd remainders truncate") << QRect(0, 0, 1920, 1081) << QSize(383, 302) << QPoint(768, 389);
    QTest::addRow("exact fit") << QRect(0, 0, 383, 302) << QSize(383, 302) << QPoint(0, 0);
    // Truncation toward zero: -283 / 2 is -141, not -142.
    QTest::addRow("screen smaller than the window") << QRect(0, 0, 100, 100) << QSize(383, 302) << QPoint(-141, -101);
    // -1 / 2 is 0 in integer division; rounding down would put the window at -1, -1.
    QTest::addRow("one pixel too small") << QRect(0, 0, 382, 301) << QSize(383, 302) << QPoint(0, 0);
    // The screen's own origin is added after halving: 1280 + (1024 - 484) / 2 = 1550.
    QTest::addRow("primary screen not at the origin") << QRect(1280, 0, 1024, 768) << QSize(484, 510) << QPoint(1550, 129);
}

void MainWindowTest::centredPlaceTruncatesAndMayLeaveTheScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, place);
    // Needs no window: the screen is passed in, so the rows hold whatever screen the tests run on.
    QCOMPARE(CentredPlace(screen, outer), place);
}

void MainWindowTest::windowIsFixedWithCloseButtonOnlyAndTheIcon_data()
{
    // Borrows the rows for their edition column; the outer size in them is not fetched here.
    outerSizeIncludesTheFrameAndIsCentred_data();
}

void MainWindowTest::windowIsFixedWithCloseButtonOnlyAndTheIcon()
{
    QFETCH(QString, edition);
    TestWindow window(Definition(edition));
    const Qt::WindowFlags flags = window.window().windowFlags();
    // The type bits are compared as a whole, since dialogs, tools and the like share bits with
    // Qt::Window and a test of that one flag would let them pass.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint)));
    // Equal minimum and maximum sizes are what keep the user from resizing the window. The first
    // comparison is retried, as the size may still change while the frame is being worked out.
    QTRY_COMPARE(window.window().minimumSize(), window.window().size());
    QCOMPARE(window.window().maximumSize(), window.window().size());

    // Read from the program's resources, so this also fails when the icon was not built into the
    // test.
    const QImage icon(u":/icons/linesift-48.png"_s);
    QCOMPARE(icon.size(), QSize(48, 48));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32).depth(), 32);
    QCOMPARE(window.window().windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
}

void MainWindowTest::tabWalksTheCycle_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");

    // Keys and modifiers travel through the data table as plain int and are cast back to their Qt
    // types in the test.
    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    const int shift = Qt::ShiftModifier;
    QTest::addRow("plain: tab 1 to 2") << u"plain"_s << u"编辑框1"_s << tab << 0 << u"编辑框2"_s;
    QTest::addRow("plain: tab 2 to 3") << u"plain"_s << u"编辑框2"_s << tab << 0 << u"编辑框3"_s;
    QTest::addRow("plain: tab 3 to start") << u"plain"_s << u"编辑框3"_s << tab << 0 << u"按钮1"_s;
    QTest::addRow("plain: tab wraps from start") << u"plain"_s << u"按钮1"_s << tab << 0 << u"编辑框1"_s;
    QTest::addRow("plain: shift+tab wraps from 1") << u"plain"_s << u"编辑框1"_s << backtab << shift << u"按钮1"_s;
    QTest::addRow("plain: shift+tab start to 3") << u"plain"_s << u"按钮1"_s << backtab << shift << u"编辑框3"_s;
    // Some input arrives as Key_Tab with Shift held and not as Key_Backtab; both must go
    // backwards, here from 编辑框2 to 编辑框1.
    QTest::addRow("plain: tab with shift held") << u"plain"_s << u"编辑框2"_s << tab << shift << u"编辑框1"_s;
    QTest::addRow("full: tab 3 to start") << u"full"_s << u"编辑框3"_s << tab << 0 << u"按钮1"_s;
    QTest::addRow("full: shift+tab start to 3") << u"full"_s << u"按钮1"_s << backtab << shift << u"编辑框3"_s;
}

void MainWindowTest::tabWalksTheCycle()
{
    QFETCH(QString, edition);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);

    TestWindow window(Definition(edition));
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // can be set and checked only after this wait.
    WaitUntilActive(window);
    window.window().control(from)->setFocus();
    // Makes sure of the starting point; otherwise a key sent too early would be judged from the
    // wrong control.
    QTRY_COMPARE(QApplication::focusWidget(), window.window().control(from));
    Key(window.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), window.window().control(to));
}

// The cycle is 编辑框1, 编辑框2, 编辑框3, 按钮1. With the button disabled, Tab from the third box must wrap
// straight to the first, and Shift+Tab must come back the same way.
void MainWindowTest::disabledStartIsSkipped()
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

void MainWindowTest::tabFromOutsideTheCycle_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    // The focused control is itself not in the cycle, so the next stop has to be found from its
    // place among the controls: 编辑框2 lies between 编辑框1 and 编辑框3.
    QTest::addRow("middle: tab to the next after it") << u"编辑框2"_s << tab << u"编辑框3"_s;
    QTest::addRow("middle: shift+tab to the last before it") << u"编辑框2"_s << backtab << u"编辑框1"_s;
    // Nothing follows the button, so the search wraps to the start.
    QTest::addRow("last: tab to the first") << u"按钮1"_s << tab << u"编辑框1"_s;
    QTest::addRow("last: shift+tab to the last before it") << u"按钮1"_s << backtab << u"编辑框3"_s;
    QTest::addRow("first: tab to the next after it") << u"编辑框1"_s << tab << u"编辑框2"_s;
    QTest::addRow("first: shift+tab to the last") << u"编辑框1"_s << backtab << u"按钮1"_s;
}

void MainWindowTest::tabFromOutsideTheCycle()
{
    QFETCH(QString, outside);
    QFETCH(int, key);
    QFETCH(QString, to);

    TestWindow window(PlainWindowWithoutTabStop(outside));
    WaitUntilActive(window);
    // Lacking a tab stop does not stop a control from taking the focus when asked to by code.
    window.window().control(outside)->setFocus();
    // Shift goes with Key_Backtab, as it does from a keyboard.
    Key(window.window(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), window.window().control(to));
}

void MainWindowTest::controlOutsideTheCycleIsPassedBy_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addRow("middle") << u"编辑框2"_s << u"编辑框1"_s << u"编辑框3"_s;
    // From 编辑框3 the next control is the button without a tab stop, so the search must pass it and
    // wrap to 编辑框1 in a single press.
    QTest::addRow("last, on the wrap") << u"按钮1"_s << u"编辑框3"_s << u"编辑框1"_s;
}

void MainWindowTest::controlOutsideTheCycleIsPassedBy()
{
    QFETCH(QString, outside);
    QFETCH(QString, before);
    QFETCH(QString, after);

    TestWindow window(PlainWindowWithoutTabStop(outside));
    WaitUntilActive(window);
    window.window().control(before)->setFocus();
    // One press forwards and one back: the skipped control must be passed in both directions,
    // ending where the test began.
    Key(window.window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.window().control(after));
    Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window.window().control(before));

    // Out of the cycle, it still takes the focus from a click.
    QWidget *control = window.window().control(outside);
    auto *box = qobject_cast<QPlainTextEdit *>(control);
    // A text box gets its mouse input through its viewport, so the click has to be sent there; a
    // button takes it directly.
    QTest::mouseClick(box ? box->viewport() : control, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), control);
}

void MainWindowTest::noBoxEverReceivesATab()
{
    TestWindow window(FullWindowWithStandIns());
    WaitUntilActive(window);
    window.box(Box::Source).setFocus();
    // Twice round the cycle each way (three boxes, 按钮1 and the pane), typing into every
    // control on the way.
    for (int i = 0; i < 10; ++i) {
        // Typing before each move shows that the focused box still takes letters. The cycle has
        // five stops, so ten presses visit each box twice and end at 编辑框1 again.
        Type(window.window(), "a");
        Key(window.window(), Qt::Key_Tab);
    }
    for (int i = 0; i < 10; ++i) {
        Type(window.window(), "b");
        Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    // Two letters from the forward rounds and two from the backward ones; a tab character that
    // slipped in would show up between them.
    for (Box box : {Box::Source, Box::Removal, Box::Result})
        QCOMPARE(window.textOf(box), "aabb");

    // Nor with Ctrl or Alt held, which Qt leaves to the focused box.
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        // The focus is set again before each press, because a press that moved it would send the
        // next one to another control.
        for (const Qt::KeyboardModifiers held :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::ControlModifier | Qt::ShiftModifier}) {
            window.box(box).setFocus();
            Key(window.window(), Qt::Key_Tab, held);
        }
        QCOMPARE(window.textOf(box), "aabb");
    }
}

void MainWindowTest::enterInABoxBreaksTheLine_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("key");
    // Two editions, three boxes and two keys make twelve rows. The box goes into the table as an
    // int and is cast back in the test.
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        for (Box box : {Box::Source, Box::Removal, Box::Result}) {
            QTest::addRow("%s: %s, return", qPrintable(edition), qPrintable(BoxName(box))) << edition << int(box) << int(Qt::Key_Return);
            QTest::addRow("%s: %s, enter", qPrintable(edition), qPrintable(BoxName(box))) << edition << int(box) << int(Qt::Key_Enter);
        }
    }
}

void MainWindowTest::enterInABoxBreaksTheLine()
{
    QFETCH(QString, edition);
    QFETCH(int, box);
    QFETCH(int, key);
    TestWindow window(Definition(edition));
    WaitUntilActive(window);
    // The spy is set up before any key is sent, so that no click can be missed.
    QSignalSpy clicks(&window.start(), &QPushButton::clicked);
    window.box(Box(box)).setFocus();
    Type(window.window(), "a");
    // Key_Enter is the key of the number pad and carries the keypad modifier; Key_Return is the
    // main one. Both must break the line.
    Key(window.window(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    Type(window.window(), "b");
    // One key press gives one break, read back as "\r\n", and the letter typed next lands on the
    // new line.
    QCOMPARE(window.textOf(Box(box)), "a\r\nb");
    QCOMPARE(QApplication::focusWidget(), &window.box(Box(box)));
    QCOMPARE(clicks.count(), 0);
}

void MainWindowTest::enterNeverPressesStart_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("focus");
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        QTest::addRow("%s: on the button", qPrintable(edition)) << edition << u"按钮1"_s;
        // An empty name stands for no focused control at all, the case in which a window could
        // hand Enter to a default button.
        QTest::addRow("%s: nowhere", qPrintable(edition)) << edition << QString();
    }
}

void MainWindowTest::enterNeverPressesStart()
{
    QFETCH(QString, edition);
    QFETCH(QString, focus);
    TestWindow window(Definition(edition));
    WaitUntilActive(window);
    // Gives a run something to work on, so that the empty result box further down is evidence that
    // none took place.
    window.setText(Box::Source, "line");
    QSignalSpy clicks(&window.start(), &QPushButton::clicked);
    // After activation the focus is in the source box, so there is a focused widget to clear.
    if (focus.isEmpty())
        QApplication::focusWidget()->clearFocus();
    else
        window.window().control(focus)->setFocus();
    Key(window.window(), Qt::Key_Return);
    Key(window.window(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(window.textOf(Box::Result), "");
    // Enter must leave the focus alone as well: null stays null, and the button keeps it.
    QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? nullptr : window.window().control(focus));
    // Space is the key that presses a focused button.
    if (!focus.isEmpty()) {
        // Proves that the button is live and the spy connected, so the count of zero above was not
        // reached by accident.
        Key(window.window(), Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
    }
}

void MainWindowTest::escapeClosesOnlyThePlainEdition_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("focus");
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        // Starts from boxes and from the button, since a text box sees a key press before its
        // window does.
        for (const QString &focus : {u"编辑框1"_s, u"编辑框3"_s, u"按钮1"_s})
            QTest::addRow("%s: from %s", qPrintable(edition), qPrintable(focus)) << edition << focus;
    }
}

void MainWindowTest::escapeClosesOnlyThePlainEdition()
{
    QFETCH(QString, edition);
    QFETCH(QString, focus);
    TestWindow window(Definition(edition));
    WaitUntilActive(window);
    window.window().control(focus)->setFocus();
    // The guarded pointer turns null once the window is destroyed, so it can be tested after the
    // close, when a plain reference could not be used.
    const QPointer<MainWindow> alive(&window.window());
    Key(window.window(), Qt::Key_Escape);
    if (edition == u"plain"_s) {
        // Closed as by its close button, which destroys it.
        QTRY_VERIFY(!alive);
    } else {
        // In the full edition Esc must neither close the window nor move the focus.
        QVERIFY(alive->isVisible());
        QCOMPARE(QApplication::focusWidget(), window.window().control(focus));
    }
}

void MainWindowTest::keysForTheWebPaneAreLeftToIt()
{
    TestWindow window(PlainWindowWithStandInPane());
    WaitUntilActive(window);
    // Found by the object name given in PlainWindowWithStandInPane(). The test needs the page
    // itself, as it is what holds the focus and the typed text.
    auto *page = window.window().findChild<QPlainTextEdit *>(u"page"_s);

    // The pane is in the Tab cycle after the button, and at its end for Shift+Tab.
    window.start().setFocus();
    // The button is the last stop before the pane, so one Tab reaches it; from the first box,
    // Shift+Tab wraps to it.
    Key(window.window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page);
    window.box(Box::Source).setFocus();
    Key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), page);

    // Inside it, Tab and Esc are the page's.
    Key(window.window(), Qt::Key_Tab);
    // This window is of the plain edition, where Esc from the window's own controls closes it.
    // With the focus in the page the key must stay there.
    Key(window.window(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), page);
    // The Tab press arrived as a character, where in the window's own boxes it would have moved
    // the focus.
    QCOMPARE(page->toPlainText(), u"\t"_s);
    QVERIFY(window.window().isVisible());
}

void MainWindowTest::focusStartsInTheSourceBoxAndComesBack_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("focus");
    for (const QString &edition : {u"plain"_s, u"full"_s}) {
        // Neither choice is the source box, so a window that merely resets the focus to its
        // starting place when activated would fail.
        for (const QString &focus : {u"编辑框2"_s, u"按钮1"_s})
            QTest::addRow("%s: %s", qPrintable(edition), qPrintable(focus)) << edition << focus;
    }
}

void MainWindowTest::focusStartsInTheSourceBoxAndComesBack()
{
    QFETCH(QString, edition);
    QFETCH(QString, focus);
    TestWindow window(Definition(edition));
    WaitUntilActive(window);
    QCOMPARE(QApplication::focusWidget(), &window.box(Box::Source));

    window.window().control(focus)->setFocus();
    // A second top-level window takes the activation away. It lives to the end of the test and
    // stays open while the first one is activated again.
    QWidget other;
    other.setWindowTitle(u"other"_s);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Without a real loss of activation, the check after it would pass with nothing having been
    // restored.
    QVERIFY(!window.window().isActiveWindow());

    WaitUntilActive(window);
    QCOMPARE(QApplication::focusWidget(), window.window().control(focus));
}

void MainWindowTest::longLinesWrapOnScreenOnly()
{
    TestWindow window(PlainWindowDefinition());
    std::string line;
    // Eighty times "word " makes 400 characters that can wrap at spaces; the 300 added next have
    // no space and must be broken inside the word.
    while (line.size() < 400)
        line += "word ";
    line += std::string(300, 'x');
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        window.setText(box, line);
        QPlainTextEdit &edit = window.box(box);
        // One block means that the document holds a single line; the more than ten lines counted
        // next exist in its layout alone.
        QCOMPARE(edit.document()->blockCount(), 1);
        QVERIFY(edit.document()->firstBlock().layout()->lineCount() > 10);
        // A range of zero means that nothing sticks out to the side, even the long run of x.
        QCOMPARE(edit.horizontalScrollBar()->maximum(), 0);
        // The text comes back unchanged, so no wrap has been turned into a line break.
        QCOMPARE(window.textOf(box), line);
    }
}

void MainWindowTest::aWordOfMegabytesWrapsAnywhere_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("appended"); // by a run into the result box, else pasted into 编辑框1
    QTest::addColumn<bool>("anywhere");

    const QByteArray word(qsizetype{2} * 1024 * 1024, 'x');
    QByteArray words;
    // Ends at 2,097,155 characters, three more than the single word. The two lines are about
    // equally long, so only the length of the words in them differs.
    while (words.size() < word.size())
        words += "word ";
    QTest::addRow("word pasted") << word << false << true;
    QTest::addRow("word appended") << word << true << true;
    QTest::addRow("line of words pasted") << words << false << false;
}

// Wrapped at word boundaries, one word of two megabytes would take Qt a quarter of an hour to
// lay out; wrapped anywhere it takes a second, and the box still wraps it at its edge.
void MainWindowTest::aWordOfMegabytesWrapsAnywhere()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, appended);
    QFETCH(bool, anywhere);
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    const Box box = appended ? Box::Result : Box::Source;
    QPlainTextEdit &edit = window.box(box);
    // The short lines around the long one make it block 1 of three, and show that text before and
    // after it survives.
    const std::string text = "short words before\r\n" + line.toStdString() + "\r\nand after";
    if (appended) {
        AppendToBox(edit, text);
    } else {
        // The clipboard gets bare "\n" and the box is still expected to give back "\r\n", so the
        // comparison below covers the conversion of pasted text too.
        QGuiApplication::clipboard()->setText(QString::fromStdString(text).replace(u"\r\n"_s, u"\n"_s));
        edit.setFocus();
        Key(window.window(), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(window.textOf(box), text);
    // Paints now and not on a later pass of the event loop, before the layout is examined.
    edit.repaint();
    // The length of a word decides, not that of the line: the megabytes of short words keep
    // wrapping at word boundaries.
    QCOMPARE(edit.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(edit.document()->blockCount(), 3);
    // For fewer lines than this, each would have to hold over 2,000 characters, far more than fit
    // in a box 104 pixels wide.
    QVERIFY(edit.document()->findBlockByNumber(1).layout()->lineCount() > 1000);
    QCOMPARE(edit.horizontalScrollBar()->maximum(), 0);
}

void MainWindowTest::wordWrappingComesBackWhenTheLongWordGoes()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    QPlainTextEdit &edit = window.box(Box::Source);
    // 102,400 characters; two of them in a row make one word of 204,800 that is still long after
    // being split in half.
    const std::string word(std::size_t{100} * 1024, 'x');
    window.setText(Box::Source, "before\r\n" + word + word + "\r\nafter");
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);

    // Typing into the text before the word moves it; it is still there, still long.
    edit.setFocus();
    Key(window.window(), Qt::Key_Home, Qt::ControlModifier);
    // Two letters less the one deleted leave a single "a", which is why the first line reads
    // "abefore" at the end.
    Type(window.window(), "ab");
    Key(window.window(), Qt::Key_Backspace);
    // Lets work that the edit has queued run first, so that a late change of the mode would be
    // seen by the next check.
    QTest::qWait(0);
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);

    // A space typed into its middle leaves two words, each still long.
    QTextCursor middle(edit.document()->findBlockByNumber(1));
    // Moves from the start of the line to exactly between the two halves, so the typed space
    // splits them evenly.
    middle.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, int(word.size()));
    edit.setTextCursor(middle);
    Type(window.window(), " ");
    QTest::qWait(0);
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);

    // Deleting the line that held them: no long word is left.
    const int wordAt = edit.document()->findBlockByNumber(1).position();
    QTextCursor line(edit.document()->findBlockByNumber(1));
    // Selecting up to the next block takes in the line's break too, so Delete removes the whole
    // line and leaves no empty one.
    line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    edit.setTextCursor(line);
    Key(window.window(), Qt::Key_Delete);
    // Retried, because the return to word wrapping may come after the key press has been handled.
    QTRY_COMPARE(edit.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(window.textOf(Box::Source), "abefore\r\nafter");

    // Two words of 6,000 characters, joined into one long word when the space between them
    // is deleted.
    const QString half(6000, u'y');
    QTextCursor join(edit.document());
    join.setPosition(wordAt);
    // Inserted at 8, in front of "after", as a line of its own. Neither half is long enough to
    // change the mode, but the 12,000 characters they make together are.
    join.insertText(half + u' ' + half + u'\n');
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // 8 + 6,000 puts the caret right in front of the space, which is the character that Delete
    // takes away.
    join.setPosition(wordAt + int(half.size()));
    edit.setTextCursor(join);
    Key(window.window(), Qt::Key_Delete);
    // Not retried: the change to wrapping anywhere must be in place as soon as the key has been
    // handled, before the box lays the long word out by words.
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);
}

void MainWindowTest::boxesScrollToTheCaretWithoutScrollBars()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        QPlainTextEdit &edit = window.box(box);
        edit.setFocus();
        // Forty lines are far more than a box 184 pixels high can show, so the caret is driven
        // past the bottom edge.
        for (int i = 0; i < 40; ++i) {
            Type(window.window(), "n");
            Key(window.window(), Qt::Key_Return);
        }
        QVERIFY(!edit.verticalScrollBar()->isVisible());
        QVERIFY(!edit.horizontalScrollBar()->isVisible());
        // The hidden scroll bar still holds the scroll position; a value above zero shows that the
        // text has moved.
        QVERIFY(edit.verticalScrollBar()->value() > 0);
        // cursorRect() is in viewport coordinates, so it can be compared with the viewport's own
        // rectangle.
        QVERIFY(edit.viewport()->rect().contains(edit.cursorRect()));
    }
}

void MainWindowTest::boxesTakeMegabytes()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    const std::string big = NumberedLines(400000, "\r\n"); // about 5.4 MB
    // Keeps the test honest about its size, should the format of the numbered lines change.
    QVERIFY(big.size() > 5'000'000);

    // Pasted with Ctrl+V into the source box, appended to the result box; typing goes on after.
    QGuiApplication::clipboard()->setText(QString::fromStdString(big).replace(u"\r\n"_s, u"\n"_s));
    window.box(Box::Source).setFocus();
    Key(window.window(), Qt::Key_V, Qt::ControlModifier);
    AppendToBox(window.box(Box::Result), big);
    for (Box box : {Box::Source, Box::Result}) {
        window.box(box).setFocus();
        // Goes to the end of the text first, so that the typed letter is expected there wherever
        // the paste or the append left the caret.
        Key(window.window(), Qt::Key_End, Qt::ControlModifier);
        Type(window.window(), "z");
        // The lengths are compared first, so text that was cut short fails on two numbers before
        // megabytes are compared.
        QCOMPARE(window.textOf(box).size(), big.size() + 1);
        QCOMPARE(window.textOf(box), big + "z");
    }
}

void MainWindowTest::selectionShowsOnlyInTheFocusedBox()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    QPlainTextEdit &source = window.box(Box::Source);
    window.setText(Box::Source, "selected text");
    source.setFocus();
    source.selectAll();
    // The colour is taken from the palette of the active window, as that is what a selection in
    // the focused box is painted with.
    const QRgb highlight = source.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // Takes a new picture at each call, so it can be asked before and after the focus moves. One
    // pixel of exactly the highlight colour counts as a selection.
    const auto showsSelection = [&] {
        const QImage picture = source.grab().toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == highlight)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(showsSelection());
    window.box(Box::Removal).setFocus();
    // The selection itself must outlast the loss of focus; only its drawing goes. Without this
    // check, a box that dropped the selection would pass too.
    QVERIFY(source.textCursor().hasSelection());
    QVERIFY(!showsSelection());
}

void MainWindowTest::labelsTakeNoFocusAndTrailingBreakShowsNothing()
{
    TestWindow window(FullWindowWithStandIns());
    WaitUntilActive(window);
    for (const QString &name : {u"标签1"_s, u"标签2"_s, u"标签3"_s, u"标签4"_s}) {
        // The source box has the focus from the start and must still have it after a click on each
        // label.
        QTest::mouseClick(window.window().control(name), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &window.box(Box::Source));
    }

    // 标签3 ends with a line break; drawn, it is the same as without it.
    QWidget *label = window.window().control(u"标签3"_s);
    // Differs from the window's own label in the missing break at the end; the name, kind and
    // place are the same.
    ControlDefinition withoutBreak{u"标签3"_s,        ControlKind::MultiLineLabel, MakeMultiLineLabel,
                                   label->geometry(), u"如：\r\n22222\r\n33333"_s, false};
    QWidget *reference = MakeMultiLineLabel(withoutBreak, &window.window());
    // The pictures can only be equal if both labels have the same size, and the reference is made
    // here without the window placing it.
    reference->setGeometry(label->geometry());
    QCOMPARE(label->grab().toImage(), reference->grab().toImage());
    // The reference is a child of the window, so it is removed as soon as it has been compared.
    delete reference;
}

void MainWindowTest::exampleLabelsShowEveryLineWhole_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("lines");
    // Five lines in 64 pixels leave fewer than 13 for each, the tightest fit of the three labels.
    QTest::addRow("标签2, five lines in 64 px") << u"标签2"_s << 5;
    // The break at the end adds no line of ink, so three are counted.
    QTest::addRow("标签3, trailing break") << u"标签3"_s << 3;
    QTest::addRow("标签4") << u"标签4"_s << 3;
}

void MainWindowTest::exampleLabelsShowEveryLineWhole()
{
    QFETCH(QString, label);
    QFETCH(int, lines);
    TestWindow window(FullWindowWithStandIns());
    // The picture is taken from the screen, so the window has to be shown there first.
    QVERIFY(QTest::qWaitForWindowExposed(&window.window()));
    const QWidget &shown = *window.window().control(label);
    const std::vector<Span> rows = InkSpans(OnScreen(window, shown), Qt::Vertical);
    // A failed comparison leaves the test at this point, so the entries used below are known to
    // exist. A line cut away completely would also show here as one too few.
    QCOMPARE(rows.size(), size_t(lines));

    // Every line after the first is digits only: each stands as tall as the second, and the
    // last one ends inside the label, so none is cut at the bottom.
    const int digitHeight = rows[1].last - rows[1].first;
    for (size_t line = 2; line < rows.size(); ++line)
        QCOMPARE(rows[line].last - rows[line].first, digitHeight);
    // At least the bottom row of pixels must be blank: in a label 64 high, whose last row is 63,
    // the ink may reach 62 at most.
    QVERIFY2(rows.back().last < shown.height() - 1, qPrintable(QString::number(rows.back().last)));
}

void MainWindowTest::captionWordsBeginUnderTheirBoxes_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addRow("plain") << u"plain"_s;
    QTest::addRow("full") << u"full"_s;
}

void MainWindowTest::captionWordsBeginUnderTheirBoxes()
{
    QFETCH(QString, edition);
    TestWindow window(Definition(edition));
    QVERIFY(QTest::qWaitForWindowExposed(&window.window()));
    const QWidget &caption = *window.window().control(u"标签1"_s);
    // The characters of a word stand a pixel or two apart, the words dozens.
    const std::vector<Span> words = InkSpans(OnScreen(window, caption), Qt::Horizontal, 12);
    // Three words, three runs. Any other count would mean that the gap had split a word or joined
    // two, and the indexes below would no longer match.
    QCOMPARE(words.size(), size_t(3));
    for (const Box box : {Box::Source, Box::Removal, Box::Result}) {
        const QRect under = window.box(box).geometry();
        // The value of the Box picks the word, so the boxes have to be numbered from 0 in the
        // order in which the captions stand from left to right. Runs count from the label's edge,
        // so its x is added.
        const int begins = caption.x() + words[size_t(box)].first;
        // For 编辑框2 at x 140 and 104 wide, the word may begin from 140 to 243. Only its beginning
        // has to lie under the box.
        QVERIFY2(begins >= under.left() && begins <= under.right(),
                 qPrintable(u"%1 begins at %2, its box spans %3 to %4"_s.arg(BoxName(box))
                                .arg(begins)
                                .arg(under.left())
                                .arg(under.right())));
    }
}

void MainWindowTest::buttonCaptionWrapsWhereItIsTooWide()
{
    // Never shown; it owns the button, which is drawn straight into a picture.
    QWidget parent;
    // Four words in 64 pixels are too wide for one line, while the height of 120 leaves room for
    // several.
    const ControlDefinition definition{u"按钮1"_s,           ControlKind::PushButton,  MakePushButton,
                                       QRect(0, 0, 64, 120), u"开始 开始 开始 开始"_s, true};
    QWidget *button = MakePushButton(definition, &parent);
    button->setGeometry(definition.place);
    // Bands of rows with dark caption pixels inside the frame: one band for each line drawn.
    const QImage picture = button->grab().toImage();
    int bands = 0;
    bool inBand = false;
    // Six pixels are left out on each side so that the button's frame is not taken for text.
    for (int y = 6; y < picture.height() - 6; ++y) {
        bool dark = false;
        for (int x = 6; x < picture.width() - 6 && !dark; ++x)
            dark = qGray(picture.pixel(x, y)) < 96;
        // Adds one where a band begins: rows dark, dark, blank, dark count as two.
        bands += dark && !inBand;
        inBand = dark;
    }
    // How many lines there are depends on the font, so the check asks just for a wrap.
    QVERIFY2(bands >= 2, qPrintable(QString::number(bands)));
}

void MainWindowTest::createdHandlerThatEndsTheWindowStopsTheLoad_data()
{
    QTest::addColumn<EventHandler>("handler");

    // Three degrees of being gone: destroyed before the handler returns, closed, and still alive
    // with its deletion only queued. The load has to notice each of them.
    QTest::addRow("deleted") << EventHandler([](MainWindow &window) { delete &window; });
    QTest::addRow("closed") << EventHandler([](MainWindow &window) { window.close(); });
    QTest::addRow("deletion asked for") << EventHandler([](MainWindow &window) { window.deleteLater(); });
}

void MainWindowTest::createdHandlerThatEndsTheWindowStopsTheLoad()
{
    QFETCH(EventHandler, handler);
    WindowDefinition definition = FullWindowWithStandIns();
    // Changes this test's own definition through the reference. The handler takes the place of
    // those bound to Created, so it runs in the middle of the load.
    for (EventBinding &binding : definition.bindings) {
        if (binding.event == WindowEvent::Created)
            binding.handler = handler;
    }

    // The load must not hand out a window that is gone or about to go.
    QCOMPARE(LoadStartupWindow(definition).window, nullptr);
    // No window is left for the message loop to wait on.
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        QVERIFY2(!dynamic_cast<MainWindow *>(topLevel), qPrintable(topLevel->windowTitle()));
}

void MainWindowTest::windowThatCannotBeMadeFailsTheLoad_data()
{
    QTest::addColumn<WindowDefinition>("definition");
    QTest::addColumn<QString>("failure");

    // The return type is spelled out because a bare nullptr would give the lambda the type
    // std::nullptr_t and not a widget pointer.
    const auto unmade = [](const ControlDefinition &, QWidget *) -> QWidget * { return nullptr; };
    WindowDefinition unmadeControl = PlainWindowDefinition();
    // Comes after the controls of the plain edition, so the load fails with part of the window
    // already built and has to clear it away.
    unmadeControl.controls.push_back(
        {u"互联网浏览器1"_s, ControlKind::WebPane, unmade, QRect(0, 0, 10, 10), QString(), true});
    QTest::addRow("control that its factory cannot make")
        << unmadeControl << u"加载启动窗口失败：无法创建控件 互联网浏览器1"_s;

    WindowDefinition boundToNothing = PlainWindowDefinition();
    // The plain edition has only 按钮1, so there is nothing by this name to connect the click to.
    // The failure text ends with the name that was looked for.
    boundToNothing.bindings.push_back({u"按钮2"_s, WindowEvent::Click, [](MainWindow &) {}});
    QTest::addRow("click of a control that the window lacks")
        << boundToNothing << u"加载启动窗口失败：无法绑定 按钮2"_s;
}

void MainWindowTest::windowThatCannotBeMadeFailsTheLoad()
{
    QFETCH(WindowDefinition, definition);
    QFETCH(QString, failure);

    const LoadedWindow loaded = LoadStartupWindow(definition);
    QCOMPARE(loaded.window, nullptr);
    // The whole message is compared, including the name of the control at fault, so the cause
    // cannot be mixed up between rows.
    QCOMPARE(loaded.failure, failure);
    // What was built of the window is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deferred deletions were sent by hand just before, as the test does not go back to the event
    // loop here; a window waiting for its deletion would otherwise still be listed.
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        QVERIFY2(!dynamic_cast<MainWindow *>(topLevel), qPrintable(topLevel->windowTitle()));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
