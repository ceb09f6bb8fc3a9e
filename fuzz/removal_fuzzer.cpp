// Differential fuzzing of the removal: random source and removal texts go through the real
// run and through the plain reference, and the results must agree byte for byte. The same
// two texts then go through linesift-cli's streaming, in blocks of a size the input picks:
// under the LF rule it must agree with the reference of that rule, and under the windows'
// rule with the run itself.
//
// An input is a separator byte, the source text, then optionally that separator again and the
// removal text: "|a\r\nb|b" runs source "a\r\nb" against removal "b". Any byte can appear in
// a text by choosing another separator, and the seed corpus stays readable.
#include "referencecli.h"
#include "referenceremoval.h"
#include "runremoval.h"
#include "siftstrings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void ExpectSame(const std::string &got, const std::string &expected, const char *what)
{
    if (got != expected) {
        std::fprintf(stderr, "%s differ: %zu bytes against %zu expected\n", what, got.size(), expected.size());
        std::abort();
    }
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
    return 0;
}
