// Differential fuzzing of the removal run: random source and removal texts go through the
// real run and through the plain reference, and the results must agree byte for byte.
//
// An input is a separator byte, the source text, then optionally that separator again and the
// removal text: "|a\r\nb|b" runs source "a\r\nb" against removal "b". Any byte can appear in
// a text by choosing another separator, and the seed corpus stays readable.
#include "referenceremoval.h"
#include "stringwindow.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t separator = input.find(static_cast<char>(data[0]));
    const std::string source = input.substr(0, separator);
    const std::string removal = separator == std::string::npos ? std::string() : input.substr(separator + 1);

    const Text result = RemoveLines(source, removal);
    const std::string expected = ReferenceRemoval(source, removal);
    if (result != expected) {
        std::fprintf(stderr, "the run and the reference differ: run gave %zu bytes, reference %zu\n", result.size(),
                     expected.size());
        std::abort();
    }
    return 0;
}
