#include "blockrun.h"

#include "noroomforthreads.h"
#include "randompieces.h"
#include "referenceremoval.h"
#include "runremoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <thread>

namespace {

struct RunOutput
{
    std::string kept;
    RunCounts counts;
    RunReport report;
};

RunOutput RunInBlocks(const std::string &source, const std::string &removal, unsigned cores = UsableCores(),
                      std::size_t blockBytes = FilterBlockBytes)
{
    RunOutput output;
    BlockRun run(source, removal, cores, blockBytes);
    output.counts = run.keepLines([&](std::string_view keptLines) { output.kept.append(keptLines); });
    output.report = run.report(100);
    return output;
}

} // namespace

// Random texts over a small alphabet, so that lines repeat, are empty, hold lone CRs and LFs
// and are prefixes of one another, cut into blocks of a byte or a few and filtered on several
// threads as well as on one: the kept lines are the plain run's byte for byte, and the counts
// are what the plain rule counts.
TEST(BlockRunTest, KeepsAndCountsAsThePlainRuleOnManyRandomTexts)
{
    struct Spread
    {
        unsigned cores;
        std::size_t blockBytes;
    };
    const Spread spreads[] = {{1, FilterBlockBytes}, {1, 1}, {4, 1}, {3, 7}, {8, 64}};
    std::mt19937 random(20261224);
    const std::string alphabet[] = {"a", "b", " ", "\r", "\n", "\r\n", "中", "\r\n\r\n"};
    auto randomText = [&](int pieces) { return RandomPieces(random, alphabet, pieces); };
    for (int round = 0; round < 300; ++round) {
        const std::string source = randomText(round * 3);
        const std::string removal = randomText(round % 40);
        const Spread &spread = spreads[round % std::size(spreads)];
        const RunOutput output = RunInBlocks(source, removal, spread.cores, spread.blockBytes);
        const std::string name = "round " + std::to_string(round) + ", " + std::to_string(spread.cores) + " cores, "
                                 + std::to_string(spread.blockBytes) + "-byte blocks";
        ASSERT_EQ(output.kept, RemainingText(source, removal)) << name;
        ASSERT_EQ(output.kept, ReferenceRemoval(source, removal)) << name;
        const ReferenceCounts expected = ReferenceRunCounts(source, removal);
        ASSERT_EQ(output.counts.read, expected.read) << name;
        ASSERT_EQ(output.counts.kept, expected.kept) << name;
        ASSERT_EQ(output.counts.removed, expected.removed) << name;
        ASSERT_EQ(output.report.counts.read, expected.read) << name;
        ASSERT_EQ(output.report.unmatched.unmatched, expected.unmatched) << name;
    }
}

// The unmatched removal lines are listed in their order with their positions in the removal
// text, a repeated one each time, with the near miss that explains it.
TEST(BlockRunTest, ReportsTheUnmatchedRemovalLinesInOrder)
{
    const RunOutput output = RunInBlocks("a\r\nb\r\nB c", "b\r\nx\r\nb \r\n\r\nx\r\nb c");
    const NearMisses &unmatched = output.report.unmatched;
    EXPECT_EQ(unmatched.unmatched, 5U);
    ASSERT_EQ(unmatched.listed.size(), 5U);
    const std::size_t positions[] = {2, 3, 4, 5, 6};
    const char *lines[] = {"x", "b ", "", "x", "b c"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(unmatched.listed[i].position, positions[i]);
        EXPECT_EQ(unmatched.listed[i].line, lines[i]);
    }
    EXPECT_EQ(unmatched.listed[1].kind, NearMissKind::Edges);
    EXPECT_EQ(unmatched.listed[1].closest, "b");
    EXPECT_EQ(unmatched.listed[4].kind, NearMissKind::Case);
    EXPECT_EQ(unmatched.listed[4].closestPosition, 3U);
    EXPECT_FALSE(unmatched.listed[0].kind.has_value());
}

// A source of many blocks on every core: the blocks' kept lines come in source order, and the
// lines that any worker found are marked.
TEST(BlockRunTest, ManyBlocksOnEveryCoreComeInOrder)
{
    std::string source;
    std::string removal;
    for (int i = 0; i < 200000; ++i) {
        source += "line " + std::to_string(i) + "\r\n";
        if (i % 7 == 0)
            removal += "line " + std::to_string(i) + "\r\n";
    }
    removal += "not in the source";
    const RunOutput output = RunInBlocks(source, removal, std::max(UsableCores(), 4U), 4096);
    EXPECT_TRUE(output.kept == RemainingText(source, removal));
    EXPECT_EQ(output.counts.removed, 200000U / 7 + 1);
    EXPECT_EQ(output.report.unmatched.unmatched, 1U);
}

// A process that cannot start a thread (short of memory, or at its limit of threads) still
// runs the whole text, on its own thread: a worker that fails to start ended the program.
TEST(BlockRunTest, RunsWithoutTheWorkersThatCannotStart)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory counts against the limit of address space";
#endif
    std::string source;
    for (int i = 0; i < 20000; ++i)
        source += "line " + std::to_string(i) + "\r\n";
    const std::string removal = "line 7\r\nline 19999";

    RunOutput output;
    bool threadStarted = true;
    {
        const NoRoomForThreads noRoom;
        ASSERT_TRUE(noRoom.holds());
        try {
            std::thread([] {}).join();
        } catch (const std::system_error &) {
            threadStarted = false;
        }
        output = RunInBlocks(source, removal, 4, 1024);
    }

    ASSERT_FALSE(threadStarted) << "the limit left room for a thread";
    EXPECT_TRUE(output.kept == RemainingText(source, removal));
    EXPECT_EQ(output.counts.removed, 2U);
}

TEST(BlockRunTest, ReportsNothingUnmatchedWhenEveryRemovalLineMatched)
{
    for (const char *removal : {"", "b\r\nb\r\na", "\r\n"}) {
        const RunOutput output = RunInBlocks("a\r\n\r\nb", removal);
        EXPECT_EQ(output.report.unmatched.unmatched, 0U) << removal;
        EXPECT_TRUE(output.report.unmatched.listed.empty()) << removal;
    }
}
