#include "referenceremoval.h"

std::vector<std::string> SplitAtCrLf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string ReferenceRemoval(const std::string &source, const std::string &removal)
{
    const std::vector<std::string> sourceLines = SplitAtCrLf(source);
    const std::vector<std::string> removalLines = SplitAtCrLf(removal);
    std::string result;
    for (std::size_t i = 0; i < sourceLines.size(); ++i) {
        bool found = false;
        for (const std::string &removed : removalLines) {
            if (removed == sourceLines[i]) {
                found = true;
                break;
            }
        }
        if (!found)
            result += sourceLines[i] + (i + 1 == sourceLines.size() ? "" : "\r\n");
    }
    return result;
}

ReferenceCounts ReferenceRunCounts(const std::string &source, const std::string &removal)
{
    const std::vector<std::string> sourceLines = SplitAtCrLf(source);
    const std::vector<std::string> removalLines = SplitAtCrLf(removal);
    const auto occursIn = [](const std::string &line, const std::vector<std::string> &lines) {
        for (const std::string &other : lines) {
            if (other == line)
                return true;
        }
        return false;
    };
    ReferenceCounts counts;
    counts.read = sourceLines.size();
    for (const std::string &line : sourceLines)
        ++(occursIn(line, removalLines) ? counts.removed : counts.kept);
    for (const std::string &line : removalLines)
        counts.unmatched += occursIn(line, sourceLines) ? 0 : 1;
    return counts;
}
