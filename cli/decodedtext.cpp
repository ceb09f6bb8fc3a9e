#include "decodedtext.h"

#include "byteordermark.h"
#include "bytesource.h"
#include "decodedsource.h"
#include "decoder.h"
#include "decodingmessages.h"
#include "encodingdetector.h"

#include <algorithm>
#include <cstring>

namespace {

// Decoded a block at a time, as a source is, so that the decoder's output is never held beside
// the whole text.
constexpr std::size_t Block = std::size_t(1) << 20;

class BytesSource final : public ByteSource
{
public:
    explicit BytesSource(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    std::size_t readSome(char *into, std::size_t room) override
    {
        const std::size_t count = std::min(room, m_bytes.size());
        if (count > 0)
            std::memcpy(into, m_bytes.data(), count);
        m_bytes.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_bytes;
};

} // namespace

DecodedText DecodeWhole(ByteBuffer bytes, std::optional<Encoding> encoding, bool crLfBreaks, const std::string &name)
{
    const std::string_view all = bytes.view();
    bool checked = false;
    if (!encoding) {
        // Fed a block at a time, so that what the detector decodes to check stays a block.
        EncodingDetector detector;
        for (std::size_t at = 0; at < all.size() && !detector.feed(all.substr(at, Block)); at += Block) {
        }
        const Detection detection = detector.finish();
        encoding = DecidedEncoding(detection, name);
        // The rule decides UTF-8 without a mark only for bytes that are UTF-8 throughout.
        checked = *encoding == Encoding::Utf8 && !detection.marked;
    }
    if (*encoding == Encoding::Utf8 && !crLfBreaks) {
        Decoder check(Encoding::Utf8);
        std::string scratch;
        for (std::size_t at = 0; !checked && at < all.size(); at += Block) {
            scratch.clear();
            if (!check.decode(all.substr(at, Block), scratch))
                throw TextFailure(name, Encoding::Utf8, *check.problem());
        }
        if (!checked && !check.finish(scratch))
            throw TextFailure(name, Encoding::Utf8, *check.problem());
        const std::string_view mark = MarkOf(Encoding::Utf8);
        return {std::move(bytes), all.starts_with(mark) ? mark.size() : 0};
    }
    BytesSource source(all);
    DecodedSource text(source, name, *encoding, crLfBreaks);
    DecodedText decoded;
    for (;;) {
        const std::size_t got = text.readSome(decoded.bytes.room(Block), Block);
        if (got == 0)
            break;
        decoded.bytes.grow(got);
    }
    decoded.bytes.fit();
    return decoded;
}
