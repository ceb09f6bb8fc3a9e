#include "blockrun.h"

#include "referenceremoval.h"
#include "runremoval.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct RunOutput
{
    std::string kept;
    RunCounts counts;
    RunReport report;
};

RunOutput RunInBlocks(const std::string &source, const std::string &removal)
{
    RunOutput output;
    BlockRun run(source, removal);
    output.counts = run.keepLines([&](std::string_view keptLines) { output.kept.append(keptLines); });
    output.report = run.report(100);
    return output;
}

} // namespace

// Random texts over a small alphabet, so that lines repeat, are empty, hold lone CRs and LFs
// and are prefixes of one another: the kept lines are the plain run's byte for byte, and the
// counts are what the plain rule counts.
TEST(BlockRunTest, KeepsAndCountsAsThePlainRuleOnManyRandomTexts)
{
    std::mt19937 random(20261224);
    const std::string alphabet[] = {"a", "b", " ", "\r", "\n", "\r\n", "中", "\r\n\r\n"};
    auto randomText = [&](int pieces) {
        std::string text;
        std::uniform_int_distribution<int> pick(0, 7);
        for (int i = 0; i < pieces; ++i)
            text += alphabet[pick(random)];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        const std::string source = randomText(round * 3);
        const std::string removal = randomText(round % 40);
        const RunOutput output = RunInBlocks(source, removal);
        ASSERT_EQ(output.kept, RemainingText(source, removal)) << "round " << round;
        ASSERT_EQ(output.kept, ReferenceRemoval(source, removal)) << "round " << round;
        const ReferenceCounts expected = ReferenceRunCounts(source, removal);
        ASSERT_EQ(output.counts.read, expected.read) << "round " << round;
        ASSERT_EQ(output.counts.kept, expected.kept) << "round " << round;
        ASSERT_EQ(output.counts.removed, expected.removed) << "round " << round;
        ASSERT_EQ(output.report.counts.read, expected.read) << "round " << round;
        ASSERT_EQ(output.report.unmatched.unmatched, expected.unmatched) << "round " << round;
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

TEST(BlockRunTest, ReportsNothingUnmatchedWhenEveryRemovalLineMatched)
{
    for (const char *removal : {"", "b\r\nb\r\na", "\r\n"}) {
        const RunOutput output = RunInBlocks("a\r\n\r\nb", removal);
        EXPECT_EQ(output.report.unmatched.unmatched, 0U) << removal;
        EXPECT_TRUE(output.report.unmatched.listed.empty()) << removal;
    }
}
