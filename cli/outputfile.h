#pragma once

#include "bytesink.h"

#include <string>

// Standard output, or a file named with -o or --removed. A regular file (or a new one) is
// written aside, into a temporary file in its directory, and moved into place by commit()
// only when it is complete: a run that fails, or that SIGINT, SIGTERM or SIGHUP ends, leaves
// an old file as it was and no temporary file behind. What is not a regular file (a device, a
// named pipe) cannot be replaced and is written in place. A link is followed to the file it
// names.
class OutputFile final : public ByteSink
{
public:
    OutputFile(); // standard output
    explicit OutputFile(const std::string &path);
    ~OutputFile() override;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    void write(std::string_view bytes) override;

    // Makes the output complete: the file aside is flushed to disk and takes the final name.
    void commit();

private:
    void removeAside();

    std::string m_name; // for messages
    std::string m_path; // the final name; empty for standard output
    std::string m_aside;
    int m_fd = -1;
};
