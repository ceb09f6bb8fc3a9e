#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A folder of its own for one test, removed with everything in it at the end.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    void write(const std::string &name, const std::string &bytes) const;
    std::string read(const std::string &name) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path m_path;
};

// Where the command's standard output goes.
enum class StandardOutput { Captured, ClosedPipe, FullDisk, Closed };

// The command's standard streams: its input, or descriptor 0 closed; its output; and whether
// descriptor 2 is closed.
struct CliStreams
{
    std::string input;
    bool inputClosed = false;
    StandardOutput output = StandardOutput::Captured;
    bool errorClosed = false;
};

struct CliRun
{
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the real linesift-cli as a process in `folder`, with `input` as its standard input.
CliRun RunCli(const std::vector<std::string> &arguments, const std::filesystem::path &folder,
              const std::string &input = {}, StandardOutput output = StandardOutput::Captured);
CliRun RunCli(const std::vector<std::string> &arguments, const std::filesystem::path &folder,
              const CliStreams &streams);

// The real linesift-cli running in `folder` while the test talks to it: its standard input is
// a pipe that the test writes, its standard output a pipe that the test reads, its standard
// error kept apart. Destroyed while it runs, it is killed.
class CliProcess
{
public:
    CliProcess(const std::vector<std::string> &arguments, const std::filesystem::path &folder);
    ~CliProcess();
    CliProcess(const CliProcess &) = delete;
    CliProcess &operator=(const CliProcess &) = delete;

    void write(std::string_view bytes) const;
    void closeInput();
    // Reads its standard output until what came ends with `ending`; false when the output ends
    // first or nothing comes for a minute (a command that holds the lines back).
    bool readUntil(std::string_view ending);
    const std::string &out() const { return m_out; }
    // What it wrote to standard error so far.
    std::string err() const { return m_streams.read("err"); }
    void signal(int signal) const;

    struct End
    {
        int status = -1; // exit status, or -1 when a signal ended it or it runs on
        int signal = 0;  // the signal that ended it, or 0
    };
    // Waits for its end, a minute at most.
    End wait();

private:
    ScratchFolder m_streams;
    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_out;
};

// Calls `ready` until it is true; false when it is not true within a minute.
bool WaitUntil(const std::function<bool()> &ready);
