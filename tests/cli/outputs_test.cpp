#include "clirun.h"

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CliSignalTest : public testing::TestWithParam<int>
{
};

} // namespace

// A run that a signal ends while it writes out.txt aside removes the file aside and ends as
// the signal ends a process; the old out.txt stays as it was.
TEST_P(CliSignalTest, ARunEndedByASignalLeavesNoFileAside)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "a\n");
    folder.write("out.txt", "the old output\n");
    const std::vector<std::string> before = folder.names();
    // The source is the pipe, which the run waits on once it has made its file aside.
    CliProcess cli({"-o", "out.txt", "removal.txt"}, folder.path());
    cli.write("b\n");
    ASSERT_TRUE(WaitUntil([&] { return folder.names().size() > before.size(); })) << "no file aside";

    cli.signal(GetParam());
    const CliProcess::End end = cli.wait();
    EXPECT_EQ(end.signal, GetParam());
    EXPECT_EQ(folder.names(), before);
    EXPECT_EQ(folder.read("out.txt"), "the old output\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignalTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == SIGINT ? "SIGINT" : info.param == SIGTERM ? "SIGTERM" : "SIGHUP";
                         });

// -o through a link writes the file that the link names, as the shell's > does, and the link
// stays a link.
TEST(CliOutputLinkTest, ALinkIsFollowedToItsFile)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "a\n");
    folder.write("source.txt", "a\nb\n");
    std::filesystem::create_directory(folder.path() / "elsewhere");
    folder.write("elsewhere/out.txt", "the old output\n");
    std::filesystem::create_symlink("elsewhere/out.txt", folder.path() / "link.txt");
    const CliRun run = RunCli({"-o", "link.txt", "removal.txt", "source.txt"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.txt"));
    EXPECT_EQ(folder.read("elsewhere/out.txt"), "b\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"elsewhere", "link.txt", "removal.txt", "source.txt"}));
}
