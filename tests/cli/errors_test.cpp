/*
 * Runs the command in scratch folders and checks what its caller can see: exit status, both output
 * streams and the files left behind. Bad invocations are rows of a table that go through one
 * parameterised test, which sets up the same folder for each row. Unreadable files, a closed
 * standard output, a replaced output file, help and version need other set-ups and have tests of
 * their own. Each test passes its folder to RunCli, so plain file names in the arguments resolve
 * inside it.
 */
#include "clirun.h"
#include "numberedlines.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string OldOutput = "the old output\n";

struct ErrorCase
{
    const char *name;
    std::vector<std::string> arguments;
    // Without the "linesift-cli: " before it and the line break after it, which the test adds.
    std::string message; // the whole of standard error
    StandardOutput output = StandardOutput::Captured;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase; without it a failure prints raw bytes.
void PrintTo(const ErrorCase &c, std::ostream *out)
{
    *out << c.name;
}

class CliErrorTest : public testing::TestWithParam<ErrorCase>
{
};

} // namespace

// In a folder with removal.txt, source.txt, a folder, an old out.txt and link.txt, a link to
// it: status 2, one line
// that names the file and the cause, no output, and the folder as it was: out.txt untouched
// and no file written aside left behind.
TEST_P(CliErrorTest, EndsWithStatusTwoAndOneLineAndTouchesNothing)
{
    const ErrorCase &c = GetParam();
    const ScratchFolder folder;
    folder.write("removal.txt", "a\n");
    folder.write("source.txt", "a\nb\n");
    folder.write("out.txt", OldOutput);
    std::filesystem::create_directory(folder.path() / "folder");
    // The target is relative to the link's own folder, so link.txt is a second name for the
    // out.txt beside it; the row with -o out.txt and --removed link.txt depends on that.
    std::filesystem::create_symlink("out.txt", folder.path() / "link.txt");
    const std::vector<std::string> before = folder.names();

    const CliRun run = RunCli(c.arguments, folder.path(), "", c.output);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "linesift-cli: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    // The list of names alone would not show an out.txt that was emptied or rewritten in place.
    EXPECT_EQ(folder.read("out.txt"), OldOutput);
    EXPECT_EQ(folder.names(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrorTest,
    testing::Values(
        ErrorCase{"unknown_option", {"--frobnicate", "removal.txt"}, "unknown option --frobnicate; see linesift-cli --help"},
        ErrorCase{"option_without_its_file", {"removal.txt", "source.txt", "-o"}, "option -o needs a FILE; see linesift-cli --help"},
        ErrorCase{"no_removal", {}, "no REMOVAL file given; see linesift-cli --help"},
        ErrorCase{"standard_input_twice", {"-o", "out.txt", "-"}, "standard input cannot be both REMOVAL and a SOURCE"},
        ErrorCase{"missing_removal", {"-o", "out.txt", "missing.txt", "source.txt"}, "missing.txt: No such file or directory"},
        ErrorCase{"missing_second_source", {"-o", "out.txt", "removal.txt", "source.txt", "missing.txt"}, "missing.txt: No such file or directory"},
        ErrorCase{"removal_is_a_folder", {"-o", "out.txt", "folder", "source.txt"}, "folder: Is a directory"},
        ErrorCase{"source_is_a_folder", {"-o", "out.txt", "removal.txt", "folder"}, "folder: Is a directory"},
        ErrorCase{"output_is_a_folder", {"-o", "folder", "removal.txt", "source.txt"}, "folder: Is a directory"},
        ErrorCase{"output_in_a_missing_folder", {"-o", "missing/out.txt", "removal.txt", "source.txt"}, "missing/out.txt: No such file or directory"},
        ErrorCase{"removed_lines_to_a_full_disk", {"-o", "out.txt", "--removed", "/dev/full", "removal.txt", "source.txt"}, "/dev/full: No space left on device"},
        ErrorCase{"standard_output_on_a_full_disk", {"removal.txt", "source.txt"}, "standard output: No space left on device", StandardOutput::FullDisk},
        ErrorCase{"both_outputs_one_new_file", {"-o", "new.txt", "--removed", "./new.txt", "removal.txt", "source.txt"}, "./new.txt: named by both -o and --removed"},
        ErrorCase{"both_outputs_one_old_file", {"-o", "out.txt", "--removed", "link.txt", "removal.txt", "source.txt"}, "link.txt: named by both -o and --removed"},
        ErrorCase{"output_is_a_source", {"-o", "source.txt", "removal.txt", "source.txt"}, "source.txt: input file is also the output"},
        ErrorCase{"removed_lines_to_the_removal", {"-o", "out.txt", "--removed", "removal.txt", "removal.txt", "source.txt"}, "removal.txt: input file is also the output"}),
    [](const testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });
// clang-format on

// As the removal file and as a source. Root reads every file through the capabilities that
// override permissions; dropped from this process's bounding set, the command started from it
// has them no more.
TEST(CliErrorTest, AnUnreadableFileIsNamed)
{
    // Either capability alone is enough to read a file of mode 0, so both must go. Only a run as
    // root tries the drop, and the test is skipped if one of the two fails. The drop lasts for the
    // rest of this test process.
    if (geteuid() == 0
        && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) != 0 || prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH) != 0))
        GTEST_SKIP() << "root that cannot give up reading every file";
    const ScratchFolder folder;
    folder.write("removal.txt", "a\n");
    folder.write("source.txt", "b\n");
    chmod((folder.path() / "removal.txt").c_str(), 0);
    // First removal.txt is the removal file and standard input the source; then source.txt is the
    // removal file and removal.txt the source. The message is the same for both.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"removal.txt", "-"}, std::vector<std::string>{"source.txt", "removal.txt"}}) {
        const CliRun run = RunCli(arguments, folder.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "linesift-cli: removal.txt: Permission denied\n");
    }
}

// As with `| head`: the reader went away, so there is no one to tell and nothing to say.
TEST(CliErrorTest, AClosedStandardOutputEndsQuietly)
{
    const ScratchFolder folder;
    // An empty removal file removes nothing, so the command has kept lines to write into the
    // closed pipe.
    folder.write("removal.txt", "");
    const CliRun run = RunCli({"removal.txt"}, folder.path(), NumberedLines(100000, "\n"), StandardOutput::ClosedPipe);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "");
}

TEST(CliOutputTest, OutputFileTakesItsNameWhenCompleteWithTheOldPermissions)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "a\n");
    folder.write("source.txt", "a\nb\n");
    folder.write("out.txt", OldOutput);
    chmod((folder.path() / "out.txt").c_str(), 0640);
    const CliRun run = RunCli({"-o", "out.txt", "--count", "removal.txt", "source.txt"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.read("out.txt"), "b\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.txt", "removal.txt", "source.txt"}));
    struct stat status
    {
    };
    ASSERT_EQ(stat((folder.path() / "out.txt").c_str(), &status), 0);
    // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    // The line a is removed and b is kept, hence 2, 1 and 1; the rest of the message is not
    // compared.
    EXPECT_TRUE(run.err.starts_with("linesift-cli: 2 lines read, 1 kept, 1 removed, ")) << run.err;
}

TEST(CliOutputTest, HelpSaysTheRuleAndVersionIsTheProjects)
{
    const ScratchFolder folder;
    const CliRun help = RunCli({"--help"}, folder.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("a CR just before that LF belongs to the line break"), std::string::npos);
    EXPECT_NE(help.out.find("--window-rule"), std::string::npos);
    EXPECT_NE(help.out.find("--encoding NAME"), std::string::npos);
    const CliRun version = RunCli({"--version"}, folder.path());
    EXPECT_EQ(version.status, 0);
    // PROJECT_VERSION must be a string literal, as the compiler joins it to the literals on either
    // side.
    EXPECT_EQ(version.out, "linesift-cli " PROJECT_VERSION "\n");
}
