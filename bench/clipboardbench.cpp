// Times big texts into and out of the plain edition's real window through the real X
// clipboard, with xclip as the other program. Paste: xclip owns the clipboard with the
// generated source, Ctrl+V in 编辑框1, until the box holds all of it, against the transfer alone:
// another xclip taking the same bytes off the clipboard. The UI thread's turns are watched
// meanwhile. Undo: Ctrl+Z of the paste and Ctrl+Shift+Z, until the box is drawn again. Copy:
// Ctrl+A and Ctrl+C in that box, until a separate xclip -o has every byte. Prints a table and a
// last line for scripts/bench. With --smoke: a small source, to show that it builds and that
// the texts arrive whole.

#include "listdata.h"
#include "plainwindow.h"
#include "smokerun.h"
#include "testwindow.h"
#include "turnwatch.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

double Ms(const QElapsedTimer &elapsed)
{
    return static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
}

struct PasteFigures
{
    double ms;
    double transferMs;
    bool transferredWhole;
    double longestGapMs;
};

// The source as another program offers it: LF after each line.
QByteArray OnTheClipboard(const Text &source)
{
    return QByteArray::fromStdString(source).replace("\r\n", "\n");
}

// Another xclip reading the clipboard to its end, while the event loop runs.
double ReadByAnotherProgram(QByteArray &received)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QProcess reader;
    reader.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-out"_s});
    while (reader.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        received += reader.readAllStandardOutput();
    }
    received += reader.readAllStandardOutput();
    return Ms(elapsed);
}

PasteFigures Paste(EditBox &box, const QByteArray &bytes, std::size_t expectedBytes, int transfers)
{
    QProcess owner;
    owner.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-in"_s, u"-quiet"_s});
    owner.write(bytes);
    owner.closeWriteChannel();
    // Owned once this program sees a foreign owner offering text.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!QTest::qWaitFor([&] { return !clipboard->ownsClipboard() && clipboard->mimeData()->hasText(); }, 30000))
        std::fprintf(stderr, "xclip did not take the clipboard\n");

    // The bytes moving from one program to another and nothing else: the least a paste costs.
    double transferMs = 1e30;
    bool transferredWhole = true;
    for (int transfer = 0; transfer < transfers; ++transfer) {
        QByteArray received;
        transferMs = std::min(transferMs, ReadByAnotherProgram(received));
        transferredWhole = transferredWhole && received == bytes;
    }

    box.setFocus();
    TurnWatch turns([] {});
    turns.start();
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    while (box.text().size() < expectedBytes)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    box.repaint();
    const double ms = Ms(elapsed);
    turns.stop();
    owner.kill();
    owner.waitForFinished();
    return {ms, transferMs, transferredWhole, std::chrono::duration<double, std::milli>(turns.longestGap()).count()};
}

// A key in the box and the box drawn again after it: one turn of the UI thread.
double KeyMs(EditBox &box, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::keyClick(&box, key, modifiers);
    box.repaint();
    return Ms(elapsed);
}

// Ctrl+A, Ctrl+C, and another program reading the clipboard to its end.
double CopyMs(EditBox &box, QByteArray &received)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // Sends the claim on the clipboard to the X server before the other program asks.
    QCoreApplication::processEvents();
    ReadByAnotherProgram(received);
    return Ms(elapsed);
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
    EditBox *source = &bench.box(Box::Source);

    const Text text = GenerateLists(sourceLines, 1).source;
    const QByteArray bytes = OnTheClipboard(text);
    // The generator's million small strings, freed, would be gathered up by the C library's
    // allocator at the paste's first bigger allocation: the generator's cost, not the paste's.
    malloc_trim(0);
    const PasteFigures paste = Paste(*source, bytes, text.size(), smoke ? 1 : 3);
    const bool pastedWhole = source->text().text() == text;
    const double undoMs = KeyMs(*source, Qt::Key_Z, Qt::ControlModifier);
    const bool undone = source->text().empty();
    const double redoMs = KeyMs(*source, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    const bool redone = source->text().size() == text.size();
    QByteArray received;
    const double copyMs = CopyMs(*source, received);
    const bool copiedWhole = received == bytes;

    std::printf("clipboard in and out of 编辑框1: %zu lines, %.1f MB UTF-8 on the clipboard\n", sourceLines,
                static_cast<double>(bytes.size()) / (1024 * 1024));
    std::printf("  %-52s %10.1f ms\n", "paste: Ctrl+V until the box holds all and shows it", paste.ms);
    std::printf("  %-52s %10.1f ms\n", "transfer: xclip -o of the same bytes", paste.transferMs);
    std::printf("  %-52s %10.2fx\n", "paste / transfer", paste.ms / paste.transferMs);
    std::printf("  %-52s %10.1f ms\n", "longest gap between UI turns during the paste", paste.longestGapMs);
    std::printf("  %-52s %10.1f ms\n", "undo of the paste, Ctrl+Z until drawn", undoMs);
    std::printf("  %-52s %10.1f ms\n", "redo of it, Ctrl+Shift+Z until drawn", redoMs);
    std::printf("  %-52s %10.1f ms\n", "copy: Ctrl+A, Ctrl+C until xclip -o has all", copyMs);
    std::printf("  %-52s %10s\n", "the box holds the whole paste", pastedWhole ? "yes" : "NO");
    std::printf("  %-52s %10s\n", "undo empties it, redo fills it", undone && redone ? "yes" : "NO");
    std::printf("  %-52s %10s\n", "xclip -o received every byte, pasted and copied",
                paste.transferredWhole && copiedWhole ? "yes" : "NO");
    std::printf("\nclipboard: paste/transfer %.1fx, paste stall %.0f ms, undo %.0f ms, copy %.2f s\n",
                paste.ms / paste.transferMs, paste.longestGapMs, undoMs, copyMs / 1000);
    std::fflush(stdout);

    return pastedWhole && undone && redone && paste.transferredWhole && copiedWhole ? 0 : 1;
}
