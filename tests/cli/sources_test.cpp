#include "clirun.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Each source is opened when its turn comes: under the usual limit of 1,024 open files, 1,500
// sources pass.
TEST(CliSourcesTest, MoreSourcesThanTheLimitOfOpenFilesPass)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "line 2\n");
    std::vector<std::string> arguments{"removal.txt"};
    std::string kept;
    for (int i = 1; i <= 1500; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        arguments.push_back(std::to_string(i) + ".txt");
        folder.write(arguments.back(), line);
        if (i != 2)
            kept += line;
    }
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit usual{std::min<rlim_t>(1024, limit.rlim_max), limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &usual), 0);
    const CliRun run = RunCli(arguments, folder.path());
    setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kept);
}

// A source that is there when the run starts but gone when its turn comes ends the run with
// status 2 and its name; the output written so far is removed, the old out.txt kept.
TEST(CliSourcesTest, ASourceGoneByItsTurnFailsAndLeavesTheOldOutput)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "x\n");
    folder.write("later.txt", "later\n");
    folder.write("out.txt", "the old output\n");
    CliProcess cli({"-o", "out.txt", "removal.txt", "-", "later.txt"}, folder.path());
    cli.write("first\n");
    // Under way: the first line is in the file aside, while the run waits on the pipe.
    const auto asideHoldsTheFirstLine = [&] {
        for (const std::string &name : folder.names()) {
            if (name.starts_with(".out.txt.") && folder.read(name) == "first\n")
                return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil(asideHoldsTheFirstLine));
    std::filesystem::remove(folder.path() / "later.txt");
    cli.closeInput();

    EXPECT_EQ(cli.wait().status, 2);
    EXPECT_EQ(cli.err(), "linesift-cli: later.txt: No such file or directory\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.txt", "removal.txt"}));
    EXPECT_EQ(folder.read("out.txt"), "the old output\n");
}
