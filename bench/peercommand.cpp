#include "peercommand.h"

#include "benchfiles.h"
#include "childprocess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>

double RunPeerCommand(const std::vector<std::string> &arguments, const std::string &outputPath,
                      const std::function<void(int pipe)> &feed)
{
    std::string path = "PATH=";
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing sets the environment while the benchmark runs
    if (const char *inherited = std::getenv("PATH"))
        path += inherited;
    ChildSetUp setUp{{}, {path, "LC_ALL=C"}, {}, {outputPath}, {}};

    int input[2] = {-1, -1};
    if (feed) {
        if (pipe2(input, O_CLOEXEC) != 0)
            return -1;
        setUp.input.descriptor = input[0];
    }
    const auto feedInput = [&] {
        close(input[0]);
        // A reader that ends early must not end the benchmark with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        feed(input[1]);
        close(input[1]);
    };

    const auto start = std::chrono::steady_clock::now();
    const std::optional<int> status = RunChild(arguments, setUp, feed ? std::function<void()>(feedInput) : nullptr);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (feed && !status) {
        close(input[0]);
        close(input[1]);
    }
    // grep exits 1 when it selected no line, which is a result like any other.
    if (!status || *status < 0 || *status > 1)
        return -1;
    return elapsed.count();
}

double TimePeer(int repetitions, const std::vector<std::string> &command, const std::filesystem::path &output,
                const std::string &expected, bool &agrees)
{
    double best = 1e30;
    agrees = true;
    for (int i = 0; i < repetitions; ++i) {
        const double seconds = RunPeerCommand(command, output);
        if (seconds < 0) {
            agrees = false;
            return 0;
        }
        best = std::min(best, seconds);
    }
    agrees = ReadFile(output) == expected;
    return best;
}
