#pragma once

#include "encoding.h"

#include <string_view>
#include <vector>

// Real text in the scripts of the encodings offered, and the encodings that each is tried in.
struct SampleText
{
    std::string_view language;
    std::string_view text;
    std::vector<Encoding> encodings;
};

const std::vector<SampleText> &SampleTexts();
