// Times one removal run in the real window of the plain edition: 编辑框1 and 编辑框2 filled with
// generated lists, a click on 按钮1, and the time until the last kept line is in 编辑框3 and shown
// there, against awk doing the same job on the same lists as files. While the run goes on, the
// UI thread's turns and the memory in use are sampled; then six runs, each followed by a clear of
// 编辑框3, show whether memory levels off. Prints a table and a last line for scripts/bench. With
// --smoke: small lists, to show that it builds and that the box ends up with the core's result.

#include "benchfiles.h"
#include "controls.h"
#include "listdata.h"
#include "peercommand.h"
#include "plainwindow.h"
#include "processmemory.h"
#include "runremoval.h"
#include "runrequests.h"
#include "smokerun.h"
#include "testwindow.h"
#include "turnwatch.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample
{
    std::size_t heap;
    std::size_t bytes; // in the result box
};

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Mb(double bytes)
{
    return bytes / (1024 * 1024);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// How the heap grows while a box of this kind, made as the window makes its boxes, takes in the
// result as a run appends it, as a curve over the box's bytes. Subtracted from the run's
// samples, it leaves what the run itself holds; the box's growth is not linear, as its buffers
// grow in steps.
std::vector<Sample> BoxGrowth(const EditBox &like, const Text &result)
{
    auto *box = static_cast<EditBox *>(MakeEditBox(ControlDefinition{}, like.parentWidget()));
    box->setGeometry(like.geometry());
    box->show();
    const std::size_t empty = HeapBytesInUse();
    std::vector<Sample> curve{{0, 0}};
    std::string_view rest = result;
    while (!rest.empty()) {
        const std::size_t length = InsertionLength(rest, std::size_t{32} * 1024);
        box->append(rest.substr(0, length));
        rest.remove_prefix(length);
        curve.push_back({HeapBytesInUse() - empty, box->text().size()});
    }
    delete box;
    return curve;
}

// What the box held when it held at least this many bytes: the curve's last point at or below
// them, so that the run is never credited with more than the box took.
double BoxBytesAt(const std::vector<Sample> &curve, std::size_t bytes)
{
    const auto above = std::upper_bound(curve.begin(), curve.end(), bytes,
                                        [](std::size_t wanted, const Sample &point) { return wanted < point.bytes; });
    return static_cast<double>(std::prev(above)->heap);
}

struct RunFigures
{
    Clock::duration elapsed;    // from the click until the box holds the whole result and shows it
    Clock::duration longestGap; // between the UI thread's turns meanwhile
};

// Clicks the Start button and runs the event loop until the box holds expectedBytes and has
// drawn its last rows.
RunFigures ClickAndWait(QPushButton &start, EditBox &result, std::size_t expectedBytes, std::function<void()> onTurn)
{
    QEventLoop loop;
    QObject::connect(&result, &EditBox::textChanged, &loop, [&] {
        if (result.text().size() >= expectedBytes)
            loop.quit();
    });
    TurnWatch turns(std::move(onTurn));
    turns.start();
    const Clock::time_point clicked = Clock::now();
    QTest::mouseClick(&start, Qt::LeftButton);
    if (result.text().size() < expectedBytes)
        loop.exec();
    // The last append is in; the box draws its last rows.
    result.repaint();
    const Clock::time_point end = Clock::now();
    turns.stop();
    return {end - clicked, std::chrono::duration_cast<Clock::duration>(turns.longestGap())};
}

// A row of the table; Chinese characters take two columns.
void Row(const char *label, const std::string &value)
{
    int width = 0;
    for (const char *c = label; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        width += byte >= 0xE0 ? 2 : (byte & 0xC0) == 0x80 ? 0 : 1;
    }
    std::printf("  %s%*s %s\n", label, std::max(0, 52 - width), "", value.c_str());
}

std::string Figure(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

struct HeldMemory
{
    std::size_t resident;
    std::size_t heap;
};

// Runs the event loop until the run has ended: its report is in and 编辑框3's tooltip tells it.
// The worker works out the report after the last kept line, holding both texts and the line
// set meanwhile; six cycles that went on without it held several runs' workers at once at the
// end, 400 MB more than what stayed once they were done (1M x 300k).
void WaitForRunEnd(const EditBox &result)
{
    while (result.toolTip().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The memory after each of a user's cycles of a run, once it has ended, and a clear of 编辑框3
// with Ctrl+A and Delete, starting from an empty box.
std::vector<HeldMemory> MemoryOverRunAndClearCycles(QPushButton &start, EditBox &result, std::size_t expectedBytes,
                                                    int cycles)
{
    std::vector<HeldMemory> memory;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        ClickAndWait(start, result, expectedBytes, [] {});
        WaitForRunEnd(result);
        result.setFocus();
        QTest::keyClick(&result, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&result, Qt::Key_Delete);
        Settle();
        memory.push_back({ResidentBytes(), HeapBytesInUse()});
    }
    return memory;
}

// The figures in MB, separated by commas.
std::string MbList(const std::vector<HeldMemory> &memory, std::size_t HeldMemory::*figure)
{
    std::string list;
    for (const HeldMemory &held : memory)
        list += Figure(list.empty() ? "%.0f" : ", %.0f", Mb(held.*figure));
    return list + " MB";
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = IsSmokeRun(argc, argv);
    const std::size_t sourceLines = smoke ? 10'000 : 1'000'000;
    const std::size_t removalLines = smoke ? 1'000 : 300'000;

    QApplication application(argc, argv);
    const TestWindow bench(PlainWindowDefinition());
    if (!bench.exposed())
        return 2;
    EditBox *result = &bench.box(Box::Result);
    QPushButton *start = &bench.start();

    const ListData data = GenerateLists(sourceLines, removalLines);
    const Text expected = RemainingText(data.source, data.removal);
    bench.setText(Box::Source, data.source);
    bench.setText(Box::Removal, data.removal);
    Settle();

    // awk on the same lists as LF files, from its start to its exit.
    const std::filesystem::path folder = MakeScratchFolder();
    WriteFile(folder / "source.txt", LfForm(data.source));
    WriteFile(folder / "removal.txt", LfForm(data.removal));
    bool awkAgrees = false;
    const double awkMs
        = 1000
          * TimePeer(smoke ? 1 : 3,
                     {"awk", "NR==FNR{a[$0];next} !($0 in a)", folder / "removal.txt", folder / "source.txt"},
                     folder / "output.txt", LfForm(expected), awkAgrees);
    std::filesystem::remove_all(folder);

    // The timed run, with nothing sampled but the turns.
    const std::size_t residentBefore = ResidentBytes();
    ResetPeakResident();
    const RunFigures timed = ClickAndWait(*start, *result, expected.size(), [] {});
    const std::size_t peak = PeakResidentBytes();
    // So that the memory run starts from the same heap, without this run's worker.
    WaitForRunEnd(*result);
    const bool agrees = result->text().text() == expected;

    // The same run again, for its memory: reading the heap's figures costs the UI thread time,
    // so it has a run of its own.
    result->clear();
    Settle();
    std::vector<Sample> samples;
    samples.reserve(1 << 20);
    const std::size_t heapBefore = HeapBytesInUse();
    ClickAndWait(*start, *result, expected.size(), [&] {
        samples.push_back({HeapBytesInUse(), result->text().size()});
    });
    WaitForRunEnd(*result);
    Settle();

    const std::vector<Sample> boxGrowth = BoxGrowth(*result, expected);

    result->clear();
    Settle();
    constexpr int Cycles = 6;
    const std::vector<HeldMemory> cycles = MemoryOverRunAndClearCycles(*start, *result, expected.size(), Cycles);

    double working = 0;
    for (const Sample &sample : samples) {
        working = std::max(working, static_cast<double>(sample.heap) - static_cast<double>(heapBefore)
                                        - BoxBytesAt(boxGrowth, sample.bytes));
    }

    const double texts = static_cast<double>(data.source.size() + data.removal.size());
    const double runMs = Ms(timed.elapsed);
    const double stallMs = Ms(timed.longestGap);
    // What each cycle adds to the heap once the first two have set up what the box keeps for
    // reuse. The heap, not the resident size: the C library keeps freed memory resident, and
    // how much of it varies from cycle to cycle by tens of megabytes.
    const double cycleGrowth
        = (static_cast<double>(cycles.back().heap) - static_cast<double>(cycles[1].heap)) / (Cycles - 2);

    std::printf("window run in the plain edition: %zu x %zu lines, texts %.1f MB + %.1f MB UTF-8, result %.1f MB\n",
                sourceLines, removalLines, Mb(data.source.size()), Mb(data.removal.size()), Mb(expected.size()));
    Row("click to the last kept line shown in 编辑框3", Figure("%10.1f ms", runMs));
    Row("awk on the same lists as files, start to exit", Figure("%10.1f ms", awkMs));
    Row("window / awk", Figure("%10.2fx", runMs / awkMs));
    Row("longest gap between UI turns, click to end", Figure("%10.1f ms", stallMs));
    Row("resident before the click", Figure("%10.1f MB", Mb(residentBefore)));
    Row("peak resident during the run", Figure("%10.1f MB", Mb(peak)));
    Row("run adds at the peak, result box included", Figure("%10.1f MB", Mb(peak - residentBefore)));
    Row("result box's own share at the end", Figure("%10.1f MB", Mb(boxGrowth.back().heap)));
    Row("run's own working memory at its peak",
        Figure("%10.1f MB", Mb(working)) + Figure(" = %.2fx texts", working / texts));
    Row("resident after each run and clear of 编辑框3", MbList(cycles, &HeldMemory::resident));
    Row("heap in use after each run and clear", MbList(cycles, &HeldMemory::heap));
    Row("cycle growth of the heap, third to sixth cycle", Figure("%10.1f MB", Mb(cycleGrowth)));
    Row("编辑框3 holds the core's result", agrees ? "       yes" : "        NO");
    Row("awk gives the same lines", awkAgrees ? "       yes" : "        NO");
    std::printf("\nwindow: window/awk %.2fx, longest stall %.0f ms, run memory %.1fx texts, cycle growth %.0f MB\n",
                runMs / awkMs, stallMs, working / texts, Mb(cycleGrowth));
    std::fflush(stdout);

    // As the program itself does: no request reaches the widgets once they are gone.
    return agrees && awkAgrees ? 0 : 1;
}
