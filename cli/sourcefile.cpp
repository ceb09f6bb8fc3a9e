/*
 * Checks a source when it is constructed, opens it at the first readSome() and lets it go at its
 * end, with a decoder between file and caller if one was asked for. The first read builds that
 * decoder from what decode() stored, so decode() must come before it. detect() reads through an
 * InputFile of its own and changes no member.
 */
#include "sourcefile.h"

#include "bytebuffer.h"
#include "encodingdetector.h"
#include "failure.h"
#include "standardstreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Blocks of the first pass, as the command's own reads.
constexpr std::size_t DetectionBlock = std::size_t(128) << 10;

struct stat CheckedStatus(const std::string &path)
{
    struct stat status
    {
    };
    if (path == "-") {
        RequireStandardStream(STDIN_FILENO);
        if (fstat(STDIN_FILENO, &status) != 0)
            throw FileFailure(InputName(path), errno);
        return status;
    }
    if (stat(path.c_str(), &status) != 0)
        throw FileFailure(path, errno);
    if (S_ISDIR(status.st_mode))
        throw FileFailure(path, EISDIR);
    // With the effective user's rights, as open() will ask.
    if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
        throw FileFailure(path, errno);
    return status;
}

} // namespace

// The check runs while m_identity is initialized, so a source that fails it never becomes an
// object.
SourceFile::SourceFile(const std::string &path)
    : m_path(path)
    , m_name(InputName(path))
    , m_identity(CheckedStatus(path))
{
}

void SourceFile::decode(std::optional<Encoding> encoding, bool crLfBreaks)
{
    m_decoded = true;
    m_encoding = encoding;
    m_crLfBreaks = crLfBreaks;
}

Detection SourceFile::detect() const
{
    InputFile file(m_path);
    EncodingDetector detector;
    ByteBuffer block;
    for (;;) {
        // Emptied on each round, so that the detector is fed just the new bytes.
        block.truncate(0);
        const std::size_t got = file.readSome(block.room(DetectionBlock), DetectionBlock);
        block.grow(got);
        if (got == 0 || detector.feed(block.view()))
            break;
    }
    // Standard input is read again from where it stood; a named file is opened again.
    file.rewind();
    return detector.finish();
}

std::size_t SourceFile::readSome(char *into, std::size_t room)
{
    // At the end m_file is null again, as before the first read; without this flag another call
    // would reopen the source and deliver it twice.
    if (m_ended)
        return 0;
    if (!m_file) {
        m_file = std::make_unique<InputFile>(m_path);
        if (m_decoded)
            m_text = std::make_unique<DecodedSource>(*m_file, m_name, m_encoding, m_crLfBreaks);
    }
    const std::size_t got = m_text ? m_text->readSome(into, room) : m_file->readSome(into, room);
    if (got == 0) {
        // The decoder was built on *m_file, so it goes first.
        m_text.reset();
        m_file.reset();
        m_ended = true;
    }
    return got;
}

bool SourceFile::moreReady() const
{
    if (!m_file)
        return true;
    return m_text ? m_text->moreReady() : m_file->moreReady();
}
