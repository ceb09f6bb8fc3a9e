#pragma once

#include "textproblem.h"

#include <cstddef>
#include <optional>

// How far one step of decoding a run of bytes came: the bytes that it used, and the problem
// that it stopped at, if any. Without a problem, the bytes left over are the start of a
// character that the next bytes complete.
struct DecodeStep
{
    std::size_t used = 0;
    std::optional<TextProblem::Kind> problem;
};
