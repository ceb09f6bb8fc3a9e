/*
 * Starts linesift-cli as a child process and hands its output and its end to the tests. RunCli
 * runs it to its end and then reads the files that captured its output; CliProcess keeps it
 * running behind two pipes, so that a test can write, read and send signals in turns. Both go
 * through StartCli, and both keep captured streams in a ScratchFolder apart from the command's
 * working folder.
 */
#include "clirun.h"

#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// A minute: far longer than anything here takes, short enough for a held-back line to fail.
constexpr std::chrono::seconds Patience(60);

std::vector<std::string> CliCommand(const std::vector<std::string> &arguments)
{
    std::vector<std::string> command{LINESIFT_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

pid_t StartCli(const std::vector<std::string> &arguments, const ChildSetUp &setUp)
{
    const std::optional<pid_t> child = StartChild(CliCommand(arguments), setUp);
    if (!child)
        throw std::runtime_error("could not start " LINESIFT_CLI);
    return *child;
}

} // namespace

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "linesift-cli-test-XXXXXX").string();
    // mkdtemp puts the name it chose in place of the X's, in pattern itself, so m_path is taken
    // from it afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::write(const std::string &name, const std::string &bytes) const
{
    std::ofstream(m_path / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that is not there reads as empty, which RunCli relies on when a stream was closed or sent
// elsewhere.
std::string ScratchFolder::read(const std::string &name) const
{
    std::ostringstream bytes;
    bytes << std::ifstream(m_path / name, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

std::vector<std::string> ScratchFolder::names() const
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

CliRun RunCli(const std::vector<std::string> &arguments, const std::filesystem::path &folder, const std::string &input,
              StandardOutput output)
{
    return RunCli(arguments, folder, CliStreams{input, false, output});
}

CliRun RunCli(const std::vector<std::string> &arguments, const std::filesystem::path &folder, const CliStreams &streams)
{
    // The captured streams live apart from `folder`, whose contents the tests check.
    const ScratchFolder captured;
    captured.write("in", streams.input);
    const std::string in = captured.path() / "in";
    const std::string out = captured.path() / "out";
    const std::string err = captured.path() / "err";

    ChildSetUp setUp;
    setUp.folder = folder;
    if (streams.inputClosed)
        setUp.input.closed = true;
    else
        setUp.input.file = in;
    if (streams.errorClosed)
        setUp.error.closed = true;
    else
        setUp.error.file = err;
    int closedPipe[2] = {-1, -1};
    if (streams.output == StandardOutput::ClosedPipe) {
        if (pipe(closedPipe) != 0)
            throw std::runtime_error("pipe failed");
        // With the reading end gone before the start, the command's writes meet a pipe without a
        // reader. The writing end stays open here until the child has been started with it.
        close(closedPipe[0]);
        setUp.output.descriptor = closedPipe[1];
    } else if (streams.output == StandardOutput::Closed) {
        setUp.output.closed = true;
    } else {
        setUp.output.file = streams.output == StandardOutput::FullDisk ? "/dev/full" : out;
    }

    const pid_t child = StartCli(arguments, setUp);
    if (closedPipe[1] >= 0)
        close(closedPipe[1]);
    const int status = WaitForChild(child);
    return {status, captured.read("out"), captured.read("err")};
}

CliProcess::CliProcess(const std::vector<std::string> &arguments, const std::filesystem::path &folder)
{
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    // Close-on-exec keeps the test's own ends out of the command: holding a copy of input[1], it
    // would never see its standard input end after closeInput().
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const ChildSetUp setUp{folder.string(), {}, {{}, input[0]}, {{}, output[1]}, {m_streams.path() / "err"}};
    m_pid = StartCli(arguments, setUp);
    // The command is running with these ends by now. Were output[1] left open here, read() would
    // not report the end of the output when the command ends.
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    m_output = output[0];
}

CliProcess::~CliProcess()
{
    // wait() sets m_pid to -1 once it has collected the child, so neither call can reach another
    // process that was given the same number.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    closeInput();
    close(m_output);
}

void CliProcess::write(std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_input, bytes.data(), bytes.size());
        if (written <= 0)
            throw std::runtime_error("the command's input is closed");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void CliProcess::closeInput()
{
    if (m_input >= 0)
        close(m_input);
    m_input = -1;
}

// What came earlier counts too: the whole of m_out must end with `ending`, and bytes that arrive
// past it make the loop read on. The deadline is for the whole call, so output that keeps
// trickling in does not extend it.
bool CliProcess::readUntil(std::string_view ending)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!std::string_view(m_out).ends_with(ending)) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{m_output, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char bytes[4096];
        const ssize_t got = read(m_output, bytes, sizeof bytes);
        if (got <= 0)
            return false;
        m_out.append(bytes, static_cast<std::size_t>(got));
    }
    return true;
}

void CliProcess::signal(int signal) const
{
    kill(m_pid, signal);
}

CliProcess::End CliProcess::wait()
{
    int status = 0;
    // waitpid with WNOHANG gives 0 while the child runs, so WaitUntil can ask again until its time
    // is over.
    if (!WaitUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }))
        return {}; // still running; the destructor kills it
    m_pid = -1;
    if (WIFSIGNALED(status))
        return {-1, WTERMSIG(status)};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0};
}

bool WaitUntil(const std::function<bool()> &ready)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
