#pragma once

#include "bytesource.h"
#include "fileidentity.h"
#include "inputfile.h"

#include <memory>
#include <string>

// A SOURCE named on the command line, or standard input for "-". It is checked when it is
// made (it exists, is no directory and may be read), so that a missing file costs no output;
// but it is opened only when its turn comes and closed at its end, so that the command holds
// one source open at a time (1,500 sources failed under the usual limit of 1,024 descriptors
// when all were opened first). A source that goes missing after the check fails when it is
// opened.
class SourceFile final : public ByteSource
{
public:
    explicit SourceFile(const std::string &path);

    std::size_t readSome(char *into, std::size_t room) override;
    bool moreReady() const override;

    const FileIdentity &identity() const { return m_identity; }

private:
    std::string m_path;
    FileIdentity m_identity;
    std::unique_ptr<InputFile> m_file;
    bool m_ended = false;
};
