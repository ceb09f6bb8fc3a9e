// Times big texts into and out of the plain edition's real window through the real X
// clipboard, with xclip as the other program. Paste: xclip owns the clipboard with the
// generated source, Ctrl+V in 编辑框1, until the box holds all of it, against the floor of one
// setPlainText of the same text into a fresh box; the UI thread's turns are watched meanwhile.
// Copy: Ctrl+A and Ctrl+C in that box, until a separate xclip -o has every byte. Prints a table
// and a last line for scripts/bench. With --smoke: a small source, to show that it builds and
// that the texts arrive whole.

#include "boxfloor.h"
#include "listdata.h"
#include "plainwindow.h"
#include "smokerun.h"
#include "testwindow.h"
#include "turnwatch.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct PasteFigures
{
    double ms;
    double longestGapMs;
};

// The source as another program offers it: LF after each line.
QByteArray OnTheClipboard(const Text &source)
{
    return QByteArray::fromStdString(source).replace("\r\n", "\n");
}

PasteFigures Paste(QPlainTextEdit &box, const QByteArray &bytes, qsizetype characters)
{
    QProcess owner;
    owner.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-in"_s, u"-quiet"_s});
    owner.write(bytes);
    owner.closeWriteChannel();
    // Owned once this program sees a foreign owner offering text.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!QTest::qWaitFor([&] { return !clipboard->ownsClipboard() && clipboard->mimeData()->hasText(); }, 30000))
        std::fprintf(stderr, "xclip did not take the clipboard\n");

    box.setFocus();
    TurnWatch turns([] {});
    turns.start();
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    while (box.document()->characterCount() - 1 < characters)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    turns.stop();
    owner.kill();
    owner.waitForFinished();
    return {ms, std::chrono::duration<double, std::milli>(turns.longestGap()).count()};
}

// Ctrl+A, Ctrl+C, and another program reading the clipboard to its end.
double CopyMs(QPlainTextEdit &box, QByteArray &received)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // Sends the claim on the clipboard to the X server before the other program asks.
    QCoreApplication::processEvents();
    QProcess reader;
    reader.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-out"_s});
    while (reader.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        received += reader.readAllStandardOutput();
    }
    received += reader.readAllStandardOutput();
    return static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = IsSmokeRun(argc, argv);
    const std::size_t sourceLines = smoke ? 10'000 : 1'000'000;

    QApplication application(argc, argv);
    const TestWindow bench(PlainWindowDefinition());
    if (!bench.exposed())
        return 2;
    QPlainTextEdit *source = &bench.box(Box::Source);

    const QByteArray bytes = OnTheClipboard(GenerateLists(sourceLines, 1).source);
    const QString text = QString::fromUtf8(bytes);
    const double floorMs = MeasureFloor(*source, text).ms;
    const PasteFigures paste = Paste(*source, bytes, text.size());
    const bool pastedWhole = source->toPlainText().size() == text.size();
    QByteArray received;
    const double copyMs = CopyMs(*source, received);
    const bool copiedWhole = received == bytes;

    std::printf("clipboard in and out of 编辑框1: %zu lines, %.1f MB UTF-8 on the clipboard\n", sourceLines,
                static_cast<double>(bytes.size()) / (1024 * 1024));
    std::printf("  %-52s %10.1f ms\n", "paste: Ctrl+V until the box holds all", paste.ms);
    std::printf("  %-52s %10.1f ms\n", "floor: one setPlainText of the text, fresh box", floorMs);
    std::printf("  %-52s %10.2fx\n", "paste / floor", paste.ms / floorMs);
    std::printf("  %-52s %10.1f ms\n", "longest gap between UI turns during the paste", paste.longestGapMs);
    std::printf("  %-52s %10.1f ms\n", "copy: Ctrl+A, Ctrl+C until xclip -o has all", copyMs);
    std::printf("  %-52s %10s\n", "the box holds the whole paste", pastedWhole ? "yes" : "NO");
    std::printf("  %-52s %10s\n", "xclip -o received every byte", copiedWhole ? "yes" : "NO");
    std::printf("\nclipboard: paste/floor %.1fx, paste stall %.0f ms, copy %.2f s\n", paste.ms / floorMs,
                paste.longestGapMs, copyMs / 1000);
    std::fflush(stdout);

    return pastedWhole && copiedWhole ? 0 : 1;
}
