#pragma once

#include "bytesource.h"
#include "decodedsource.h"
#include "detection.h"
#include "encoding.h"
#include "fileidentity.h"
#include "inputfile.h"

#include <memory>
#include <optional>
#include <string>

// A SOURCE named on the command line, or standard input for "-". It is checked when it is
// made (it exists, is no directory and may be read), so that a missing file costs no output;
// but it is opened only when its turn comes and closed at its end, so that the command holds
// one source open at a time (1,500 sources failed under the usual limit of 1,024 descriptors
// when all were opened first). A source that goes missing after the check fails when it is
// opened.
//
// Its bytes are read as they are, or as text decoded by DecodedSource.
class SourceFile final : public ByteSource
{
public:
    explicit SourceFile(const std::string &path);

    // Reads the source as text in `encoding`, or in the one decided from its bytes as they come
    // where none is given, with CR LF breaks where `crLfBreaks`.
    void decode(std::optional<Encoding> encoding, bool crLfBreaks);
    // The decoding rule's answer for the file, from a first pass over as much of it as the
    // detector needs; only for a file that can be read twice (identity().regular).
    Detection detect() const;

    std::size_t readSome(char *into, std::size_t room) override;
    bool moreReady() const override;

    const std::string &name() const { return m_name; }
    const FileIdentity &identity() const { return m_identity; }

private:
    std::string m_path;
    std::string m_name;
    FileIdentity m_identity;
    bool m_decoded = false;
    std::optional<Encoding> m_encoding;
    bool m_crLfBreaks = false;
    std::unique_ptr<InputFile> m_file;
    std::unique_ptr<DecodedSource> m_text;
    bool m_ended = false;
};
