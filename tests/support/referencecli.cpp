#include "referencecli.h"

#include "referenceremoval.h"

#include <algorithm>

namespace {

const std::string Mark = "\xEF\xBB\xBF";

struct Line
{
    std::string content;
    std::string lineBreak;
};

std::vector<Line> LfLines(std::string text, bool decoded)
{
    if (!decoded && text.starts_with(Mark))
        text.erase(0, Mark.size());
    std::vector<Line> lines;
    Line line;
    for (char byte : text) {
        if (byte != '\n') {
            line.content.push_back(byte);
            continue;
        }
        line.lineBreak = "\n";
        if (!line.content.empty() && line.content.back() == '\r') {
            line.content.pop_back();
            line.lineBreak = "\r\n";
        }
        lines.push_back(line);
        line = {};
    }
    if (!line.content.empty())
        lines.push_back(line);
    return lines;
}

bool Contains(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

ReferenceOutput ReferenceLfRule(const std::string &removal, const std::vector<std::string> &sources, bool decoded)
{
    std::vector<std::string> removalLines;
    for (const Line &line : LfLines(removal, decoded))
        removalLines.push_back(line.content);

    std::vector<Line> lines;
    for (const std::string &source : sources) {
        const std::vector<Line> own = LfLines(source, decoded);
        if (!own.empty() && !lines.empty() && lines.back().lineBreak.empty())
            lines.back().lineBreak = lines.back().content.ends_with('\r') ? "\r\n" : "\n";
        lines.insert(lines.end(), own.begin(), own.end());
    }

    ReferenceOutput output;
    if (!decoded && !sources.empty() && sources.front().starts_with(Mark))
        output = {Mark, Mark};
    for (const Line &line : lines)
        (Contains(removalLines, line.content) ? output.removed : output.kept) += line.content + line.lineBreak;
    return output;
}

std::string JoinForWindowRule(const std::vector<std::string> &sources)
{
    std::string joined;
    for (const std::string &source : sources) {
        if (!source.empty() && !joined.empty() && !joined.ends_with("\r\n"))
            joined += "\r\n";
        joined += source;
    }
    return joined;
}

ReferenceOutput ReferenceWindowRule(const std::string &removal, const std::vector<std::string> &sources)
{
    const std::vector<std::string> removalLines = SplitAtCrLf(removal);
    const std::vector<std::string> lines = SplitAtCrLf(JoinForWindowRule(sources));
    ReferenceOutput output;
    for (std::size_t i = 0; i < lines.size(); ++i)
        (Contains(removalLines, lines[i]) ? output.removed : output.kept)
            += lines[i] + (i + 1 == lines.size() ? "" : "\r\n");
    return output;
}

std::string WithBoxBreaks(const std::string &text)
{
    std::string boxed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            boxed += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            boxed += text[i];
        }
    }
    return boxed;
}
