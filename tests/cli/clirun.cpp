#include "clirun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

// Starts the command with the streams that `actions` sets up, its signals as a shell leaves
// them for a command in the foreground: none ignored, none blocked.
pid_t Spawn(const std::vector<std::string> &arguments, posix_spawn_file_actions_t &actions)
{
    std::vector<char *> argv{const_cast<char *>(LINESIFT_CLI)};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, LINESIFT_CLI, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        throw std::runtime_error("could not start " LINESIFT_CLI);
    return child;
}

} // namespace

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "linesift-cli-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::write(const std::string &name, const std::string &bytes) const
{
    std::ofstream(m_path / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (!streams.inputClosed)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    else
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    if (streams.errorClosed)
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int closedPipe[2] = {-1, -1};
    if (streams.output == StandardOutput::ClosedPipe) {
        if (pipe(closedPipe) != 0)
            throw std::runtime_error("pipe failed");
        close(closedPipe[0]);
        posix_spawn_file_actions_adddup2(&actions, closedPipe[1], STDOUT_FILENO);
    } else if (streams.output == StandardOutput::Closed) {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else {
        const char *target = streams.output == StandardOutput::FullDisk ? "/dev/full" : out.c_str();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, target, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }

    const pid_t child = Spawn(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (closedPipe[1] >= 0)
        close(closedPipe[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, captured.read("out"), captured.read("err")};
}

CliProcess::CliProcess(const std::vector<std::string> &arguments, const std::filesystem::path &folder)
{
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const std::string err = m_streams.path() / "err";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    m_pid = Spawn(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    m_output = output[0];
}

CliProcess::~CliProcess()
{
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
