#include "childprocess.h"

#include <fcntl.h>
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
    }
}

} // namespace

std::optional<int> RunChild(const std::vector<std::string> &arguments, const ChildSetUp &setUp,
                            const std::function<void()> &meanwhile)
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

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(),
                                     setUp.environment.empty() ? environ : environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    if (meanwhile)
        meanwhile();
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
