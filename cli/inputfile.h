#pragma once

#include "bytebuffer.h"
#include "bytesource.h"

#include <cstddef>
#include <string>

// A file named on the command line, or standard input for "-", open for reading. Opening
// fails with a Failure that names the file: missing, unreadable or a directory, or a standard
// input that cannot be read.
class InputFile final : public ByteSource
{
public:
    explicit InputFile(const std::string &path);
    ~InputFile() override;
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    std::size_t readSome(char *into, std::size_t room) override;
    bool moreReady() const override;

    // The rest of the file, read whole, in memory of its size.
    ByteBuffer readAll();

    const std::string &name() const { return m_name; }

private:
    std::string m_name;
    int m_fd = -1;
    bool m_ownsFd = false;
    bool m_regular = false; // a regular file, whose size is known
    std::size_t m_size = 0;
};
