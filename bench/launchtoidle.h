#pragma once

#include <string>
#include <vector>

// How long a program with a window takes from its start until it is idle, as a user waits for
// an editor to open a file. Idle is the later of two moments: its window shown (viewable, and
// so found by xdotool among the visible windows of its process id, on DISPLAY's server), and
// the last time its processor time (user and system, of all its threads, from /proc/PID/stat,
// counted in ticks of 10 ms) was seen to grow, once it has then not grown for a settled
// interval of half a second. The interval is not counted. Both are polled every 10 ms, which
// is the figure's resolution. The program is ended with SIGTERM afterwards.
struct LaunchToIdle
{
    bool started = false; // false: the program is not there, or could not be run
    double seconds = -1;  // negative: it ended by itself, or was not idle within a minute
};

// Runs arguments[0] (looked up in PATH) with this process's environment, each NAME=value of
// `overrides` set on top.
LaunchToIdle TimeLaunchToIdle(const std::vector<std::string> &arguments, const std::vector<std::string> &overrides);
