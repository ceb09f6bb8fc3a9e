// Differential fuzzing of the removal run: random source and removal texts go through the
// real run and through the plain reference, and the results must agree byte for byte.
//
// An input is a separator byte, the source text, then optionally that separator again and the
// removal text: "|a\r\nb|b" runs source "a\r\nb" against removal "b". Any byte can appear in
// a text by choosing another separator, and the seed corpus stays readable.
#include "referenceremoval.h"
#include "runremoval.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class StringWindow : public RemovalWindow
{
public:
    StringWindow(std::string source, std::string removal)
        : m_source(std::move(source))
        , m_removal(std::move(removal))
    {
    }

    const std::string &result() const { return m_result; }

    Text ReadText(Box box) override { return box == Box::Source ? m_source : box == Box::Removal ? m_removal : m_result; }
    void AppendText(Box, std::string_view text) override { m_result.append(text); }
    void EnableStart() override {}

private:
    std::string m_source;
    std::string m_removal;
    std::string m_result;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t separator = input.find(static_cast<char>(data[0]));
    const std::string source = input.substr(0, separator);
    const std::string removal = separator == std::string::npos ? std::string() : input.substr(separator + 1);

    StringWindow window(source, removal);
    RunRemoval(window, StartButton::StaysEnabled);
    if (window.result() != ReferenceRemoval(source, removal)) {
        std::fprintf(stderr, "the run and the reference differ: run gave %zu bytes, reference %zu\n",
                     window.result().size(), ReferenceRemoval(source, removal).size());
        std::abort();
    }
    return 0;
}
