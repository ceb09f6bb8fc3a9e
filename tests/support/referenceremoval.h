#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The removal rule as plainly as it can be written, to hold the real run against: split at
// every CR LF, a first-match scan of the removal lines for each source line, and CR LF after
// every kept line but the source's last. It shares no code with the core.
std::string ReferenceRemoval(const std::string &source, const std::string &removal);

// What a run over the two texts counts, by the same plain rule: the source lines read, kept
// and removed, and the removal lines that equal no source line (each repeat counted).
struct ReferenceCounts
{
    std::size_t read = 0;
    std::size_t kept = 0;
    std::size_t removed = 0;
    std::size_t unmatched = 0;
};
ReferenceCounts ReferenceRunCounts(const std::string &source, const std::string &removal);

// The lines of a text split at every CR LF; a final CR LF opens no empty line.
std::vector<std::string> SplitAtCrLf(const std::string &text);
