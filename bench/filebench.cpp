// Times a big file into the plain edition's real window: a UTF-8 file of generated lines (CR
// LF) dropped on 编辑框1 as the platform delivers a drop, until the box holds all of it, takes
// input again and shows it; then Ctrl+Z of it. The UI thread's turns are watched meanwhile, and
// the heap that the box holds for the file, at its peak and after, is set beside the file's size.
// Prints a table and a last line for scripts/bench. With --smoke: a small file, to show that it
// builds and that the text arrives whole.

#include "listdata.h"
#include "plainwindow.h"
#include "processmemory.h"
#include "smokerun.h"
#include "testwindow.h"
#include "turnwatch.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <malloc.h>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Figures
{
    double ms;
    double longestGapMs;
    std::size_t heapBytes;     // what the open left in use
    std::size_t peakHeapBytes; // the most it had in use meanwhile
};

double Ms(const QElapsedTimer &elapsed)
{
    return static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
}

Figures Drop(EditBox &box, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = box.contentsRect().center();
    const std::size_t heapBefore = HeapBytesInUse();
    std::size_t peak = heapBefore;
    TurnWatch turns([&peak] { peak = std::max(peak, HeapBytesInUse()); });
    turns.start();
    QElapsedTimer elapsed;
    elapsed.start();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    // The box takes no input while the file goes in.
    while (box.isReadOnly())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    box.repaint();
    const double ms = Ms(elapsed);
    turns.stop();
    const std::size_t heap = HeapBytesInUse();
    return {ms, std::chrono::duration<double, std::milli>(turns.longestGap()).count(), heap - heapBefore,
            std::max(peak, heap) - heapBefore};
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = IsSmokeRun(argc, argv);
    const std::size_t sourceLines = smoke ? 10'000 : 4'100'000;

    QApplication application(argc, argv);
    const TestWindow bench(PlainWindowDefinition());
    if (!bench.exposed())
        return 2;
    EditBox *source = &bench.box(Box::Source);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"source.txt"_s);
    std::string bytes = GenerateLists(sourceLines, 1).source;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    // The generator's millions of small strings, freed, would be gathered up by the C library's
    // allocator at the open's first bigger allocation, 100 ms of it: that is the generator's
    // cost, not the open's.
    malloc_trim(0);
    const Figures open = Drop(*source, path);
    const bool whole = source->text().text() == bytes;
    const double fileBytes = static_cast<double>(bytes.size());
    bytes = std::string();

    source->setFocus();
    QElapsedTimer undo;
    undo.start();
    QTest::keyClick(source, Qt::Key_Z, Qt::ControlModifier);
    source->repaint();
    const double undoMs = Ms(undo);
    const bool undone = source->text().empty();

    const double megabytes = fileBytes / (1024 * 1024);
    std::printf("a file dropped on 编辑框1: %zu lines, %.1f MB UTF-8 with CR LF\n", sourceLines, megabytes);
    std::printf("  %-52s %10.1f ms\n", "open: the drop until the box holds all and shows it", open.ms);
    std::printf("  %-52s %10.1f ms\n", "longest gap between UI turns during the open", open.longestGapMs);
    std::printf("  %-52s %10.1f MB\n", "heap the open left in use", static_cast<double>(open.heapBytes) / 1e6);
    std::printf("  %-52s %10.1f MB\n", "heap in use at most during the open",
                static_cast<double>(open.peakHeapBytes) / 1e6);
    std::printf("  %-52s %10.2fx\n", "box memory: peak heap / file",
                static_cast<double>(open.peakHeapBytes) / fileBytes);
    std::printf("  %-52s %10.1f ms\n", "undo of the open, Ctrl+Z until drawn", undoMs);
    std::printf("  %-52s %10s\n", "the box holds the whole file, undo empties it", whole && undone ? "yes" : "NO");
    std::printf("\nfiles: open %.0f MB %.2f s, open stall %.0f ms, box memory %.2fx file, undo %.0f ms\n", megabytes,
                open.ms / 1000, open.longestGapMs, static_cast<double>(open.peakHeapBytes) / fileBytes, undoMs);
    std::fflush(stdout);

    return whole && undone ? 0 : 1;
}
