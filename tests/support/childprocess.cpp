#include "childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<char *> NullEnded(const std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (const std::string &string : strings)
        pointers.push_back(const_cast<char *>(string.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

void AddStream(posix_spawn_file_actions_t &actions, int fd, const ChildStream &stream)
{
    if (!stream.file.empty()) {
        const int flags = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
        posix_spawn_file_actions_addopen(&actions, fd, stream.file.c_str(), flags, 0600);
    } else if (stream.descriptor >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stream.descriptor, fd);
    } else if (stream.closed) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
}

} // namespace

std::optional<pid_t> StartChild(const std::vector<std::string> &arguments, const ChildSetUp &setUp)
{
    const std::vector<char *> argv = NullEnded(arguments);
    const std::vector<char *> environment = NullEnded(setUp.environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!setUp.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setUp.folder.c_str());
    AddStream(actions, STDIN_FILENO, setUp.input);
    AddStream(actions, STDOUT_FILENO, setUp.output);
    AddStream(actions, STDERR_FILENO, setUp.error);

    // A test runner may ignore or block signals; a command's own handling of them is part of
    // what the tests check.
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
    const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(),
                                     setUp.environment.empty() ? environ : environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    return child;
}

int WaitForChild(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::optional<int> RunChild(const std::vector<std::string> &arguments, const ChildSetUp &setUp,
                            const std::function<void()> &meanwhile)
{
    const std::optional<pid_t> child = StartChild(arguments, setUp);
    if (!child)
        return std::nullopt;
    if (meanwhile)
        meanwhile();
    return WaitForChild(*child);
}
