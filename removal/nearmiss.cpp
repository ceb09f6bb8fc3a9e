#include "nearmiss.h"

#include "linehash.h"
#include "linerule.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

struct Closest
{
    std::optional<NearMissKind> kind;
    std::size_t position = 0;
    std::string_view line;
};

// Looks for the first source line whose fold under `kind` is the fold of each open line, and
// notes it as that line's closest. Gives the open lines that it found none for.
std::vector<std::size_t> FindUnderKind(std::string_view source, const std::vector<UnmatchedLine> &unmatched,
                                       std::vector<std::size_t> open, NearMissKind kind, std::vector<Closest> &closest)
{
    std::string storage;
    std::vector<std::string> folds;
    folds.reserve(open.size());
    // Keyed, as the line set is: the folds of a list pasted from elsewhere cannot be made to
    // collide.
    std::unordered_map<std::string_view, std::vector<std::size_t>, LineHash> byFold;
    byFold.reserve(open.size());
    for (const std::size_t index : open)
        folds.emplace_back(FoldForKind(unmatched[index].line, kind, storage));
    for (std::size_t i = 0; i < open.size(); ++i)
        byFold[folds[i]].push_back(open[i]);

    std::size_t position = 0;
    for (std::size_t begin = 0; begin < source.size() && !byFold.empty();) {
        const LineBounds bounds = BoundsOfLine(source, begin, LineRule::CrLf);
        const std::string_view line = source.substr(begin, bounds.end - begin);
        ++position;
        begin = bounds.next;
        const auto found = byFold.find(FoldForKind(line, kind, storage));
        if (found == byFold.end())
            continue;
        for (const std::size_t index : found->second)
            closest[index] = {kind, position, line};
        byFold.erase(found);
    }
    std::erase_if(open, [&](std::size_t index) { return closest[index].kind.has_value(); });
    return open;
}

} // namespace

NearMisses FindNearMisses(std::string_view source, const std::vector<UnmatchedLine> &unmatched, std::size_t listLimit)
{
    std::vector<Closest> closest(unmatched.size());
    std::vector<std::size_t> open(unmatched.size());
    std::iota(open.begin(), open.end(), std::size_t(0));
    for (int kind = 0; kind < NearMissKindCount && !open.empty(); ++kind)
        open = FindUnderKind(source, unmatched, std::move(open), static_cast<NearMissKind>(kind), closest);

    NearMisses misses;
    misses.unmatched = unmatched.size();
    for (const Closest &found : closest) {
        if (found.kind)
            ++misses.byKind[static_cast<std::size_t>(*found.kind)];
    }
    const std::size_t listed = std::min(listLimit, unmatched.size());
    misses.listed.reserve(listed);
    for (std::size_t index = 0; index < listed; ++index) {
        const Closest &found = closest[index];
        misses.listed.push_back({unmatched[index].position, std::string(unmatched[index].line), found.kind,
                                 found.position, std::string(found.line)});
    }
    return misses;
}
