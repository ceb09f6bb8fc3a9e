#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs an X tool and gives its standard output.
QString X(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The window with exactly this title, once it is mapped and managed; empty when none came in
// time.
QString WaitForWindow(const QString &title, int timeoutMs = 30000)
{
    QString id;
    [[maybe_unused]] const bool found = QTest::qWaitFor([&] {
        const QString managed = X(u"wmctrl"_s, {u"-l"_s});
        id = X(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^"_s + title + u"$"_s}).section(u'\n', 0, 0);
        return !id.isEmpty() && managed.contains(u"0x%1"_s.arg(id.toULongLong(), 8, 16, QChar(u'0')));
    }, timeoutMs);
    return id;
}

// Asks the window manager to close the window, as its close button does.
void CloseWindow(const QString &id)
{
    X(u"wmctrl"_s, {u"-i"_s, u"-c"_s, id});
}

int ThreadCount(qint64 pid)
{
    return int(QDir(u"/proc/%1/task"_s.arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A real program as a process of its own.
class Program
{
public:
    explicit Program(const QString &path, const QStringList &arguments = {})
    {
        m_process.start(path, arguments);
        m_process.waitForStarted();
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    qint64 pid() const { return m_process.processId(); }

    // Waits while serving this process's events (the clipboard among them).
    bool ended(int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }
    int exitStatus() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000; }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

struct Edition
{
    const char *path;
    QString caption;
};

const Edition Plain{LINESIFT_PLAIN, u"Linesift"_s};
const Edition Full{LINESIFT_FULL, u"QuorvaneLinesiftV3"_s};

} // namespace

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
    void unloadableWindowIsFatal();
    void exhaustedMemoryOnAWorkerIsFatal();

private:
    void addEditions();
};

void ProgramsTest::addEditions()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addRow("plain") << QString::fromUtf8(Plain.path) << Plain.caption;
    QTest::addRow("full") << QString::fromUtf8(Full.path) << Full.caption;
}

void ProgramsTest::closingEndsWithExitZero_data()
{
    addEditions();
}

void ProgramsTest::closingEndsWithExitZero()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    Program program(path);
    const QString window = WaitForWindow(caption);
    QVERIFY(!window.isEmpty());
    CloseWindow(window);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 0);
}

void ProgramsTest::closingMidRunEndsWithExitZero_data()
{
    addEditions();
}

void ProgramsTest::closingMidRunEndsWithExitZero()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);

    QString source;
    for (int i = 0; i < 300000; ++i)
        source += u"line %1\n"_s.arg(i);
    QGuiApplication::clipboard()->setText(source);

    // A worker that is still appending when the window goes must not bring the process down.
    for (int round = 0; round < 5; ++round) {
        Program program(path);
        const QString window = WaitForWindow(caption);
        QVERIFY(!window.isEmpty());
        X(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window});
        X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, u"60"_s, u"90"_s, u"click"_s, u"1"_s});
        X(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, u"ctrl+v"_s});
        // The paste is done once the window answers again; then the click starts the run.
        QTest::qWait(200);
        const int threadsBefore = ThreadCount(program.pid());
        const bool full = caption == Full.caption;
        X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, full ? u"428"_s : u"192"_s,
                         full ? u"150"_s : u"248"_s, u"click"_s, u"1"_s});
        // A fast machine may finish the run before the worker is seen; the close still counts.
        if (!QTest::qWaitFor([&] { return ThreadCount(program.pid()) > threadsBefore; }, 20000))
            qInfo("round %d: the run ended before its worker was seen", round);
        CloseWindow(window);
        QVERIFY2(program.ended(), qPrintable(u"round %1"_s.arg(round)));
        QCOMPARE(program.exitStatus(), 0);
    }
}

void ProgramsTest::unloadableWindowIsFatal()
{
    Program program(QString::fromUtf8(LINESIFT_PROBE), {u"unloadable"_s});
    const QString box = WaitForWindow(u"LinesiftProbe"_s);
    QVERIFY(!box.isEmpty());
    QVERIFY(WaitForWindow(u"ProbeWindow"_s, 500).isEmpty());
    QVERIFY(program.errors().contains(u"加载启动窗口失败"_s));
    CloseWindow(box);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

void ProgramsTest::exhaustedMemoryOnAWorkerIsFatal()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's allocator reports exhausted memory itself, before the program can");
#endif
    Program program(QString::fromUtf8(LINESIFT_PROBE), {u"out-of-memory"_s});
    const QString box = WaitForWindow(u"LinesiftProbe"_s);
    QVERIFY(!box.isEmpty());
    // The box does not block the main window, which is still there.
    QVERIFY(!WaitForWindow(u"ProbeWindow"_s).isEmpty());
    QVERIFY(program.errors().contains(QString::number(std::size_t(1) << 46)));
    CloseWindow(box);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

QTEST_MAIN(ProgramsTest)
#include "tst_programs.moc"
