#pragma once

#include "bytebuffer.h"
#include "bytesource.h"
#include "fileidentity.h"

#include <cstddef>
#include <string>

// What messages call the file at `path`: "standard input" for "-".
std::string InputName(const std::string &path);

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
    // Reads again from where the file stood when it was opened; false where it cannot, as with
    // a pipe.
    bool rewind();

    const std::string &name() const { return m_name; }
    const FileIdentity &identity() const { return m_identity; }

private:
    std::string m_name;
    int m_fd = -1;
    bool m_ownsFd = false;
    FileIdentity m_identity;
    std::size_t m_size = 0;
    off_t m_start = 0;
};
