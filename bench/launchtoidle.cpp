#include "launchtoidle.h"

#include "childprocess.h"
#include "processorticks.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool WindowShown(pid_t process)
{
    const ChildSetUp quiet{{}, {}, {}, {"/dev/null"}, {"/dev/null"}};
    return RunChild({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process)}, quiet) == 0;
}

std::vector<std::string> Environment(const std::vector<std::string> &overrides)
{
    std::vector<std::string> environment;
    const auto name = [](const std::string &entry) { return entry.substr(0, entry.find('=') + 1); };
    for (char **entry = environ; *entry; ++entry) {
        bool overridden = false;
        for (const std::string &override : overrides)
            overridden = overridden || name(override) == name(*entry);
        if (!overridden)
            environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), overrides.begin(), overrides.end());
    return environment;
}

} // namespace

LaunchToIdle TimeLaunchToIdle(const std::vector<std::string> &arguments, const std::vector<std::string> &overrides)
{
    constexpr auto poll = std::chrono::milliseconds(10);
    constexpr auto settled = std::chrono::milliseconds(500);
    constexpr auto limit = std::chrono::seconds(60);

    const ChildSetUp setUp{{}, Environment(overrides), {"/dev/null"}, {"/dev/null"}, {"/dev/null"}};
    const Clock::time_point start = Clock::now();
    const std::optional<pid_t> child = StartChild(arguments, setUp);
    if (!child)
        return {};

    LaunchToIdle result{true, -1};
    std::optional<Clock::time_point> shown;
    Clock::time_point lastGrowth = start;
    long long ticks = 0;
    for (;;) {
        const Clock::time_point now = Clock::now();
        const long long used = ProcessorTicks(*child);
        if (used < 0 || now - start > limit)
            break;
        if (used != ticks) {
            ticks = used;
            lastGrowth = now;
        }
        if (!shown && WindowShown(*child))
            shown = Clock::now();
        if (shown && now - lastGrowth >= settled) {
            result.seconds = std::chrono::duration<double>(std::max(*shown, lastGrowth) - start).count();
            break;
        }
        std::this_thread::sleep_for(poll);
    }
    kill(*child, SIGTERM);
    WaitForChild(*child);
    return result;
}
