#include "fullwindow.h"
#include "noroomforthreads.h"
#include "numberedlines.h"
#include "plainwindow.h"
#include "referenceremoval.h"
#include "testwindow.h"
#include "textbuffer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int LongRun = 120000; // ms: generous for sanitizer builds on a loaded machine

// The result box's text after typing during a run, taken apart: the run's own text, the typed
// characters in the order they stand, where the first of them stands, and the first typed
// character that stands inside a line of the run (npos where none does). A typed character
// goes in at the end of the box, after a whole line or another typed character; the run's next
// insertion then begins with a line break of its own, which goes with the typed text.
struct TypedDuringARun
{
    std::string run;
    std::string typed;
    std::size_t firstTypedAt = std::string::npos;
    std::size_t misplacedAt = std::string::npos;
};

// The text around a place in it, for a failure's message.
std::string Around(const std::string &text, std::size_t at)
{
    const std::size_t middle = std::min(at, text.size());
    return text.substr(middle - std::min<std::size_t>(middle, 12), 24);
}

TypedDuringARun TakeApart(const std::string &text, const std::string &typedCharacters)
{
    TypedDuringARun parts;
    const auto typedAt = [&](std::size_t at) { return typedCharacters.find(text[at]) != std::string::npos; };
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!typedAt(at)) {
            parts.run += text[at];
            continue;
        }
        if (parts.typed.empty())
            parts.firstTypedAt = at;
        parts.typed += text[at];
        const bool startsWell = at == 0 || text[at - 1] == '\n' || typedAt(at - 1);
        const bool breakFollows = text.compare(at + 1, 2, "\r\n") == 0;
        const bool endsWell = breakFollows || at + 1 == text.size() || typedAt(at + 1);
        if (!(startsWell && endsWell) && parts.misplacedAt == std::string::npos)
            parts.misplacedAt = at;
        if (breakFollows)
            at += 2;
    }
    return parts;
}

} // namespace

// Runs started from the real Start button of a real window, their lines arriving through the
// UI thread while the window goes on taking input.
class RemovalRunTest : public QObject
{
    Q_OBJECT

private slots:
    void clickFillsTheResultBox();
    void secondRunAppendsToTheFirst_data();
    void secondRunAppendsToTheFirst();
    void uiThreadKeepsTurningDuringALongRun();
    void editingTheSourceDuringARunDoesNotChangeIt();
    void typingIntoTheResultDuringARunGoesBetweenWholeLines_data();
    void typingIntoTheResultDuringARunGoesBetweenWholeLines();
    void queuedRunsStandWholeInClickOrder_data();
    void queuedRunsStandWholeInClickOrder();
    void fullEditionHoldsStartDisabledUntilTheLastLine();
    void fullEditionEnablesStartAtOnceForAnEmptySource();
    void fullEditionEnablesStartAgainWhenNoThreadCanStart();
    void fullEditionKeepsTheFocusInTheWindowDuringARun_data();
    void fullEditionKeepsTheFocusInTheWindowDuringARun();
};

void RemovalRunTest::clickFillsTheResultBox()
{
    TestWindow window(PlainWindowDefinition());
    window.setText(Box::Source, "a\r\nb\r\nc\r\n中文\r\n\r\nA");
    window.setText(Box::Removal, "b\r\na\r\n");
    window.clickStart();
    QTRY_COMPARE(window.textOf(Box::Result), "c\r\n中文\r\n\r\nA");
    QVERIFY(window.start().isEnabled());
}

void RemovalRunTest::secondRunAppendsToTheFirst_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("removal");
    QTest::addColumn<QByteArray>("afterOneRun");

    QTest::addRow("last line kept") << QByteArray("a\r\nb\r\nc") << QByteArray() << QByteArray("a\r\nb\r\nc");
    QTest::addRow("last line removed") << QByteArray("a\r\nb\r\nc") << QByteArray("c") << QByteArray("a\r\nb\r\n");
    QTest::addRow("last line empty") << QByteArray("a\r\nb\r\n\r\n") << QByteArray() << QByteArray("a\r\nb\r\n");
}

void RemovalRunTest::secondRunAppendsToTheFirst()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, removal);
    QFETCH(QByteArray, afterOneRun);
    TestWindow window(PlainWindowDefinition());
    window.setText(Box::Source, source.toStdString());
    window.setText(Box::Removal, removal.toStdString());
    window.clickStart();
    QTRY_COMPARE(QByteArray::fromStdString(window.textOf(Box::Result)), afterOneRun);
    window.clickStart();
    // The second run starts on a line of its own, never at the end of the first run's last.
    const QByteArray between = afterOneRun.endsWith("\r\n") ? QByteArray() : QByteArray("\r\n");
    QTRY_COMPARE(QByteArray::fromStdString(window.textOf(Box::Result)), afterOneRun + between + afterOneRun);
}

void RemovalRunTest::uiThreadKeepsTurningDuringALongRun()
{
    TestWindow window(PlainWindowDefinition());
    const std::string source = NumberedLines(4000000, "\r\n");
    window.setText(Box::Source, source);
    window.setText(Box::Removal, "line 7\r\n");
    std::string expected = source;
    expected.erase(expected.find("line 7\r\n"), 8);
    expected.resize(expected.size() - 2);

    // At each turn of the UI thread, how much of the result came in since the turn before.
    const TextBuffer &result = window.box(Box::Result).text();
    qsizetype held = 0;
    qsizetype mostInATurn = 0;
    int turnsThatBroughtSome = 0;
    QElapsedTimer sinceLastTurn;
    qint64 longestGap = 0;
    int turns = 0;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&] {
        const auto now = qsizetype(result.size());
        mostInATurn = std::max(mostInATurn, now - held);
        turnsThatBroughtSome += now > held;
        held = now;
        longestGap = std::max(longestGap, sinceLastTurn.restart());
        ++turns;
    });

    QElapsedTimer run;
    run.start();
    sinceLastTurn.start();
    ticker.start();
    window.clickStart();
    QTRY_COMPARE_WITH_TIMEOUT(window.textOf(Box::Result).size(), expected.size(), LongRun);
    const qint64 runTime = run.elapsed();
    ticker.stop();

    QCOMPARE(window.textOf(Box::Result), expected);
    qInfo("run %lld ms, %d turns of the UI thread, %d of them bringing lines, longest gap %lld ms, "
          "at most %lld of %lld bytes in one",
          runTime, turns, turnsThatBroughtSome, longestGap, qint64(mostInATurn), qint64(held));
    // The lines go in as insertions of 32 KiB, as many a turn as fit into the pump's share of
    // it, while the worker is still making more: here 85 to 300 turns brought lines, at most 10 MB
    // of the 56 MB result at one. A UI thread that took the result in at once would bring it at
    // one turn.
    QVERIFY2(turnsThatBroughtSome >= 3, "the UI thread took the result in at fewer than three turns");
}

void RemovalRunTest::editingTheSourceDuringARunDoesNotChangeIt()
{
    TestWindow window(PlainWindowDefinition());
    const std::string source = NumberedLines(200000, "\r\n");
    window.setText(Box::Source, source);
    window.clickStart();
    // Once lines arrive, the run has read both boxes.
    QTRY_VERIFY(!window.box(Box::Result).text().empty());
    window.setText(Box::Source, "changed");
    window.setText(Box::Removal, "line 1");
    QTRY_COMPARE_WITH_TIMEOUT(window.textOf(Box::Result).size(), source.size() - 2, LongRun);
    QCOMPARE(window.textOf(Box::Result), source.substr(0, source.size() - 2));
}

void RemovalRunTest::typingIntoTheResultDuringARunGoesBetweenWholeLines_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("typed"); // none of its characters is in a line of the source
    QTest::addColumn<bool>("keyByKey");

    QTest::addRow("plain: a word at once") << false << u"TYPED"_s << false;
    QTest::addRow("plain: key by key as lines arrive") << false << u"QZXW"_s << true;
    QTest::addRow("full: key by key as lines arrive") << true << u"QZXW"_s << true;
}

void RemovalRunTest::typingIntoTheResultDuringARunGoesBetweenWholeLines()
{
    QFETCH(bool, full);
    QFETCH(QString, typed);
    QFETCH(bool, keyByKey);
    TestWindow window(full ? FullWindowWithStandIns() : PlainWindowDefinition());
    // Enough lines for the run to bring them over several turns of the event loop.
    const std::string source = NumberedLines(2000000, "\r\n");
    window.setText(Box::Source, source);
    EditBox &result = window.box(Box::Result);
    const std::string expected = source.substr(0, source.size() - 2);
    // Once the first lines are in and while more are to come: all keys at once, or a key a turn
    // of the event loop, between the turns that bring lines. A key after the last line would
    // continue it, as the user's typing at the end of any text does.
    QTimer keys;
    qsizetype sent = 0;
    QObject::connect(&keys, &QTimer::timeout, &keys, [&] {
        const std::size_t held = result.text().size() - std::size_t(sent);
        if (sent == typed.size() || held == 0 || held >= expected.size())
            return;
        result.setFocus();
        if (keyByKey) {
            QTest::keyClick(&result, typed[sent++].toLatin1());
        } else {
            QTest::keyClicks(&result, typed);
            sent = typed.size();
        }
    });
    keys.start(0);
    window.clickStart();

    const std::string typedText = typed.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(TakeApart(window.textOf(Box::Result), typedText).run.size(), expected.size(), LongRun);
    const std::string text = window.textOf(Box::Result);
    const TypedDuringARun parts = TakeApart(text, typedText);
    QVERIFY(sent > 0);
    QCOMPARE(parts.typed, typedText.substr(0, std::size_t(sent)));
    QVERIFY2(parts.misplacedAt == std::string::npos, Around(text, parts.misplacedAt).c_str());
    QVERIFY(parts.run == expected);
    // The first key came while the run went on: after its first lines and before its last.
    QVERIFY2(parts.firstTypedAt > 0 && parts.firstTypedAt < parts.run.size(), "typed text is neither first nor last");
}

void RemovalRunTest::queuedRunsStandWholeInClickOrder_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("lastKept");
    QTest::addColumn<QString>("typed"); // none of its characters is in a line of the sources

    // Removed, every run's result ends with a line break; kept, each run's last line has none,
    // and the next run's first line must not continue it.
    QTest::addRow("two runs, last line removed") << 2 << false << QString();
    QTest::addRow("two runs, last line kept") << 2 << true << QString();
    QTest::addRow("eight runs, last line kept") << 8 << true << QString();
    QTest::addRow("eight runs, typing into 编辑框3") << 8 << false << u"QZXW"_s;
}

void RemovalRunTest::queuedRunsStandWholeInClickOrder()
{
    QFETCH(int, runs);
    QFETCH(bool, lastKept);
    QFETCH(QString, typed);
    // Large enough that each run takes many insertions to go into the box.
    constexpr int Lines = 100000;
    TestWindow window(PlainWindowDefinition());
    const std::string removal = lastKept ? "" : "last";
    window.setText(Box::Removal, removal);

    // The clicks come without a turn of the event loop between them: every run starts before
    // any line is in the box, and all the workers hand over their lines side by side.
    std::string expected;
    for (int run = 1; run <= runs; ++run) {
        // Each click's own source, put into 编辑框1 while the runs before it go on.
        const std::string source = NumberedLines(Lines, "\r\n", "run " + std::to_string(run) + " line ") + "last";
        window.setText(Box::Source, source);
        window.clickStart();
        QVERIFY(window.start().isEnabled());
        const std::string oneRun = ReferenceRemoval(source, removal);
        if (!expected.empty() && !expected.ends_with("\r\n"))
            expected += "\r\n";
        expected += oneRun;
    }
    QVERIFY(window.box(Box::Result).text().empty());
    if (!typed.isEmpty()) {
        window.box(Box::Result).setFocus();
        QTest::keyClicks(&window.box(Box::Result), typed, Qt::NoModifier, 20);
    }

    const std::string typedText = typed.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(TakeApart(window.textOf(Box::Result), typedText).run.size(), expected.size(), LongRun);
    const std::string text = window.textOf(Box::Result);
    const TypedDuringARun parts = TakeApart(text, typedText);
    QCOMPARE(parts.typed, typedText);
    QVERIFY2(parts.misplacedAt == std::string::npos, Around(text, parts.misplacedAt).c_str());
    const auto differ = std::ranges::mismatch(parts.run, expected).in1;
    QVERIFY2(parts.run == expected,
             qPrintable(u"first difference in line %1"_s.arg(std::count(parts.run.begin(), differ, '\n') + 1)));
}

void RemovalRunTest::fullEditionHoldsStartDisabledUntilTheLastLine()
{
    TestWindow window(FullWindowWithStandIns());
    const std::string source = NumberedLines(100000, "\r\n");
    window.setText(Box::Source, source);

    std::string resultWhenEnabled;
    class EnableWatch : public QObject
    {
    public:
        EnableWatch(TestWindow &window, std::string &seen)
            : m_window(window)
            , m_seen(seen)
        {
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::EnabledChange && m_window.start().isEnabled())
                m_seen = m_window.textOf(Box::Result);
            return false;
        }

    private:
        TestWindow &m_window;
        std::string &m_seen;
    } watch(window, resultWhenEnabled);
    window.start().installEventFilter(&watch);

    window.clickStart();
    QVERIFY(!window.start().isEnabled());
    // A click on the disabled button starts nothing.
    window.clickStart();
    QTRY_VERIFY_WITH_TIMEOUT(window.start().isEnabled(), LongRun);
    QCOMPARE(resultWhenEnabled, source.substr(0, source.size() - 2));
    QCOMPARE(window.textOf(Box::Result), resultWhenEnabled);
}

void RemovalRunTest::fullEditionEnablesStartAtOnceForAnEmptySource()
{
    TestWindow window(FullWindowWithStandIns());
    window.setText(Box::Removal, "a");
    window.clickStart();
    QVERIFY(!window.start().isEnabled());
    QTRY_VERIFY(window.start().isEnabled());
    QVERIFY(window.box(Box::Result).text().empty());
}

void RemovalRunTest::fullEditionEnablesStartAgainWhenNoThreadCanStart()
{
    TestWindow window(FullWindowWithStandIns());
    window.setText(Box::Source, "a");

    // Starting the worker fails as it does on a system out of threads.
    bool enabled = false;
    {
        const NoRoomForThreads noRoom;
        QVERIFY(noRoom.holds());
        // A click without an event loop turn: nothing but the handler runs under the limit.
        window.start().click();
        enabled = window.start().isEnabled();
    }

    QVERIFY(enabled);
    // Nothing ran: a run that had started all the same would be under way before the next one,
    // which reads another text; once the next run's line is in and Start is back, the box holds
    // that line alone.
    window.setText(Box::Source, "b");
    window.clickStart();
    QTRY_VERIFY_WITH_TIMEOUT(window.start().isEnabled() && !window.box(Box::Result).text().empty(), LongRun);
    QCOMPARE(QByteArray::fromStdString(window.textOf(Box::Result)), QByteArray("b"));
}

void RemovalRunTest::fullEditionKeepsTheFocusInTheWindowDuringARun_data()
{
    QTest::addColumn<QString>("movedTo");
    QTest::addColumn<QString>("focusAfter");

    // The stand-in web pane takes the focus as the real one does; it is next after 按钮1 in the
    // Tab cycle, where Qt would pass the focus of the disabled button.
    QTest::addRow("left alone") << QString() << StartButtonName();
    QTest::addRow("moved to 编辑框2") << BoxName(Box::Removal) << BoxName(Box::Removal);
    QTest::addRow("moved away and back") << BoxName(Box::Removal) + u',' + BoxName(Box::Source) << BoxName(Box::Source);
}

void RemovalRunTest::fullEditionKeepsTheFocusInTheWindowDuringARun()
{
    QFETCH(QString, movedTo);
    QFETCH(QString, focusAfter);
    TestWindow window(FullWindowWithStandIns());
    WaitUntilActive(window);
    window.setText(Box::Source, NumberedLines(100000, "\r\n"));
    // The click takes the focus to the button from wherever it was.
    window.box(Box::Removal).setFocus();

    window.clickStart();
    QVERIFY(!window.start().isEnabled());
    QCOMPARE(QApplication::focusWidget(), &window.box(Box::Source));
    for (const QString &name : movedTo.split(u',', Qt::SkipEmptyParts))
        QTest::mouseClick(window.window().control(name), Qt::LeftButton);
    QVERIFY(!window.start().isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(window.start().isEnabled(), LongRun);
    QCOMPARE(QApplication::focusWidget(), window.window().control(focusAfter));
}

QTEST_MAIN(RemovalRunTest)
#include "tst_removalrun.moc"
