#pragma once

#include "text.h"

#include <cstddef>

// A source list and a removal list that look like the lists people paste: e-mail addresses,
// phone numbers, order lines and Chinese names and addresses, ASCII and Chinese mixed, with
// repeated lines and empty lines, broken by CR LF. About half the removal lines occur in the
// source. The removal list holds no empty line, so the source's empty lines are all kept.
// The same sizes always give the same lists.
struct ListData
{
    Text source;
    Text removal;
    std::size_t sourceLines = 0;
    std::size_t removalLines = 0;
};

ListData GenerateLists(std::size_t sourceLines, std::size_t removalLines);
