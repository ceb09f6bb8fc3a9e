#pragma once

#include "bytebuffer.h"
#include "bytesource.h"
#include "crlfbreaks.h"
#include "decoder.h"
#include "encoding.h"
#include "encodingdetector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A file's bytes as text, decoded to UTF-8 by the decoding rule's Decoder block by block as
// they are read, with the windows' CR LF breaks where `crLfBreaks` (as text takes its breaks
// in a box). A problem in the bytes ends the read with a Failure that names the file, the byte
// offset and the line.
//
// The encoding is given (named by the user, or detected on a first pass over a file that can
// be read twice), or else decided here from the bytes as they come, since a pipe can be read
// only once. Its bytes are held and fed to the detector until it knows, until the input ends
// or until LookAhead bytes are held, so that a pipe that comes fast is decided as a file with
// the same bytes would be. When the input pauses before that, as when lines trickle through a
// pipe, the whole lines that have come are written if the stream has been ASCII so far, which
// every encoding but UTF-16 and UTF-32 reads alike, without deciding anything; a byte-order
// mark decides; lines that are valid UTF-8 decide UTF-8 (a later sequence that is not UTF-8 is
// then a Failure); anything else waits for more. So a list whose first lines are ASCII is still
// judged on its other lines, and lines of UTF-8 are written as they come.
class DecodedSource final : public ByteSource
{
public:
    static constexpr std::size_t LookAhead = std::size_t(1) << 20;

    DecodedSource(ByteSource &bytes, std::string name, std::optional<Encoding> encoding, bool crLfBreaks);
    ~DecodedSource() override;
    DecodedSource(const DecodedSource &) = delete;
    DecodedSource &operator=(const DecodedSource &) = delete;

    std::size_t readSome(char *into, std::size_t room) override;
    bool moreReady() const override;

    // The encoding the text is read in, once it is decided.
    std::optional<Encoding> encoding() const;

private:
    enum class Feed {
        Lines,      // up to the last line's end
        Characters, // up to a character that may be cut off
        All,
    };

    // Reads more bytes, while the encoding is still to be decided from them.
    void readUndecided(std::size_t room);
    // Feeds the detector more of the held bytes; true once it knows.
    bool feedDetector(Feed feed);
    void decide(const Detection &detection);
    // Hands on the first `count` held bytes, ASCII, as they are.
    void passOn(std::size_t count);
    // Decodes bytes (the file's last where `atEnd`) into m_text.
    void decode(std::string_view bytes, bool atEnd);
    void take(std::string_view text);

    ByteSource &m_bytes;
    std::string m_name;
    bool m_crLfBreaks;
    std::optional<Decoder> m_decoder;
    CrLfBreaks m_breaks;
    ByteBuffer m_raw;      // a read's bytes
    std::string m_decoded; // before the breaks take the box's form
    std::string m_text;    // handed out from m_handed on
    std::size_t m_handed = 0;
    bool m_ended = false;

    // While the encoding is decided from the bytes as they come.
    std::unique_ptr<EncodingDetector> m_detector;
    Decoder m_utf8Check{Encoding::Utf8};
    std::string m_utf8Scratch;
    std::string m_held;          // bytes neither decoded nor handed on yet
    std::size_t m_fedInHeld = 0; // of them, fed to the detector
    bool m_ascii = true;         // every byte read so far is ASCII, and none NUL
    bool m_fedAscii = true;      // every byte fed so far is
    std::uint64_t m_passedBytes = 0;
    std::uint64_t m_passedLineFeeds = 0;
};
