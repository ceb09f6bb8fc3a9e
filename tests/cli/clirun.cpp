#include "clirun.h"

#include "childprocess.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
    // The captured streams live apart from `folder`, whose contents the tests check.
    const ScratchFolder streams;
    streams.write("in", input);
    ChildSetUp setUp{folder, {}, {streams.path() / "in"}, {}, {streams.path() / "err"}};
    int closedPipe[2] = {-1, -1};
    if (output == StandardOutput::ClosedPipe) {
        if (pipe(closedPipe) != 0)
            throw std::runtime_error("pipe failed");
        close(closedPipe[0]);
        setUp.output.descriptor = closedPipe[1];
    } else {
        setUp.output.file = output == StandardOutput::FullDisk ? "/dev/full" : streams.path() / "out";
    }

    std::vector<std::string> command{LINESIFT_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::optional<int> status = RunChild(command, setUp);
    if (closedPipe[1] >= 0)
        close(closedPipe[1]);
    if (!status)
        throw std::runtime_error("could not start " LINESIFT_CLI);
    return {*status, streams.read("out"), streams.read("err")};
}
