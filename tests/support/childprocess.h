#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One of a child's standard streams: a file opened for it (read for its input, made anew for
// its output), or else a descriptor of this process that it gets a copy of (a pipe's end), or
// else closed for it, or else, with none of these, this process's own.
struct ChildStream
{
    std::string file;
    int descriptor = -1;
    bool closed = false;
};

struct ChildSetUp
{
    std::string folder;                   // its working folder; empty: this process's
    std::vector<std::string> environment; // NAME=value each; empty: this process's
    ChildStream input;
    ChildStream output;
    ChildStream error;
};

// Starts the program arguments[0], looked up in PATH when it names no folder, with the rest as
// its arguments and no shell between. Its signals are as a shell leaves them for a command in
// the foreground: none blocked, and SIGINT, SIGTERM, SIGHUP and SIGPIPE at their defaults
// whatever this process does with them. Gives its process id, or nothing when it could not be
// started.
std::optional<pid_t> StartChild(const std::vector<std::string> &arguments, const ChildSetUp &setUp);

// Waits for a started child to end: its exit status, or -1 when it did not exit by itself.
int WaitForChild(pid_t child);

// Starts a child and waits for it to end. While it runs, `meanwhile` runs here (to write into
// its input, for one). Gives its exit status, -1 when it did not exit by itself, or nothing
// when it could not be started (and `meanwhile` did not run).
std::optional<int> RunChild(const std::vector<std::string> &arguments, const ChildSetUp &setUp,
                            const std::function<void()> &meanwhile = {});
