#include "clirun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string OldOutput = "the old output\n";

struct StreamCase
{
    const char *name;
    std::vector<std::string> arguments;
    CliStreams streams;
    int status;
    std::string out;     // on standard output
    std::string err;     // the whole of standard error
    std::string outFile; // out.txt afterwards
};

void PrintTo(const StreamCase &c, std::ostream *out)
{
    *out << c.name;
}

class CliStandardStreamTest : public testing::TestWithParam<StreamCase>
{
};

const CliStreams InputClosed{"", true};
const CliStreams OutputClosed{"", false, StandardOutput::Closed};
const CliStreams ErrorClosed{"", false, StandardOutput::Captured, true};
const CliStreams FullDisk{"", false, StandardOutput::FullDisk};

} // namespace

// A standard stream that the command was started without fails where it is used, as a
// closed one does, and no file opened later takes its place: the first SOURCE is never read as
// standard input, nor is out.txt. Where the stream is not used the run goes on.
TEST_P(CliStandardStreamTest, AClosedStreamFailsWhereItIsUsed)
{
    const StreamCase &c = GetParam();
    const ScratchFolder folder;
    folder.write("removal.txt", "a\n");
    folder.write("source.txt", "a\nb\n");
    folder.write("out.txt", OldOutput);
    const CliRun run = RunCli(c.arguments, folder.path(), c.streams);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(folder.read("out.txt"), c.outFile);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.txt", "removal.txt", "source.txt"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CliStandardStreamTest,
    testing::Values(
        StreamCase{"closed_input_as_removal", {"-", "source.txt", "source.txt"}, InputClosed, 2, "", "linesift-cli: standard input: Bad file descriptor\n", OldOutput},
        StreamCase{"closed_input_as_source", {"-o", "out.txt", "removal.txt"}, InputClosed, 2, "", "linesift-cli: standard input: Bad file descriptor\n", OldOutput},
        StreamCase{"closed_input_unused", {"removal.txt", "source.txt"}, InputClosed, 0, "b\n", "", OldOutput},
        StreamCase{"closed_output", {"removal.txt", "source.txt"}, OutputClosed, 2, "", "linesift-cli: standard output: Bad file descriptor\n", OldOutput},
        StreamCase{"closed_output_unused", {"-o", "out.txt", "removal.txt", "source.txt"}, OutputClosed, 0, "", "", "b\n"},
        StreamCase{"closed_error_unused", {"-o", "out.txt", "-", "source.txt"}, {"a\n", false, StandardOutput::Captured, true}, 0, "", "", "b\n"},
        StreamCase{"closed_error_and_a_missing_file", {"-o", "out.txt", "removal.txt", "missing.txt"}, ErrorClosed, 2, "", "", OldOutput},
        StreamCase{"help_to_a_closed_output", {"--help"}, OutputClosed, 2, "", "linesift-cli: standard output: Bad file descriptor\n", OldOutput},
        StreamCase{"help_to_a_full_disk", {"--help"}, FullDisk, 2, "", "linesift-cli: standard output: No space left on device\n", OldOutput},
        StreamCase{"version_to_a_full_disk", {"--version"}, FullDisk, 2, "", "linesift-cli: standard output: No space left on device\n", OldOutput}),
    [](const testing::TestParamInfo<StreamCase> &info) { return std::string(info.param.name); });
// clang-format on

// Lines that come one at a time through a pipe are written as each comes, as grep
// --line-buffered writes them: the next line is sent only once the command has written the
// one before, so a command that held lines back until a block filled would never finish.
TEST(CliPipeTest, LinesThatTrickleThroughAPipeAreWrittenAsTheyCome)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "removed\n");
    CliProcess cli({"removal.txt"}, folder.path());
    // A first line shorter than a byte-order mark, and a removed line in between.
    for (const auto &[sent, written] : std::vector<std::pair<std::string, std::string>>{
             {"1\n", "1\n"}, {"two\r\n", "two\r\n"}, {"removed\nthree\n", "three\n"}, {"four\n", "four\n"}}) {
        const std::string before = cli.out();
        cli.write(sent);
        ASSERT_TRUE(cli.readUntil(before + written)) << "written so far: " << cli.out();
    }
    cli.write("last, without a break");
    cli.closeInput();
    ASSERT_TRUE(cli.readUntil("four\nlast, without a break"));
    const CliProcess::End end = cli.wait();
    EXPECT_EQ(end.status, 0) << cli.err();
}

// Through a pipe the removal file arrives in reads of a pipe's size and is held whole.
TEST(CliPipeTest, ARemovalFileThroughAPipeIsReadWhole)
{
    const ScratchFolder folder;
    std::string source;
    std::string removal;
    std::string kept;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        source += line;
        (i % 3 == 0 ? removal : kept) += line;
    }
    folder.write("source.txt", source);
    CliProcess cli({"-", "source.txt"}, folder.path());
    cli.write(removal);
    cli.closeInput();
    ASSERT_TRUE(cli.readUntil(kept.substr(kept.size() - 20)));
    EXPECT_EQ(cli.wait().status, 0) << cli.err();
    EXPECT_EQ(cli.out(), kept);
}
