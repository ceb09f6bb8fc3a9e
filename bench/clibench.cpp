// Times linesift-cli on files, in the same run and on the same generated lists, against
// grep -Fxvf, the usual awk one-liner and comm -23, at 1M x 300k and 10M x 3M lines, with
// every output compared; then reports the command's peak resident memory against its bound,
// with the removal file read from a pipe, a line of 200 MB and a source of 2 GB through a
// pipe; times a removal list made to collide under an unkeyed hash against a random one; last,
// times --decode on the first size's lists in UTF-8 and made GB18030 by iconv, against the
// bytes compared and against iconv piped into the command. Prints a table and a last line for
// scripts/bench.
// With --smoke: 10k x 1k once and a 20 MB pipe, to show that everything builds and agrees.

#include "addresslists.h"
#include "benchfiles.h"
#include "listdata.h"
#include "peercommand.h"
#include "runremoval.h"
#include "smokerun.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Size
{
    const char *label;
    std::size_t sourceLines;
    std::size_t removalLines;
    int cliRuns;
    int peerRuns;
};

struct Measured
{
    Size size;
    double cli = 1e30;
    double cliTwoCores = 0;
    double cliOneCore = 0;
    double grep = 0;
    double awk = 0;
    double comm = 0;
    bool agree = true;
    std::size_t cliPeak = 0;
    std::size_t removalBytes = 0;
};

constexpr std::size_t BytesPerRemovalLine = 24;
constexpr const char *PeakOf = "--peak-of";

// A process's peak resident size counts, from exec on, the memory of the process that started
// it, and this benchmark holds gigabytes of lists. So the command is started by a fresh copy
// of this program, small, which reports the peak of its child: PeakOf REPORT COMMAND...
int ReportPeakOfChild(char **argv)
{
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 127;
    std::ofstream(argv[0]) << static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

// The command's peak resident memory, from one run through ReportPeakOfChild.
std::size_t PeakResident(std::vector<std::string> command, const std::string &outputPath,
                         const std::filesystem::path &folder, const std::function<void(int pipe)> &feed = {})
{
    const std::filesystem::path report = folder / "peak.txt";
    command.insert(command.begin(), {"/proc/self/exe", PeakOf, report});
    if (RunPeerCommand(command, outputPath, feed) < 0)
        return 0;
    std::size_t bytes = 0;
    std::ifstream(report) >> bytes;
    return bytes;
}

double Mb(std::size_t bytes)
{
    return static_cast<double>(bytes) / 1e6;
}

struct ListFiles
{
    std::string expected; // the core's result, with LF breaks
    std::size_t removalBytes = 0;
};

// The lists of the size written as LF files.
ListFiles WriteLists(const Size &size, const std::filesystem::path &source, const std::filesystem::path &removal)
{
    const ListData data = GenerateLists(size.sourceLines, size.removalLines);
    const std::string removalLf = LfForm(data.removal);
    WriteFile(source, LfForm(data.source));
    WriteFile(removal, removalLf);
    return {LfForm(RemainingText(data.source, data.removal)), removalLf.size()};
}

Measured Measure(const Size &size, const std::filesystem::path &folder)
{
    Measured measured{size};
    const std::filesystem::path source = folder / "source.txt";
    const std::filesystem::path removal = folder / "removal.txt";
    const std::filesystem::path output = folder / "output.txt";
    const ListFiles lists = WriteLists(size, source, removal);
    const std::string &expected = lists.expected;
    measured.removalBytes = lists.removalBytes;

    bool agrees = false;
    measured.cli = TimePeer(size.cliRuns, {LINESIFT_CLI, removal, source}, output, expected, agrees);
    measured.agree = agrees;
    measured.cliPeak = PeakResident({LINESIFT_CLI, removal, source}, output, folder);
    // A smaller machine, as taskset makes one of this: the command sizes its threads by the
    // cores it may run on.
    measured.cliTwoCores
        = TimePeer(size.cliRuns, {"taskset", "-c", "0,1", LINESIFT_CLI, removal, source}, output, expected, agrees);
    measured.agree = measured.agree && agrees;
    measured.cliOneCore
        = TimePeer(size.cliRuns, {"taskset", "-c", "0", LINESIFT_CLI, removal, source}, output, expected, agrees);
    measured.agree = measured.agree && agrees;

    measured.grep = TimePeer(size.peerRuns, {"grep", "-Fxvf", removal, source}, output, expected, agrees);
    measured.agree = measured.agree && agrees;
    measured.awk
        = TimePeer(size.peerRuns, {"awk", "NR==FNR{a[$0];next} !($0 in a)", removal, source}, output, expected, agrees);
    measured.agree = measured.agree && agrees;

    // comm needs sorted input and gives sorted, unrepeated lines: it is timed on copies sorted
    // beforehand (not counted) and compared with the command's own output sorted the same way.
    const std::filesystem::path sortedSource = folder / "source.sorted";
    const std::filesystem::path sortedRemoval = folder / "removal.sorted";
    const std::filesystem::path sortedExpected = folder / "expected.sorted";
    WriteFile(output, expected);
    const bool sorted = RunPeerCommand({"sort", "-u", source}, sortedSource) >= 0
                        && RunPeerCommand({"sort", "-u", removal}, sortedRemoval) >= 0
                        && RunPeerCommand({"sort", "-u", output}, sortedExpected) >= 0;
    measured.comm = TimePeer(size.peerRuns, {"comm", "-23", sortedSource, sortedRemoval}, output,
                             ReadFile(sortedExpected), agrees);
    measured.agree = measured.agree && sorted && agrees;
    return measured;
}

bool WriteAll(int pipe, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = write(pipe, bytes.data(), bytes.size());
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The peak resident memory of the command with a source of `total` bytes or more, `bytes`
// over and over, written into its standard input while it runs; its output goes nowhere.
std::size_t PeakThroughPipe(const std::filesystem::path &removal, std::string_view bytes, std::size_t total,
                            const std::filesystem::path &folder)
{
    return PeakResident({LINESIFT_CLI, removal, "-"}, "/dev/null", folder, [&](int pipe) {
        for (std::size_t written = 0; written < total && WriteAll(pipe, bytes); written += bytes.size()) {
        }
    });
}

// The peak with the removal file written into the command's standard input instead.
std::size_t PeakOfRemovalThroughPipe(const std::string &removalLf, const std::filesystem::path &source,
                                     const std::filesystem::path &folder)
{
    return PeakResident({LINESIFT_CLI, "-", source}, "/dev/null", folder, [&](int pipe) { WriteAll(pipe, removalLf); });
}

struct Collisions
{
    std::size_t lines = 0;
    double made = 0;
    double random = 0;
    bool agree = false;
};

// A removal list made in advance to collide under the unkeyed std::hash, each line's first
// slot among the first 4,096 of the table that the set makes for it, against random addresses
// of the same form; the source holds none of them. Under std::hash, 300k such lines took 19 s
// where the random ones took 0.21 s.
Collisions MeasureCollisions(std::size_t sourceLines, std::size_t removalLines, int runs,
                             const std::filesystem::path &folder)
{
    Collisions measured{removalLines};
    const std::size_t slots = std::bit_ceil(removalLines + removalLines / 2);
    const auto write = [&](const std::filesystem::path &path, const std::vector<std::string> &lines) {
        std::string text;
        for (const std::string &line : lines)
            text += line + "\n";
        WriteFile(path, text);
    };
    const std::filesystem::path made = folder / "made.txt";
    const std::filesystem::path random = folder / "random.txt";
    const std::filesystem::path source = folder / "addresses-source.txt";
    const std::filesystem::path output = folder / "output.txt";
    write(made, AddressesCollidingUnderStdHash(removalLines, slots, 4096));
    write(random, RandomAddresses(removalLines));
    const std::string sourceLf = LfForm(GenerateLists(sourceLines, 0).source);
    WriteFile(source, sourceLf);
    bool madeAgrees = false;
    bool randomAgrees = false;
    measured.made = TimePeer(runs, {LINESIFT_CLI, made, source}, output, sourceLf, madeAgrees);
    measured.random = TimePeer(runs, {LINESIFT_CLI, random, source}, output, sourceLf, randomAgrees);
    measured.agree = madeAgrees && randomAgrees;
    return measured;
}

struct Decoding
{
    double bytes = 0;       // UTF-8 files, compared as bytes
    double utf8 = 0;        // the same files under --decode
    double gbSource = 0;    // --decode, the source in GB18030
    double gbBoth = 0;      // --decode, both files in GB18030
    double iconvPipe = 0;   // iconv of the GB18030 source into the command, as bytes
    std::size_t gbPeak = 0; // the peak of gbBoth
    std::size_t fixed = 0;  // the peak of --decode with a removal file of one line
    std::size_t gbRemovalBytes = 0;
    std::size_t removalBytes = 0; // in UTF-8
    bool agree = false;
};

// --decode on lists in UTF-8 and in GB18030 (made by iconv, as a user's would be exported):
// the cost of the first pass and the decoding, and of the GB18030 decoding against iconv's.
Decoding MeasureDecoding(const Size &size, const std::filesystem::path &oneLine, const std::filesystem::path &folder)
{
    Decoding measured;
    const std::filesystem::path source = folder / "decode-source.txt";
    const std::filesystem::path removal = folder / "decode-removal.txt";
    const std::filesystem::path gbSource = folder / "decode-source.gb18030";
    const std::filesystem::path gbRemoval = folder / "decode-removal.gb18030";
    const std::filesystem::path output = folder / "output.txt";
    const ListFiles lists = WriteLists(size, source, removal);
    const std::string &expected = lists.expected;
    measured.removalBytes = lists.removalBytes;
    const bool made = RunPeerCommand({"iconv", "-f", "UTF-8", "-t", "GB18030", source}, gbSource) >= 0
                      && RunPeerCommand({"iconv", "-f", "UTF-8", "-t", "GB18030", removal}, gbRemoval) >= 0;
    measured.gbRemovalBytes = made ? std::filesystem::file_size(gbRemoval) : 0;
    const int runs = size.cliRuns;
    bool agree[5] = {};
    measured.bytes = TimePeer(runs, {LINESIFT_CLI, removal, source}, output, expected, agree[0]);
    measured.utf8 = TimePeer(runs, {LINESIFT_CLI, "--decode", removal, source}, output, expected, agree[1]);
    measured.gbSource = TimePeer(runs, {LINESIFT_CLI, "--decode", removal, gbSource}, output, expected, agree[2]);
    measured.gbBoth = TimePeer(runs, {LINESIFT_CLI, "--decode", gbRemoval, gbSource}, output, expected, agree[3]);
    const std::string pipe
        = "iconv -f GB18030 -t UTF-8 '" + gbSource.string() + "' | '" LINESIFT_CLI "' '" + removal.string() + "' -";
    measured.iconvPipe = TimePeer(runs, {"sh", "-c", pipe}, output, expected, agree[4]);
    measured.gbPeak = PeakResident({LINESIFT_CLI, "--decode", gbRemoval, gbSource}, output, folder);
    // The fixed part under decoding: the blocks and threads, and ICU's converter and data.
    measured.fixed = PeakResident({LINESIFT_CLI, "--decode", oneLine, gbSource}, "/dev/null", folder);
    measured.agree = made && measured.gbPeak > 0 && measured.fixed > 0
                     && std::all_of(std::begin(agree), std::end(agree), [](bool a) { return a; });
    return measured;
}

// The peak with a source of one line of `length` bytes, through a pipe or from a file.
std::size_t PeakOfLongLine(std::size_t length, bool throughPipe, const std::filesystem::path &removal,
                           const std::filesystem::path &folder)
{
    const std::string piece(std::size_t(1) << 20, 'x');
    const auto feed = [&](int pipe) {
        for (std::size_t written = 0; written < length; written += piece.size()) {
            if (!WriteAll(pipe, std::string_view(piece).substr(0, std::min(piece.size(), length - written))))
                return;
        }
        WriteAll(pipe, "\n");
    };
    if (throughPipe)
        return PeakResident({LINESIFT_CLI, removal, "-"}, "/dev/null", folder, feed);
    const std::filesystem::path line = folder / "line.txt";
    const std::string path = line.string();
    {
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file)
            return 0;
        for (std::size_t written = 0; written < length; written += piece.size())
            std::fwrite(piece.data(), 1, std::min(piece.size(), length - written), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
    const std::size_t peak = PeakResident({LINESIFT_CLI, removal, line}, "/dev/null", folder);
    std::filesystem::remove(line);
    return peak;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 3 && std::strcmp(argv[1], PeakOf) == 0)
        return ReportPeakOfChild(argv + 2);
    const bool smoke = IsSmokeRun(argc, argv);
    std::vector<Size> sizes;
    if (smoke)
        sizes.push_back({"10k x 1k", 10'000, 1'000, 1, 1});
    else
        sizes = {{"1M x 300k", 1'000'000, 300'000, 10, 3}, {"10M x 3M", 10'000'000, 3'000'000, 3, 1}};
    const std::filesystem::path folder = MakeScratchFolder();

    std::vector<Measured> results;
    for (const Size &size : sizes)
        results.push_back(Measure(size, folder));

    std::printf("linesift-cli on LF files, %u cores; best of %d (peers: %d) at the first size\n",
                std::thread::hardware_concurrency(), sizes.front().cliRuns, sizes.front().peerRuns);
    std::printf("comm -23 runs on copies sorted beforehand with sort -u; the sorting is not counted\n");
    std::printf("%-10s %9s %9s %9s %9s %9s %9s %9s %11s %11s  %s\n", "lines", "cli ms", "grep ms", "awk ms", "comm ms",
                "grep/cli", "awk/cli", "comm/cli", "cli peak MB", "removal MB", "same lines");
    bool allAgree = true;
    for (const Measured &m : results) {
        allAgree = allAgree && m.agree;
        std::printf("%-10s %9.1f %9.1f %9.1f %9.1f %8.1fx %8.1fx %8.1fx %11.1f %11.1f  %s\n", m.size.label, m.cli * 1e3,
                    m.grep * 1e3, m.awk * 1e3, m.comm * 1e3, m.grep / m.cli, m.awk / m.cli, m.comm / m.cli,
                    Mb(m.cliPeak), Mb(m.removalBytes), m.agree ? "yes" : "NO");
    }

    std::printf("\non fewer cores (taskset)\n%-10s %11s %9s %9s %11s %9s %9s\n", "lines", "2 cores ms", "grep/cli",
                "awk/cli", "1 core ms", "grep/cli", "awk/cli");
    for (const Measured &m : results)
        std::printf("%-10s %11.1f %8.1fx %8.1fx %11.1f %8.1fx %8.1fx\n", m.size.label, m.cliTwoCores * 1e3,
                    m.grep / m.cliTwoCores, m.awk / m.cliTwoCores, m.cliOneCore * 1e3, m.grep / m.cliOneCore,
                    m.awk / m.cliOneCore);

    // The fixed part of the memory: the blocks, their copies and the threads, with the set at
    // its smallest. The first size's source, from a file so that every block is full, against
    // a removal file of one line that every tenth source line is, so that each block's kept
    // lines are copied as in a real run (an empty removal keeps every block whole, handed on as
    // a view, and costs less; a pipe brings smaller blocks). The pipe's removal file is the last
    // size's, which Measure left behind with its source.
    const std::size_t small = smoke ? 2'000'000 : 200'000'000;
    const std::size_t large = smoke ? 20'000'000 : 2'000'000'000;
    const std::filesystem::path removal = folder / "removal.txt";
    const std::filesystem::path empty = folder / "empty.txt";
    const std::filesystem::path oneLine = folder / "one-line.txt";
    WriteFile(empty, "");
    WriteFile(oneLine, "x\n");
    const ListData data = GenerateLists(sizes.front().sourceLines, 0);
    const std::string sourceLf = LfForm(data.source);
    std::string everyTenthRemoved;
    for (std::size_t begin = 0, line = 1; begin < sourceLf.size(); ++line) {
        const std::size_t end = sourceLf.find('\n', begin) + 1;
        everyTenthRemoved.append(sourceLf, begin, end - begin);
        if (line % 9 == 0)
            everyTenthRemoved += "x\n";
        begin = end;
    }
    const std::filesystem::path everyTenthRemovedFile = folder / "every-tenth-removed.txt";
    WriteFile(everyTenthRemovedFile, everyTenthRemoved);
    const std::size_t fixed = PeakResident({LINESIFT_CLI, oneLine, everyTenthRemovedFile}, "/dev/null", folder);
    const auto verdict = [](std::size_t peak, std::size_t bound) {
        const double under = 100.0 * (1.0 - static_cast<double>(peak) / static_cast<double>(bound));
        char text[64];
        std::snprintf(text, sizeof text, peak <= bound ? "within, %.1f %% under" : "OVER by %.1f %%",
                      peak <= bound ? under : -under);
        return std::string(text);
    };
    std::printf("\nresident memory: removal bytes + %zu bytes a removal line + fixed (%.1f MB: a removal of one "
                "line, a tenth of the source)\n",
                BytesPerRemovalLine, Mb(fixed));
    for (const Measured &m : results) {
        const std::size_t bound = m.removalBytes + BytesPerRemovalLine * m.size.removalLines + fixed;
        std::printf("%-10s peak %.1f MB, bound %.1f MB: %s\n", m.size.label, Mb(m.cliPeak), Mb(bound),
                    verdict(m.cliPeak, bound).c_str());
    }

    const Measured &last = results.back();
    const std::size_t removalPipePeak = PeakOfRemovalThroughPipe(ReadFile(removal), folder / "source.txt", folder);
    const std::size_t lastBound = last.removalBytes + BytesPerRemovalLine * last.size.removalLines + fixed;
    std::printf("%-10s removal through a pipe: peak %.1f MB (from the file %.1f MB), bound %.1f MB: %s\n",
                last.size.label, Mb(removalPipePeak), Mb(last.cliPeak), Mb(lastBound),
                verdict(removalPipePeak, lastBound).c_str());
    const std::size_t lineLength = smoke ? 2'000'000 : 200'000'000;
    const std::size_t lineFilePeak = PeakOfLongLine(lineLength, false, empty, folder);
    const std::size_t linePipePeak = PeakOfLongLine(lineLength, true, empty, folder);
    const std::size_t lineBound = fixed + lineLength;
    allAgree = allAgree && fixed > 0 && removalPipePeak > 0 && lineFilePeak > 0 && linePipePeak > 0;
    std::printf("a line of %.0f MB, bound fixed + the line %.1f MB: from a file peak %.1f MB, %s; through a pipe "
                "peak %.1f MB, %s\n",
                Mb(lineLength), Mb(lineBound), Mb(lineFilePeak), verdict(lineFilePeak, lineBound).c_str(),
                Mb(linePipePeak), verdict(linePipePeak, lineBound).c_str());

    const std::size_t smallPeak = PeakThroughPipe(removal, sourceLf, small, folder);
    const std::size_t largePeak = PeakThroughPipe(removal, sourceLf, large, folder);
    allAgree = allAgree && smallPeak > 0 && largePeak > 0;
    std::printf("\nsource through a pipe, removal of %s: %.0f MB of source, peak %.1f MB; %.0f MB, peak %.1f MB\n",
                sizes.back().label, Mb(small), Mb(smallPeak), Mb(large), Mb(largePeak));

    const Collisions collisions
        = MeasureCollisions(sizes.front().sourceLines, smoke ? 3'000 : 300'000, sizes.front().cliRuns, folder);
    allAgree = allAgree && collisions.agree;
    std::printf("\nremoval list of %zu addresses made to collide under std::hash, against a source of %zu lines:\n"
                "made %.1f ms, random %.1f ms: made/random %.2fx\n",
                collisions.lines, sizes.front().sourceLines, collisions.made * 1e3, collisions.random * 1e3,
                collisions.made / collisions.random);

    const Decoding decoding = MeasureDecoding(sizes.front(), oneLine, folder);
    allAgree = allAgree && decoding.agree;
    const std::size_t decodeBound = decoding.gbRemovalBytes + decoding.removalBytes
                                    + BytesPerRemovalLine * sizes.front().removalLines + decoding.fixed;
    std::printf("\n--decode at %s, best of %d (same lines: %s)\n"
                "UTF-8 files as bytes %.1f ms; --decode: UTF-8 files %.1f ms (%.2fx), GB18030 source %.1f ms "
                "(%.2fx), both GB18030 %.1f ms (%.2fx)\n"
                "iconv -f GB18030 | linesift-cli, as bytes: %.1f ms; --decode of the GB18030 source / that %.2fx\n"
                "peak, both GB18030: %.1f MB, bound (GB18030 bytes + UTF-8 bytes + %zu a line + fixed %.1f MB) "
                "%.1f MB: %s\n",
                sizes.front().label, sizes.front().cliRuns, decoding.agree ? "yes" : "NO", decoding.bytes * 1e3,
                decoding.utf8 * 1e3, decoding.utf8 / decoding.bytes, decoding.gbSource * 1e3,
                decoding.gbSource / decoding.bytes, decoding.gbBoth * 1e3, decoding.gbBoth / decoding.bytes,
                decoding.iconvPipe * 1e3, decoding.gbSource / decoding.iconvPipe, Mb(decoding.gbPeak),
                BytesPerRemovalLine, Mb(decoding.fixed), Mb(decodeBound),
                verdict(decoding.gbPeak, decodeBound).c_str());
    std::filesystem::remove_all(folder);

    const Measured &first = results.front();
    std::printf("\ncli: cli/grep %.1fx, cli/awk %.1fx, cli memory %.1fx removal, collide/random %.2fx, "
                "cli --decode GB18030/bytes %.2fx, cli --decode/iconv pipe %.2fx\n",
                first.grep / first.cli, first.awk / first.cli,
                static_cast<double>(last.cliPeak) / static_cast<double>(last.removalBytes),
                collisions.made / collisions.random, decoding.gbSource / decoding.bytes,
                decoding.gbSource / decoding.iconvPipe);
    return allAgree ? 0 : 1;
}
