#pragma once

#include <filesystem>
#include <string>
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
