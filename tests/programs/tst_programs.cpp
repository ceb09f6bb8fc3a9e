#include "enginesandbox.h"
#include "numberedlines.h"
#include "pastedprogram.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Whether the window still takes typing and repaints: letters typed into 编辑框2, empty in
// every program that these tests start, appear on the screen. The window is raised above
// whatever covers it first.
bool TypingShows(const QString &window)
{
    Activate(window);
    ClickAt(window, BoxPlace(Box::Removal).center());
    const QRect typedLines = TopLinesOf(Box::Removal);
    const int before = DarkPixels(window, typedLines);
    // Eight letters, enough even in the thin strokes of the windows' Ming face.
    Keys({u"W"_s, u"W"_s, u"W"_s, u"W"_s, u"W"_s, u"W"_s, u"W"_s, u"W"_s});
    return DarkensWithin(window, typedLines, before, 20000);
}

// A fatal box as the programs make one, made here with this message and laid out as it is
// shown, though not on the screen: its size, the row of its text from where the text begins
// to the box's right edge, where the text's first `upTo` characters end in that row, and the
// row's pixels.
struct BoxText
{
    QSize size;
    QRect row;
    int end = 0;
    QImage pixels;
};

BoxText FatalBoxText(const QString &message, qsizetype upTo)
{
    QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Ok);
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    const QLabel &label = *box.findChild<QLabel *>(u"qt_msgbox_label"_s);
    const QPoint origin = label.mapTo(&box, QPoint());
    const QRect row(origin, QSize(box.width() - origin.x(), label.height()));
    const int end = label.contentsRect().left() + label.fontMetrics().horizontalAdvance(message.left(upTo));
    return {box.size(), row, end, box.grab(row).toImage().convertToFormat(QImage::Format_RGB32)};
}

// Whether the box, a window of another program, shows in its text's row the pixels of `text`
// up to the end of its characters, a column short of it, where the next may begin; or, `all`,
// whether it is the same box with the same row, and so the same text.
bool BoxShows(const QString &box, const BoxText &text, bool all)
{
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(box.toULongLong())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (all)
        return shown.size() == text.size && shown.copy(text.row) == text.pixels;
    const QRect start(text.row.topLeft(), QSize(text.end - 1, text.row.height()));
    return shown.copy(start) == text.pixels.copy(0, 0, start.width(), start.height());
}

// The message that a box of another program shows, read from the screen: the box draws its
// text in the pixels that a box made here draws for the same message. In the pattern, %1
// stands for a number, which is read a digit at a time: each is the digit whose message draws
// the same pixels up to it. Empty when the box shows no message of the pattern.
QString ShownMessage(const QString &box, const QString &pattern)
{
    if (!pattern.contains(u"%1"_s)) {
        const BoxText text = FatalBoxText(pattern, pattern.size());
        return QTest::qWaitFor([&] { return BoxShows(box, text, true); }, 30000) ? pattern : QString();
    }
    const QString before = pattern.section(u"%1"_s, 0, 0);
    const QString after = pattern.section(u"%1"_s, 1);
    // The box is ready to read once its text up to the number has been drawn.
    const BoxText ready = FatalBoxText(before + u'0' + after, before.size());
    if (!QTest::qWaitFor([&] { return BoxShows(box, ready, false); }, 30000))
        return QString();
    QString digits;
    while (digits.size() < 20) {
        if (!digits.isEmpty() && BoxShows(box, FatalBoxText(before + digits + after, 0), true))
            return before + digits + after;
        const QString known = before + digits;
        const auto shown
            = [&](QChar digit) { return BoxShows(box, FatalBoxText(known + digit + after, known.size() + 1), false); };
        const QString decimal = u"0123456789"_s;
        const auto digit = std::find_if(decimal.begin(), decimal.end(), shown);
        if (digit == decimal.end())
            return QString();
        digits += *digit;
    }
    return QString();
}

} // namespace

// The programs as a user meets them: started, closed through the window manager, and their
// fatal paths, judged by what the process does and the exit status it leaves.
class ProgramsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closingEndsWithExitZero_data();
    void closingEndsWithExitZero();
    void fatalErrorShowsABoxAndExits255_data();
    void fatalErrorShowsABoxAndExits255();
    void fatalBoxOutlastsTheDeadline();
    void fatalErrorWithoutTheBoxEndsByItself_data();
    void fatalErrorWithoutTheBoxEndsByItself();
    void uiThreadThatCannotGoOnShowsTheBox_data();
    void uiThreadThatCannotGoOnShowsTheBox();
    void endComesWhileAWorkerHoldsStdio_data();
    void endComesWhileAWorkerHoldsStdio();
    void fatalReportGetsPastAFullStandardError_data();
    void fatalReportGetsPastAFullStandardError();
    void memoryRunningOutUnderALimitIsFatal();
};

void ProgramsTest::initTestCase()
{
    // The first message box made here starts a thread of Qt's for D-Bus, which stays: it must
    // start before this process starts any program, as ThreadSanitizer stops a process that
    // starts a thread after it has forked.
    FatalBoxText(QString(), 0);
}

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

void ProgramsTest::fatalErrorShowsABoxAndExits255_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("engineSandbox"); // the browser engine's sandbox left on
    QTest::addColumn<QString>("skip");       // why the row cannot run here, if it cannot
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<bool>("windowStays"); // the main window stays up and usable beside the box
    QTest::addColumn<QString>("message");  // the box's text, %1 where a number stands

    const QString probe = QString::fromUtf8(LINESIFT_PROBE);
    QString sanitizer;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    sanitizer = u"a sanitizer's allocator reports exhausted memory itself, before the program can"_s;
#endif
    const QString notRoot
        = geteuid() == 0 ? QString() : u"the browser engine refuses to start only for root with its sandbox on"_s;
    // Neither window can make its web pane: the probe names a kind of control that nothing makes,
    // and the engine refuses to start.
    const QString loadFailed = u"加载启动窗口失败：无法创建控件 互联网浏览器1"_s;
    const QString someBytes = u"内存不足：无法分配 %1 字节。"_s;
    const QString impossible = someBytes.arg(std::size_t(1) << 46);

    QTest::addRow("unloadable window") << probe << QStringList{u"unloadable"_s} << false << QString()
                                       << u"LinesiftProbe"_s << u"ProbeWindow"_s << false << loadFailed;
    QTest::addRow("web engine that cannot start") << FullEdition().path << QStringList() << true << notRoot
                                                  << u"LinesiftV3"_s << FullEdition().caption << false << loadFailed;

    // Memory that runs out on a worker, or where an allocation used to be made under a lock:
    // the box does not block the main window, which is still there and usable.
    const auto addMemoryRow = [&](const char *name, const QStringList &arguments, const QString &message) {
        QTest::addRow("%s", name) << probe << arguments << false << sanitizer << u"LinesiftProbe"_s << u"ProbeWindow"_s
                                  << true << message;
    };
    addMemoryRow("worker: new", {u"out-of-memory"_s}, impossible);
    addMemoryRow("worker: aligned new", {u"aligned-out-of-memory"_s}, impossible);
    addMemoryRow("worker: Qt's bad_alloc, no size", {u"bad-alloc"_s}, u"内存不足：无法分配内存，所需的字节数未知。"_s);
    addMemoryRow("request: call's job", {u"fail-in-call"_s, u"1"_s}, someBytes);
    addMemoryRow("request: call's job storage", {u"fail-in-call"_s, u"2"_s}, someBytes);
    addMemoryRow("request: post's job", {u"fail-in-post"_s, u"1"_s}, someBytes);
    addMemoryRow("request: post's wake-up", {u"fail-in-post"_s, u"2"_s}, someBytes);
    addMemoryRow("append: segment", {u"fail-in-append"_s, u"1"_s}, someBytes);
    addMemoryRow("append: segment's text", {u"fail-in-append"_s, u"2"_s}, someBytes.arg(32769)); // 32 KiB and the NUL
    addMemoryRow("append: flush request", {u"fail-in-append"_s, u"3"_s}, someBytes);
    addMemoryRow("append: flush request's node", {u"fail-in-append"_s, u"4"_s}, someBytes);
    // The UI thread itself, inside Qt's text document: the box comes from its event loop.
    addMemoryRow("UI thread: insertion, 1st", {u"fail-in-insertion"_s, u"1"_s}, someBytes);
    addMemoryRow("UI thread: insertion, 30th", {u"fail-in-insertion"_s, u"30"_s}, someBytes);
    addMemoryRow("UI thread: insertion, 300th", {u"fail-in-insertion"_s, u"300"_s}, someBytes);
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

    ProgramProcess program(path, arguments, engineSandbox ? WithEngineSandbox(TestEnvironment()) : TestEnvironment());
    const QString box = WaitForWindow(boxTitle);
    QVERIFY(!box.isEmpty());
    const QString window = WaitForWindow(windowTitle, windowStays ? 30000 : 500);
    QCOMPARE(!window.isEmpty(), windowStays);
    // The box's own text, as the user reads it on the screen.
    Activate(box);
    const QString shown = ShownMessage(box, message);
    QVERIFY2(!shown.isEmpty(), qPrintable(u"the box does not show: "_s + message));
    qInfo("the box shows: %s", qPrintable(shown));
    if (windowStays)
        QVERIFY(TypingShows(window));
    CloseWindow(box);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

// The report's deadline is for a box that cannot come; once the box is up, the program waits
// for the user however long it takes.
void ProgramsTest::fatalBoxOutlastsTheDeadline()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's allocator reports exhausted memory itself, before the program can");
#endif
    ProgramProcess program(QString::fromUtf8(LINESIFT_PROBE), {u"out-of-memory"_s});
    const QString box = WaitForWindow(u"LinesiftProbe"_s);
    QVERIFY(!box.isEmpty());
    constexpr int DeadlineMs = 15000;
    QVERIFY(!program.ended(DeadlineMs + 2000));
    CloseWindow(box);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

void ProgramsTest::fatalErrorWithoutTheBoxEndsByItself_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // The UI thread cannot take the report up: the deadline ends the program.
    QTest::addRow("UI thread held up") << u"held-up-ui"_s
                                       << u"内存不足：无法分配 %1 字节。"_s.arg(std::size_t(1) << 46);
}

void ProgramsTest::fatalErrorWithoutTheBoxEndsByItself()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's allocator reports exhausted memory itself, before the program can");
#endif
    QFETCH(QString, fault);
    QFETCH(QString, message);
    ProgramProcess program(QString::fromUtf8(LINESIFT_PROBE), {fault});
    const QStringList boxSearch{u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^LinesiftProbe$"_s};
    bool boxSeen = false;
    const bool ended = QTest::qWaitFor(
        [&] {
            boxSeen = boxSeen || !X(u"xdotool"_s, boxSearch).isEmpty();
            return !program.running();
        },
        40000);
    QVERIFY(ended);
    QVERIFY(!boxSeen);
    QCOMPARE(program.exitStatus(), 255);
    QVERIFY(program.errors().contains(message));
}

// The UI thread's request fails again after the memory reserve has been given back, or fails
// where there is no event loop to return to: the UI thread cannot go on to show the box itself,
// and the box comes all the same, the main window waiting behind it.
void ProgramsTest::uiThreadThatCannotGoOnShowsTheBox_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<rlim_t>("memoryLimit"); // 0 for none
    QTest::addColumn<QString>("message");
    QTest::addRow("1 GiB under a limit of 600 MiB")
        << u"big-on-ui"_s << rlim_t{600} * 1024 * 1024 << u"内存不足：无法分配 1073741824 字节。"_s;
    QTest::addRow("the reserve spent by a first failure")
        << u"fail-twice-on-ui"_s << rlim_t{0} << u"内存不足：无法分配 "_s;
    QTest::addRow("Qt's bad_alloc, no size")
        << u"bad-alloc-on-ui"_s << rlim_t{0} << u"内存不足：无法分配内存，所需的字节数未知。"_s;
}

void ProgramsTest::uiThreadThatCannotGoOnShowsTheBox()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's allocator reports exhausted memory itself, before the program can");
#endif
    QFETCH(QString, fault);
    QFETCH(rlim_t, memoryLimit);
    QFETCH(QString, message);
    ProgramProcess program(QString::fromUtf8(LINESIFT_PROBE), {fault}, TestEnvironment(), [memoryLimit] {
        if (memoryLimit == 0)
            return;
        const rlimit limit{memoryLimit, memoryLimit};
        setrlimit(RLIMIT_DATA, &limit);
    });
    const QString box = WaitForWindow(u"LinesiftProbe"_s);
    const QString errors = program.errors();
    QVERIFY2(!box.isEmpty(), qPrintable(u"no box; status %1; %2"_s.arg(program.exitStatus()).arg(errors)));
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY(!WaitForWindow(u"ProbeWindow"_s).isEmpty());
    CloseWindow(box);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

// The end deletes the window and flushes stdio, which waits for a lock that a worker may hold
// for good: the end comes all the same, with its exit status.
void ProgramsTest::endComesWhileAWorkerHoldsStdio_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("closed"); // the window closed by the user: the main one or the box
    QTest::addColumn<int>("status");
    QTest::addRow("the main window closed") << u"stdio-held"_s << u"ProbeWindow"_s << 0;
    QTest::addRow("the fatal box dismissed") << u"stdio-held-out-of-memory"_s << u"LinesiftProbe"_s << 255;
}

void ProgramsTest::endComesWhileAWorkerHoldsStdio()
{
    QFETCH(QString, fault);
    QFETCH(QString, closed);
    QFETCH(int, status);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (status != 0)
        QSKIP("a sanitizer's allocator reports exhausted memory itself, before the program can");
#endif
#if defined(__SANITIZE_THREAD__)
    QSKIP("ThreadSanitizer runs a signal's handler only once the thread that took it calls into the "
          "sanitizer again, which a thread waiting for the C library's own lock never does");
#endif
    ProgramProcess program(QString::fromUtf8(LINESIFT_PROBE), {fault});
    const QString window = WaitForWindow(closed);
    QVERIFY(!window.isEmpty());
    CloseWindow(window);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), status);
}

// The report's line on standard error waits for good when nobody reads it: the box and the
// deadline come all the same.
void ProgramsTest::fatalReportGetsPastAFullStandardError_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("boxShown"); // else the deadline ends the program
    QTest::addRow("worker: the box") << u"out-of-memory"_s << true;
    QTest::addRow("UI thread held up: the deadline") << u"held-up-ui"_s << false;
}

void ProgramsTest::fatalReportGetsPastAFullStandardError()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's allocator reports exhausted memory itself, before the program can");
#endif
    QFETCH(QString, fault);
    QFETCH(bool, boxShown);
    ProgramProcess program(QString::fromUtf8(LINESIFT_PROBE), {fault, u"full-stderr"_s});
    QVERIFY(!WaitForWindow(u"ProbeWindow"_s).isEmpty());
    if (boxShown) {
        const QString box = WaitForWindow(u"LinesiftProbe"_s);
        QVERIFY(!box.isEmpty());
        CloseWindow(box);
        QVERIFY(program.ended());
    } else {
        const QStringList boxSearch{u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^LinesiftProbe$"_s};
        bool boxSeen = false;
        QVERIFY(QTest::qWaitFor(
            [&] {
                boxSeen = boxSeen || !X(u"xdotool"_s, boxSearch).isEmpty();
                return !program.running();
            },
            40000));
        QVERIFY(!boxSeen);
    }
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
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        NumberedLines(200000, "\n", "a line of a source that runs out of memory when held often enough, number ")));

    PastedProgram pasted(PlainEdition(), [] {
        constexpr rlim_t Limit = rlim_t{600} * 1024 * 1024;
        const rlimit limit{Limit, Limit};
        setrlimit(RLIMIT_DATA, &limit);
    });
    ProgramProcess &program = pasted.program;
    const QString &window = pasted.window;
    QVERIFY2(!window.isEmpty(),
             qPrintable(u"no window; the program is %1; %2"_s.arg(program.state(), program.errors())));

    QString errors;
    int clicks = 0;
    const bool reported = QTest::qWaitFor(
        [&] {
            errors += program.errors();
            if (errors.contains(u"内存不足"_s))
                return true;
            ClickAt(window, PlainEdition().start);
            ++clicks;
            QTest::qWait(100);
            errors += program.errors();
            return errors.contains(u"内存不足"_s);
        },
        120000);
    QVERIFY2(reported, qPrintable(u"%1 clicks; %2"_s.arg(clicks).arg(errors)));
    qInfo("memory ran out after %d clicks: %s", clicks, qPrintable(errors.trimmed().section(u'\n', -1)));

    // The fatal box is the program's other window of the same title; its one button ends the
    // program. The main window still takes typing meanwhile.
    QString box;
    const bool boxShown = QTest::qWaitFor(
        [&] {
            const QStringList windows
                = X(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Linesift$"_s}).split(u'\n');
            for (const QString &id : windows) {
                if (!id.isEmpty() && id != window)
                    box = id;
            }
            return !box.isEmpty() || !program.running();
        },
        30000);
    QVERIFY2(boxShown && !box.isEmpty(), qPrintable(u"ended with %1 without the box"_s.arg(program.exitStatus())));
    QVERIFY(TypingShows(window));
    Activate(box);
    Keys({u"Return"_s});
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

QTEST_MAIN(ProgramsTest)
#include "tst_programs.moc"
