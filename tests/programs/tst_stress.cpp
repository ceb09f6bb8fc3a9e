#include "numberedlines.h"
#include "pastedprogram.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "line 1" LF ... "line count" LF, and an empty last line after them, as the clipboard carries
// a text to paste (the box makes each LF a line break of its own).
QString SourceOfLines(int count)
{
    return QString::fromStdString(NumberedLines(count, "\n")) + u'\n';
}

// Clicks Start and waits, serving the paste meanwhile, until the run's first lines show in
// 编辑框3. Gives false when none showed in time.
bool StartRun(const Edition &edition, PastedProgram &pasted, int timeoutMs)
{
    const QRect firstLines = TopLinesOf(Box::Result);
    const int before = DarkPixels(pasted.window, firstLines);
    ClickAt(pasted.window, edition.start);
    return DarkensWithin(pasted.window, firstLines, before, timeoutMs);
}

} // namespace

// The real programs under load, as processes, for what only a process shows: the exit status
// when the window is closed in the middle of long runs over and over, and a program that
// outlives overlapping runs. What the runs put into the result box is the window's own suite's.
class StressTest : public QObject
{
    Q_OBJECT

private slots:
    void closingMidRunOverAndOver_data();
    void closingMidRunOverAndOver();
    void rapidClicksOverlapRunsAndTheProgramGoesOn();
};

void StressTest::closingMidRunOverAndOver_data()
{
    AddEditionRows();
}

void StressTest::closingMidRunOverAndOver()
{
    QFETCH(Edition, edition);
    constexpr int Rounds = 50;
    QGuiApplication::clipboard()->setText(SourceOfLines(100000));

    int caughtMidRun = 0;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < Rounds; ++round) {
        PastedProgram pasted(edition);
        QVERIFY2(!pasted.window.isEmpty(), qPrintable(u"round %1"_s.arg(round)));
        // A run missed now and then costs little: the close still comes during the paste or
        // right after the run.
        caughtMidRun += StartRun(edition, pasted, 3000);
        CloseWindow(pasted.window);
        QVERIFY2(pasted.program.ended(), qPrintable(u"round %1"_s.arg(round)));
        QCOMPARE(pasted.program.exitStatus(), 0);
    }
    qInfo("%d closes in %lld ms, %d of them with the run's lines seen arriving", Rounds, timer.elapsed(), caughtMidRun);
    QVERIFY(caughtMidRun > 0);
}

// Eight clicks on 开始 as fast as a user's, each starting a run beside the others: once they
// are all over, the program is still there and ends as usual.
void StressTest::rapidClicksOverlapRunsAndTheProgramGoesOn()
{
    constexpr int Clicks = 8;
    const Edition &edition = PlainEdition();
    QGuiApplication::clipboard()->setText(QString::fromStdString(NumberedLines(20000, "\n")));
    PastedProgram pasted(edition);
    QVERIFY(!pasted.window.isEmpty());
    const QRect firstLines = TopLinesOf(Box::Result);
    const int before = DarkPixels(pasted.window, firstLines);
    X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, pasted.window, QString::number(edition.start.x()),
                     QString::number(edition.start.y()), u"click"_s, u"--repeat"_s, QString::number(Clicks),
                     u"--delay"_s, u"30"_s, u"1"_s});

    QVERIFY(pasted.program.settled());
    QVERIFY(pasted.program.running());
    QVERIFY(DarkensWithin(pasted.window, firstLines, before, 0));
    CloseWindow(pasted.window);
    QVERIFY(pasted.program.ended());
    QCOMPARE(pasted.program.exitStatus(), 0);
}

QTEST_MAIN(StressTest)
#include "tst_stress.moc"
