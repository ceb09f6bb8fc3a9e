// Times the removal core (split, membership, output) on generated lists of three sizes and
// compares it, in the same run and on the same data, with grep -Fxvf and the usual awk
// one-liner. Prints a table, the growth with n + m, and a last line for scripts/bench.
// With --smoke: the smallest size once, to show that everything builds and agrees.

#include "benchfiles.h"
#include "bestseconds.h"
#include "listdata.h"
#include "peercommand.h"
#include "runremoval.h"
#include "smokerun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Size
{
    const char *label;
    std::size_t sourceLines;
    std::size_t removalLines;
};

struct Measured
{
    Size size;
    double core = 0;
    double grep = 0;
    double awk = 0;
    bool grepAgrees = false;
    bool awkAgrees = false;
};

Measured Measure(const Size &size, int repetitions, const std::filesystem::path &folder)
{
    const ListData data = GenerateLists(size.sourceLines, size.removalLines);
    Measured measured{size};

    Text result;
    measured.core = BestSeconds(repetitions, [&] { result = RemainingText(data.source, data.removal); });

    const std::filesystem::path source = folder / "source.txt";
    const std::filesystem::path removal = folder / "removal.txt";
    const std::filesystem::path output = folder / "output.txt";
    WriteFile(source, LfForm(data.source));
    WriteFile(removal, LfForm(data.removal));
    const std::string expected = LfForm(result);

    measured.grep = TimePeer(repetitions, {"grep", "-Fxvf", removal, source}, output, expected, measured.grepAgrees);
    measured.awk = TimePeer(repetitions, {"awk", "NR==FNR{a[$0];next} !($0 in a)", removal, source}, output, expected,
                            measured.awkAgrees);
    return measured;
}

double Ms(double seconds)
{
    return seconds * 1000;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = IsSmokeRun(argc, argv);
    std::vector<Size> sizes{{"10k x 1k", 10'000, 1'000}};
    if (!smoke) {
        sizes.push_back({"100k x 30k", 100'000, 30'000});
        sizes.push_back({"1M x 300k", 1'000'000, 300'000});
    }
    const int repetitions = smoke ? 1 : 5;

    const std::filesystem::path folder = MakeScratchFolder();

    std::vector<Measured> results;
    for (const Size &size : sizes)
        results.push_back(Measure(size, repetitions, folder));
    std::filesystem::remove_all(folder);

    std::printf("core run (split + membership + output), best of %d, peers in the C locale on LF files\n", repetitions);
    std::printf("%-12s %10s %10s %10s %10s %10s  %s\n", "lines", "core ms", "grep ms", "awk ms", "grep/core",
                "awk/core", "same lines");
    bool allAgree = true;
    for (const Measured &m : results) {
        const bool agree = m.grepAgrees && m.awkAgrees;
        allAgree = allAgree && agree;
        std::printf("%-12s %10.1f %10.1f %10.1f %9.1fx %9.1fx  %s\n", m.size.label, Ms(m.core), Ms(m.grep), Ms(m.awk),
                    m.grep / m.core, m.awk / m.core,
                    agree          ? "yes"
                    : m.grepAgrees ? "NO (awk differs)"
                                   : "NO (grep differs)");
    }

    std::printf("\ngrowth of the core: O(n + m) keeps the time per line flat\n");
    std::printf("%-12s %10s %10s %12s %14s\n", "lines", "n + m", "core ms", "ns per line", "time x / lines x");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Measured &m = results[i];
        const double lines = static_cast<double>(m.size.sourceLines + m.size.removalLines);
        std::printf("%-12s %10.0f %10.1f %12.1f", m.size.label, lines, Ms(m.core), m.core * 1e9 / lines);
        if (i > 0) {
            const Measured &before = results[i - 1];
            const double linesBefore = static_cast<double>(before.size.sourceLines + before.size.removalLines);
            std::printf(" %14.2f", (m.core / before.core) / (lines / linesBefore));
        }
        std::printf("\n");
    }

    const Measured &largest = results.back();
    std::printf("\ncore: grep/core %.1fx, awk/core %.1fx\n", largest.grep / largest.core, largest.awk / largest.core);
    return allAgree ? 0 : 1;
}
