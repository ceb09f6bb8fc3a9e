#include "decodedtext.h"

#include "byteordermark.h"
#include "bytesource.h"
#include "decodedsource.h"
#include "decoder.h"
#include "decodingmessages.h"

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

DecodedText DecodeWhole(ByteBuffer bytes, Encoding encoding, bool crLfBreaks, const std::string &name)
{
    if (encoding == Encoding::Utf8 && !crLfBreaks) {
        Decoder check(encoding);
        std::string scratch;
        const std::string_view all = bytes.view();
        for (std::size_t at = 0; at < all.size(); at += Block) {
            scratch.clear();
            if (!check.decode(all.substr(at, Block), scratch))
                throw TextFailure(name, encoding, *check.problem());
        }
        if (!check.finish(scratch))
            throw TextFailure(name, encoding, *check.problem());
        const std::size_t start = all.starts_with(MarkOf(encoding)) ? MarkOf(encoding).size() : 0;
        return {std::move(bytes), start};
    }
    BytesSource source(bytes.view());
    DecodedSource text(source, name, encoding, crLfBreaks);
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
