#include "peercommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

double RunPeerCommand(const std::vector<std::string> &arguments, const std::string &outputPath)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    std::string path = "PATH=";
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing sets the environment while the benchmark runs
    if (const char *inherited = std::getenv("PATH"))
        path += inherited;
    std::string locale = "LC_ALL=C";
    char *environment[] = {path.data(), locale.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // grep exits 1 when it selected no line, which is a result like any other.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return elapsed.count();
}
