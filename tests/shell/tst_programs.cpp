#include "pastedprogram.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The programs as a user meets them: started, closed through the window manager, and their
// fatal paths, judged by what the process does and the exit status it leaves.
class ProgramsTest : public QObject
{
    Q_OBJECT

private slots:
    void closingEndsWithExitZero_data();
    void closingEndsWithExitZero();
    void closingMidRunEndsWithExitZero_data();
    void closingMidRunEndsWithExitZero();
    void fatalErrorShowsABoxAndExits255_data();
    void fatalErrorShowsABoxAndExits255();
    void memoryRunningOutUnderALimitIsFatal();
};

void ProgramsTest::closingEndsWithExitZero_data()
{
    AddEditionRows();
}

void ProgramsTest::closingEndsWithExitZero()
{
    QFETCH(Edition, edition);
    ProgramProcess program(edition.path);
    const QString window = WaitForWindow(edition.caption);
    QVERIFY(!window.isEmpty());
    CloseWindow(window);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 0);
}

void ProgramsTest::closingMidRunEndsWithExitZero_data()
{
    AddEditionRows();
}

void ProgramsTest::closingMidRunEndsWithExitZero()
{
    QFETCH(Edition, edition);

    QString source;
    for (int i = 0; i < 300000; ++i)
        source += u"line %1\n"_s.arg(i);
    QGuiApplication::clipboard()->setText(source);

    // A worker that is still appending when the window goes must not bring the process down.
    for (int round = 0; round < 5; ++round) {
        PastedProgram pasted(edition);
        QVERIFY(!pasted.window.isEmpty());
        // A fast machine may finish the run before the worker is seen; the close still counts.
        if (!StartRun(edition, pasted))
            qInfo("round %d: the run ended before its worker was seen", round);
        CloseWindow(pasted.window);
        QVERIFY2(pasted.program.ended(), qPrintable(u"round %1"_s.arg(round)));
        QCOMPARE(pasted.program.exitStatus(), 0);
    }
}

void ProgramsTest::fatalErrorShowsABoxAndExits255_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("engineSandbox"); // the browser engine's sandbox left on
    QTest::addColumn<QString>("skip");       // why the row cannot run here, if it cannot
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<bool>("windowStays"); // the main window stays up beside the box
    QTest::addColumn<QString>("message");

    const QString probe = QString::fromUtf8(LINESIFT_PROBE);
    QString sanitizer;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    sanitizer = u"a sanitizer's allocator reports exhausted memory itself, before the program can"_s;
#endif
    const QString notRoot
        = geteuid() == 0 ? QString() : u"the browser engine refuses to start only for root with its sandbox on"_s;

    QTest::addRow("unloadable window") << probe << QStringList{u"unloadable"_s} << false << QString()
                                       << u"LinesiftProbe"_s << u"ProbeWindow"_s << false << u"加载启动窗口失败"_s;
    // The box does not block the main window, which is still there.
    QTest::addRow("exhausted memory on a worker")
        << probe << QStringList{u"out-of-memory"_s} << false << sanitizer << u"LinesiftProbe"_s << u"ProbeWindow"_s
        << true << QString::number(std::size_t(1) << 46);
    QTest::addRow("web engine that cannot start")
        << FullEdition().path << QStringList() << true << notRoot << u"LinesiftV3"_s << FullEdition().caption << false
        << u"加载启动窗口失败"_s;
}

void ProgramsTest::fatalErrorShowsABoxAndExits255()
{
    QFETCH(QString, path);
    QFETCH(QStringList, arguments);
    QFETCH(bool, engineSandbox);
    QFETCH(QString, skip);
    QFETCH(QString, boxTitle);
    QFETCH(QString, windowTitle);
    QFETCH(bool, windowStays);
    QFETCH(QString, message);
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));

    QProcessEnvironment environment = TestEnvironment();
    if (engineSandbox) {
        environment.remove(u"QTWEBENGINE_DISABLE_SANDBOX"_s);
        environment.remove(u"QTWEBENGINE_CHROMIUM_FLAGS"_s);
    }
    ProgramProcess program(path, arguments, environment);
    const QString box = WaitForWindow(boxTitle);
    QVERIFY(!box.isEmpty());
    QCOMPARE(!WaitForWindow(windowTitle, windowStays ? 30000 : 500).isEmpty(), windowStays);
    QVERIFY(program.errors().contains(message));
    CloseWindow(box);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

// Not an impossible request this time: the plain edition under a real limit on its memory,
// with overlapping runs of a large source piling up in the result box until an allocation
// fails wherever it happens to.
void ProgramsTest::memoryRunningOutUnderALimitIsFatal()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's allocator reports exhausted memory itself, and its shadow memory counts against the limit");
#endif
    QString source;
    for (int i = 0; i < 200000; ++i)
        source += u"line %1 of a source that runs out of memory when held often enough\n"_s.arg(i);
    QGuiApplication::clipboard()->setText(source);

    PastedProgram pasted(PlainEdition(), [] {
        constexpr rlim_t Limit = rlim_t{600} * 1024 * 1024;
        const rlimit limit{Limit, Limit};
        setrlimit(RLIMIT_DATA, &limit);
    });
    ProgramProcess &program = pasted.program;
    const QString &window = pasted.window;
    QVERIFY(!window.isEmpty());

    QString errors;
    int clicks = 0;
    const bool reported = QTest::qWaitFor([&] {
        errors += program.errors();
        if (errors.contains(u"内存不足"_s))
            return true;
        ClickAt(window, PlainEdition().start);
        ++clicks;
        QTest::qWait(100);
        errors += program.errors();
        return errors.contains(u"内存不足"_s);
    }, 120000);
    QVERIFY2(reported, qPrintable(u"%1 clicks; %2"_s.arg(clicks).arg(errors)));
    qInfo("memory ran out after %d clicks: %s", clicks, qPrintable(errors.trimmed().section(u'\n', -1)));

    // The fatal box is the program's other window of the same title; its one button ends the
    // program. With memory still exhausted the box may not be shown at all: then the program
    // must end by itself, with the same exit status, instead of waiting for ever.
    QString box;
    const bool boxShown = QTest::qWaitFor([&] {
        const QStringList windows = X(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Linesift$"_s}).split(u'\n');
        for (const QString &id : windows) {
            if (!id.isEmpty() && id != window)
                box = id;
        }
        return !box.isEmpty() || !program.running();
    }, 30000);
    QVERIFY(boxShown);
    if (!box.isEmpty()) {
        Activate(box);
        Keys({u"Return"_s});
    } else {
        qInfo("the program ended without showing the box");
    }
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

QTEST_MAIN(ProgramsTest)
#include "tst_programs.moc"
