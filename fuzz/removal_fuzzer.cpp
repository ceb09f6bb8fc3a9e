// Differential fuzzing of the removal: random source and removal texts go through the real
// run and through the plain reference, and the results must agree byte for byte. The same
// two texts then go through linesift-cli's streaming, in blocks of a size the input picks:
// under the LF rule it must agree with the reference of that rule, and under the windows'
// rule with the run itself. Last, the source's bytes are decoded as the command decodes them
// under --decode, streamed in those blocks, in an encoding the input picks or decided as the
// bytes come, against decoding the whole first and running the references on the texts.
//
// An input is a separator byte, the source text, then optionally that separator again and the
// removal text: "|a\r\nb|b" runs source "a\r\nb" against removal "b". Any byte can appear in
// a text by choosing another separator, and the seed corpus stays readable.
#include "decodedtext.h"
#include "decoder.h"
#include "decodingmessages.h"
#include "encodingdetector.h"
#include "failure.h"
#include "referencecli.h"
#include "referenceremoval.h"
#include "runremoval.h"
#include "siftstrings.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

void ExpectSame(const std::string &got, const std::string &expected, const char *what)
{
    if (got != expected) {
        std::fprintf(stderr, "%s differ: %zu bytes against %zu expected\n", what, got.size(), expected.size());
        std::abort();
    }
}

void Fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The text of the whole file at once, or none where the decoder refuses it.
std::optional<std::string> DecodedAtOnce(const std::string &bytes, Encoding encoding)
{
    Decoder decoder(encoding);
    std::string text;
    if (!decoder.decode(bytes, text) || !decoder.finish(text))
        return std::nullopt;
    return text;
}

std::optional<Encoding> DecidedAtOnce(const std::string &bytes)
{
    EncodingDetector detector;
    detector.feed(bytes);
    const Detection detection = detector.finish();
    if (detection.outcome != Detection::Outcome::Decided)
        return std::nullopt;
    return detection.encoding;
}

// Decided from the bytes (none), or given: the Unicode forms and legacy encodings of one and two
// bytes a character.
constexpr std::array<std::optional<Encoding>, 7> Picks{
    std::nullopt,   Encoding::Utf8,     Encoding::Gb18030,     Encoding::Utf16LE,
    Encoding::Big5, Encoding::ShiftJis, Encoding::Windows1252,
};

void CheckDecoded(const std::string &source, const std::string &removal, std::optional<Encoding> picked, LineRule rule,
                  std::size_t blockBytes, std::size_t chunk, bool pausing)
{
    const bool crLf = rule == LineRule::CrLf;
    const std::optional<Encoding> removalEncoding = DecidedAtOnce(removal);
    const std::optional<std::string> removalText
        = removalEncoding ? DecodedAtOnce(removal, *removalEncoding) : std::nullopt;
    if (!removalText)
        return;
    ByteBuffer removalBytes;
    removalBytes.assign(removal);
    const DecodedText decodedRemoval = DecodeWhole(std::move(removalBytes), std::nullopt, crLf, "removal");
    ExpectSame(std::string(decodedRemoval.view()), crLf ? WithBoxBreaks(*removalText) : *removalText,
               "the removal file decoded whole and at once");

    std::optional<SiftedStrings> streamed;
    try {
        streamed = SiftDecodedStrings(std::string(decodedRemoval.view()), {source}, picked, rule, blockBytes, 0, chunk,
                                      pausing);
    } catch (const Failure &) {
    }
    // A pipe that pauses may be decided before its end, on what has come: then only what it
    // decided must read as the whole would in that encoding.
    const bool decidedAtEnd = picked || !pausing;
    std::optional<Encoding> encoding = picked;
    if (!encoding && decidedAtEnd)
        encoding = DecidedAtOnce(source);
    else if (!encoding && streamed)
        encoding = streamed->encodings.front();
    const std::optional<std::string> text = encoding ? DecodedAtOnce(source, *encoding) : std::nullopt;
    if (!streamed) {
        if (decidedAtEnd && text)
            Fail("the decoded stream failed where the whole decodes");
        return;
    }
    if (!text)
        Fail("the decoded stream passed where the whole does not decode");
    if (streamed->encodings.front() != *encoding)
        Fail("the decoded stream was read in another encoding than the whole");
    const ReferenceOutput expected
        = crLf ? ReferenceWindowRule(std::string(decodedRemoval.view()), {WithBoxBreaks(*text)})
               : ReferenceLfRule(std::string(decodedRemoval.view()), {*text}, true);
    ExpectSame(streamed->kept, expected.kept, "the decoded stream's kept lines and the reference's");
    ExpectSame(streamed->removed, expected.removed, "the decoded stream's removed lines and the reference's");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t separator = input.find(static_cast<char>(data[0]));
    const std::string source = input.substr(0, separator);
    const std::string removal = separator == std::string::npos ? std::string() : input.substr(separator + 1);

    const Text result = RemainingText(source, removal);
    ExpectSame(result, ReferenceRemoval(source, removal), "the run and the reference");

    // Blocks of 1 to 16 bytes cut lines at every place a longer block would; for even read
    // sizes the source pauses after every read, and each block is written before the next.
    const std::size_t blockBytes = 1 + data[0] % 16;
    const std::size_t chunk = 1 + data[0] / 16;
    const bool pausing = chunk % 2 == 0;
    const SiftedStrings lf = SiftStrings(removal, {source}, LineRule::Lf, blockBytes, 0, chunk, pausing);
    const ReferenceOutput expected = ReferenceLfRule(removal, {source});
    ExpectSame(lf.kept, expected.kept, "the command's kept lines and the LF rule's");
    ExpectSame(lf.removed, expected.removed, "the command's removed lines and the LF rule's");
    const SiftedStrings window = SiftStrings(removal, {source}, LineRule::CrLf, blockBytes, 0, chunk, pausing);
    ExpectSame(window.kept, result, "the command's --window-rule and the run");

    const std::optional<Encoding> picked = Picks[size % Picks.size()];
    for (LineRule rule : {LineRule::Lf, LineRule::CrLf})
        CheckDecoded(source, removal, picked, rule, blockBytes, chunk, pausing);
    return 0;
}
