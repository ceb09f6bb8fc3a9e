// Times a big file into the plain edition's real window: a UTF-8 file of generated lines (CR
// LF) dropped on 编辑框1 as the platform delivers a drop, until the box holds all of it and takes
// input again, against the floor of one setPlainText of the same text into a fresh box. The UI
// thread's turns are watched meanwhile, and the heap that the drop leaves in use is set beside
// the heap that the floor's box holds for the same text. Prints a table and a last line for
// scripts/bench. With --smoke: a small file, to show that it builds and that the text arrives
// whole.

#include "boxfloor.h"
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
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Figures
{
    double ms;
    double longestGapMs;
    std::size_t heapBytes;
};

double Ms(const QElapsedTimer &elapsed)
{
    return static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
}

Figures Drop(QPlainTextEdit &box, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = box.viewport()->rect().center();
    const std::size_t heapBefore = HeapBytesInUse();
    TurnWatch turns([] {});
    turns.start();
    QElapsedTimer elapsed;
    elapsed.start();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &drop);
    // The box takes no input while the file goes in.
    while (box.isReadOnly())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = Ms(elapsed);
    turns.stop();
    return {ms, std::chrono::duration<double, std::milli>(turns.longestGap()).count(), HeapBytesInUse() - heapBefore};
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
    QPlainTextEdit *source = &bench.box(Box::Source);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"source.txt"_s);
    qint64 fileBytes = 0;
    qsizetype characters = 0;
    Floor floor{};
    {
        const QByteArray bytes = QByteArray::fromStdString(GenerateLists(sourceLines, 1).source);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
        fileBytes = bytes.size();
        const QString text = QString::fromUtf8(bytes);
        characters = text.size() - text.count(u"\r\n"_s);
        floor = MeasureFloor(*source, text);
    }
    const Figures open = Drop(*source, path);
    const bool whole = source->document()->characterCount() - 1 == characters;

    const double megabytes = static_cast<double>(fileBytes) / (1024 * 1024);
    std::printf("a file dropped on 编辑框1: %zu lines, %.1f MB UTF-8 with CR LF\n", sourceLines, megabytes);
    std::printf("  %-52s %10.1f ms\n", "open: the drop until the box holds all", open.ms);
    std::printf("  %-52s %10.1f ms\n", "floor: one setPlainText of the text, fresh box", floor.ms);
    std::printf("  %-52s %10.2fx\n", "open / floor", open.ms / floor.ms);
    std::printf("  %-52s %10.1f ms\n", "longest gap between UI turns during the open", open.longestGapMs);
    std::printf("  %-52s %10.1f MB\n", "heap the open left in use", static_cast<double>(open.heapBytes) / 1e6);
    std::printf("  %-52s %10.1f MB\n", "heap the floor's box held", static_cast<double>(floor.heapBytes) / 1e6);
    std::printf("  %-52s %10s\n", "the box holds the whole file", whole ? "yes" : "NO");
    std::printf("\nfiles: open %.0f MB %.1f s, open/floor %.1fx, open stall %.0f ms\n", megabytes, open.ms / 1000,
                open.ms / floor.ms, open.longestGapMs);
    std::fflush(stdout);

    return whole ? 0 : 1;
}
