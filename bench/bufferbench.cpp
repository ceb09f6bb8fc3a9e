// Times a box's text structure on its own, on the texts the boxes get: corebench's source list
// of 1M lines (24.4 MB with CR LF) and filebench's file of 4.1M lines (100 MB), each put in as a
// paste or a file arrives, in steps of 32 KiB at the end. Then, on the text held: lookups of lines and
// offsets, the undo and redo of the whole insertion, a copy of the whole text for a run, and
// typing at random places. Beside them, what a gap buffer could not avoid. Prints a table and
// a last line for scripts/bench; checks that the text held is always the text given.
// With --smoke: 10k lines, once.

#include "listdata.h"
#include "processmemory.h"
#include "smokerun.h"
#include "textbuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// As the boxes insert a paste or a file.
constexpr std::size_t StepBytes = std::size_t{32} * 1024;

template<typename Work>
double Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template<typename Work>
double BestSeconds(int repetitions, Work work)
{
    double best = 1e30;
    for (int i = 0; i < repetitions; ++i)
        best = std::min(best, Seconds(work));
    return best;
}

void InsertInSteps(TextBuffer &buffer, std::string_view text)
{
    for (std::size_t done = 0; done < text.size(); done += StepBytes)
        buffer.insert(buffer.size(), text.substr(done, StepBytes));
}

// Times in seconds, of the whole text or of one call.
struct Measured
{
    std::size_t lines = 0;
    double megabytes = 0;
    double firstSteps = 0;
    double steps = 0;
    // The text's bytes copied into pages that the process never had.
    double freshCopy = 0;
    // The heap that the buffer holds, as a multiple of the text's bytes.
    double heap = 0;
    double lineOf = 0;
    double lineStart = 0;
    // A span of the whole text taken and the text removed, as undo of its insertion does.
    double undo = 0;
    double redo = 0;
    double text = 0;
    // A string of the same bytes copied into a new one.
    double copy = 0;
    // A key typed at a random place, and the same keys deleted.
    double typing = 0;
    double deleting = 0;
    double lineOfAfterTyping = 0;
    // A gap buffer's move of its gap to a random place.
    double gapMove = 0;
    // The text held was the text given, each time it was read.
    bool same = true;
};

// Where lookups leave their results, so that they are not optimised away.
volatile std::size_t LookupSink = 0;

// Random lookups on the text held, the time of one call.
template<typename Lookup>
double LookupSeconds(std::size_t calls, std::size_t below, std::mt19937_64 &random, Lookup lookup)
{
    std::vector<std::size_t> at(calls);
    for (std::size_t &value : at)
        value = std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
    std::size_t sum = 0;
    const double seconds = Seconds([&] {
        for (const std::size_t value : at)
            sum += lookup(value);
    });
    LookupSink = sum;
    return seconds / static_cast<double>(calls);
}

Measured Measure(std::size_t lines, bool smoke)
{
    const int repetitions = smoke ? 1 : 5;
    const std::size_t lookups = smoke ? 10'000 : 1'000'000;
    const std::size_t keys = smoke ? 1'000 : 100'000;
    const std::string source = GenerateLists(lines, 1).source;
    Measured m;
    m.lines = lines;
    m.megabytes = static_cast<double>(source.size()) / (1024 * 1024);
    std::mt19937_64 random(lines);

    const auto fill = [&] {
        TextBuffer buffer;
        InsertInSteps(buffer, source);
        m.same = m.same && buffer.size() == source.size();
    };
    // The first time, the chunks are pages that the process never had, and each page costs a
    // fault, as it would for any copy of the bytes: the floor is a copy into such pages.
    m.firstSteps = Seconds(fill);
    m.steps = BestSeconds(repetitions, fill);
    m.freshCopy = BestSeconds(repetitions, [&] {
        void *const pages = mmap(nullptr, source.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m.same = m.same && pages != MAP_FAILED;
        if (pages != MAP_FAILED) {
            std::memcpy(pages, source.data(), source.size());
            munmap(pages, source.size());
        }
    });

    const std::size_t heapBefore = HeapBytesInUse();
    auto buffer = std::make_unique<TextBuffer>();
    InsertInSteps(*buffer, source);
    m.heap = static_cast<double>(HeapBytesInUse() - heapBefore) / static_cast<double>(source.size());
    m.same = m.same && buffer->text() == source;

    const std::size_t lineCount = buffer->lineCount();
    m.lineOf = LookupSeconds(lookups, source.size() + 1, random, [&](std::size_t at) { return buffer->lineOf(at); });
    m.lineStart = LookupSeconds(lookups, lineCount, random, [&](std::size_t line) { return buffer->lineStart(line); });

    TextBuffer::Span whole;
    m.undo = Seconds([&] {
        whole = buffer->span(0, buffer->size());
        buffer->remove(0, buffer->size());
    });
    m.same = m.same && buffer->size() == 0 && buffer->lineCount() == 1;
    m.redo = Seconds([&] { buffer->insert(0, whole); });
    m.same = m.same && buffer->text() == source;

    m.text = BestSeconds(repetitions, [&] { m.same = m.same && buffer->text().size() == source.size(); });
    m.copy = BestSeconds(repetitions, [&] { m.same = m.same && std::string(source).size() == source.size(); });

    std::vector<std::size_t> places(keys);
    for (std::size_t &place : places)
        place = std::uniform_int_distribution<std::size_t>(0, source.size())(random);
    m.typing = Seconds([&] {
                   for (const std::size_t place : places)
                       buffer->insert(place, "x");
               })
               / static_cast<double>(keys);
    m.lineOfAfterTyping
        = LookupSeconds(lookups, buffer->size() + 1, random, [&](std::size_t at) { return buffer->lineOf(at); });
    // Taken back in the opposite order, each key leaves where it was typed.
    m.deleting = Seconds([&] {
                     for (auto place = places.rbegin(); place != places.rend(); ++place)
                         buffer->remove(*place, *place + 1);
                 })
                 / static_cast<double>(keys);
    m.same = m.same && buffer->text() == source;

    // The least a gap buffer does for a key typed away from the last one: move the text
    // between the two places. The line index beside it would shift as many line starts.
    const int moves = smoke ? 10 : 100;
    std::vector<char> gapped(source.size() + StepBytes);
    std::memcpy(gapped.data(), source.data(), source.size());
    std::size_t gap = source.size();
    m.gapMove = Seconds([&] {
                    for (int i = 0; i < moves; ++i) {
                        const std::size_t to = std::uniform_int_distribution<std::size_t>(0, source.size())(random);
                        if (to < gap)
                            std::memmove(gapped.data() + to + StepBytes, gapped.data() + to, gap - to);
                        else
                            std::memmove(gapped.data() + gap, gapped.data() + gap + StepBytes, to - gap);
                        gap = to;
                    }
                })
                / moves;
    return m;
}

double Ms(double seconds)
{
    return seconds * 1e3;
}

double Us(double seconds)
{
    return seconds * 1e6;
}

double Ns(double seconds)
{
    return seconds * 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = IsSmokeRun(argc, argv);
    std::vector<Measured> results;
    results.push_back(Measure(smoke ? 10'000 : 1'000'000, smoke));
    if (!smoke)
        results.push_back(Measure(4'100'000, smoke));

    std::printf("a box's text structure alone, best of %d where repeated\n", smoke ? 1 : 5);
    std::printf("%-44s", "lines, MB");
    for (const Measured &m : results)
        std::printf(" %8zuk %5.1f", m.lines / 1000, m.megabytes);
    std::printf("\n");
    const auto row = [&](const char *label, const char *unit, double scale, double Measured::*field) {
        std::printf("%-38s %5s", label, unit);
        for (const Measured &m : results)
            std::printf(" %15.2f", scale * (m.*field));
        std::printf("\n");
    };
    row("the whole text in 32 KiB steps, first", "ms", 1e3, &Measured::firstSteps);
    row("the same into memory freed before", "ms", 1e3, &Measured::steps);
    row("floor: a copy into fresh pages", "ms", 1e3, &Measured::freshCopy);
    row("heap held / the text's bytes", "x", 1, &Measured::heap);
    row("lineOf a random offset", "ns", 1e9, &Measured::lineOf);
    row("lineStart of a random line", "ns", 1e9, &Measured::lineStart);
    row("undo: span and removal of all", "ms", 1e3, &Measured::undo);
    row("redo: the span put back", "ms", 1e3, &Measured::redo);
    row("text(), a copy of all", "ms", 1e3, &Measured::text);
    row("floor: a string copied", "ms", 1e3, &Measured::copy);
    row("a key typed at a random place", "us", 1e6, &Measured::typing);
    row("lineOf after those keys", "ns", 1e9, &Measured::lineOfAfterTyping);
    row("those keys deleted, each", "us", 1e6, &Measured::deleting);
    row("gap buffer: the gap moved there", "ms", 1e3, &Measured::gapMove);

    bool same = true;
    for (const Measured &m : results)
        same = same && m.same;
    std::printf("text held as given: %s\n", same ? "yes" : "NO");

    const Measured &largest = results.back();
    std::printf("\nbuffer: %zuk lines in %.1f ms, %.0f MB in %.1f ms, memory %.2fx, undo %.2f ms, redo %.2f ms, "
                "lineOf %.0f ns, key %.1f us, text()/copy %.2fx\n",
                results.front().lines / 1000, Ms(results.front().firstSteps), largest.megabytes, Ms(largest.firstSteps),
                largest.heap, Ms(largest.undo), Ms(largest.redo), Ns(largest.lineOf), Us(largest.typing),
                largest.text / largest.copy);
    return same ? 0 : 1;
}
