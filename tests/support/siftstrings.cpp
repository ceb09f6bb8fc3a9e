#include "siftstrings.h"

#include "decodedsource.h"
#include "lineset.h"
#include "markrule.h"
#include "siftsources.h"
#include "stringstreams.h"

#include <memory>

SiftedStrings SiftStrings(const std::string &removal, const std::vector<std::string> &sources, LineRule rule,
                          std::size_t blockBytes, unsigned workers, std::size_t chunk, bool pausing)
{
    const LineSet set(WithoutMark(removal, rule), rule);
    std::vector<std::unique_ptr<StringSource>> owned;
    std::vector<ByteSource *> streams;
    for (const std::string &source : sources) {
        owned.push_back(std::make_unique<StringSource>(source, chunk, pausing));
        streams.push_back(owned.back().get());
    }
    StringSink kept;
    StringSink removed;
    SiftSources(set, streams, kept, &removed, {rule, workers, blockBytes});
    return {kept.bytes(), removed.bytes(), {}};
}

SiftedStrings SiftDecodedStrings(const std::string &removal, const std::vector<std::string> &sources,
                                 std::optional<Encoding> encoding, LineRule rule, std::size_t blockBytes,
                                 unsigned workers, std::size_t chunk, bool pausing)
{
    const LineSet set(removal, rule);
    std::vector<std::unique_ptr<StringSource>> bytes;
    std::vector<std::unique_ptr<DecodedSource>> texts;
    std::vector<ByteSource *> streams;
    for (const std::string &source : sources) {
        bytes.push_back(std::make_unique<StringSource>(source, chunk, pausing));
        texts.push_back(std::make_unique<DecodedSource>(*bytes.back(), "source", encoding, rule == LineRule::CrLf));
        streams.push_back(texts.back().get());
    }
    StringSink kept;
    StringSink removed;
    SiftSources(set, streams, kept, &removed, {rule, workers, blockBytes, true});
    SiftedStrings sifted{kept.bytes(), removed.bytes(), {}};
    for (const std::unique_ptr<DecodedSource> &text : texts)
        sifted.encodings.push_back(*text->encoding());
    return sifted;
}
