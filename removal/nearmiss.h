#pragma once

#include "nearmissfold.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A line of the removal text that equals no line of the source, and its position there.
struct UnmatchedLine
{
    std::size_t position = 0; // from 1
    std::string_view line;
};

// An unmatched removal line as the user is shown it: the line, and the first source line that
// differs from it only in the way of a kind, where one does.
struct NearMiss
{
    std::size_t position = 0; // in the removal text, from 1
    std::string line;
    std::optional<NearMissKind> kind; // none: no source line is that close
    std::size_t closestPosition = 0;  // in the source, from 1; 0 without a kind
    std::string closest;
};

// What the removal lines that matched nothing have to do with the source.
struct NearMisses
{
    std::size_t unmatched = 0;
    std::array<std::size_t, NearMissKindCount> byKind{}; // the unmatched lines that each kind explains
    std::vector<NearMiss> listed;                        // the first unmatched lines, in order
};

// Tries the kinds in their order on the unmatched lines: a line goes to the first kind under
// which it folds to the fold of a source line (the source split at CR LF), and the first such
// source line is its closest. Each kind costs one pass over the source, in pieces on up to
// `threads` threads, and only the lines that no kind before it explained take part. Up to
// `listLimit` of the unmatched lines, the first, are listed with their closest lines, as
// copies that outlive both texts.
NearMisses FindNearMisses(std::string_view source, const std::vector<UnmatchedLine> &unmatched, std::size_t listLimit,
                          unsigned threads = 1);
