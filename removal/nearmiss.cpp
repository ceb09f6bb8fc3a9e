#include "nearmiss.h"

#include "linehash.h"
#include "linepieces.h"
#include "linerule.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace {

struct Closest
{
    std::optional<NearMissKind> kind;
    std::size_t position = 0;
    std::string_view line;
};

// A compact filter of the folds' hashes in front of their table: most source lines fold to
// nothing that an unmatched line folds to, and two bits in a few megabytes tell so without
// the table's cache misses, which took three fifths of the search. Sixteen bits a fold, two of
// them set: about one source line in seventy goes on to the table for nothing.
class FoldFilter
{
public:
    explicit FoldFilter(std::size_t folds)
        : m_words(std::bit_ceil(std::max<std::size_t>(folds * 16, 64)) / 64)
        , m_mask(m_words.size() * 64 - 1)
    {
    }

    void add(std::uint64_t hash)
    {
        set(hash);
        set(hash >> 32);
    }
    bool mayHold(std::uint64_t hash) const { return isSet(hash) && isSet(hash >> 32); }

private:
    void set(std::uint64_t bit) { m_words[(bit & m_mask) / 64] |= std::uint64_t(1) << (bit % 64); }
    bool isSet(std::uint64_t bit) const { return (m_words[(bit & m_mask) / 64] >> (bit % 64)) & 1; }

    std::vector<std::uint64_t> m_words;
    std::uint64_t m_mask;
};

struct Hit
{
    std::size_t fold; // which of the open lines' folds
    std::size_t position;
    std::string_view line;
};

// Looks for the first source line whose fold under `kind` is the fold of each open line, and
// notes it as that line's closest; gives the open lines that it found none for. The pieces of
// the source are searched at once, each for the first line of each fold in it, and the
// earliest piece's line wins.
std::vector<std::size_t> FindUnderKind(std::string_view source, const LinePieces &pieces,
                                       const std::vector<std::size_t> &firstPositions,
                                       const std::vector<UnmatchedLine> &unmatched, std::vector<std::size_t> open,
                                       NearMissKind kind, std::vector<Closest> &closest)
{
    // The open lines' folds, one after another; lines that fold alike share one.
    std::string folded;
    std::vector<std::size_t> foldEnds;
    foldEnds.reserve(open.size());
    std::string storage;
    for (const std::size_t index : open) {
        folded.append(FoldForKind(unmatched[index].line, kind, storage));
        foldEnds.push_back(folded.size());
    }
    // Keyed, as the line set is: the folds of a list pasted from elsewhere cannot be made to
    // collide.
    const LineHash hash;
    std::unordered_map<std::string_view, std::size_t, LineHash> foldNumbers;
    foldNumbers.reserve(open.size());
    FoldFilter filter(open.size());
    std::vector<std::size_t> foldOfOpen(open.size());
    for (std::size_t i = 0; i < open.size(); ++i) {
        const std::size_t begin = i == 0 ? 0 : foldEnds[i - 1];
        const std::string_view fold = std::string_view(folded).substr(begin, foldEnds[i] - begin);
        foldOfOpen[i] = foldNumbers.try_emplace(fold, foldNumbers.size()).first->second;
        filter.add(hash(fold));
    }

    std::vector<std::vector<Hit>> hits(pieces.count());
    pieces.run([&](unsigned piece) {
        std::string pieceStorage;
        std::vector<bool> seen(foldNumbers.size());
        std::size_t position = firstPositions[piece];
        for (std::size_t at = pieces.begin(piece); at < pieces.end(piece); ++position) {
            const LineBounds bounds = BoundsOfLine(source, at, LineRule::CrLf);
            const std::string_view line = source.substr(at, bounds.end - at);
            at = bounds.next;
            const std::string_view fold = FoldForKind(line, kind, pieceStorage);
            if (!filter.mayHold(hash(fold)))
                continue;
            const auto found = foldNumbers.find(fold);
            if (found == foldNumbers.end() || seen[found->second])
                continue;
            seen[found->second] = true;
            hits[piece].push_back({found->second, position, line});
        }
    });

    std::vector<const Hit *> first(foldNumbers.size(), nullptr);
    for (const std::vector<Hit> &pieceHits : hits) {
        for (const Hit &hit : pieceHits) {
            if (!first[hit.fold])
                first[hit.fold] = &hit;
        }
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (const Hit *hit = first[foldOfOpen[i]])
            closest[open[i]] = {kind, hit->position, hit->line};
    }
    std::erase_if(open, [&](std::size_t index) { return closest[index].kind.has_value(); });
    return open;
}

} // namespace

NearMisses FindNearMisses(std::string_view source, const std::vector<UnmatchedLine> &unmatched, std::size_t listLimit,
                          unsigned threads)
{
    const LinePieces pieces(source, LineRule::CrLf, threads);
    const std::vector<std::size_t> lineCounts = pieces.lineCounts();
    std::vector<std::size_t> firstPositions(lineCounts.size());
    std::exclusive_scan(lineCounts.begin(), lineCounts.end(), firstPositions.begin(), std::size_t(1));

    std::vector<Closest> closest(unmatched.size());
    std::vector<std::size_t> open(unmatched.size());
    std::iota(open.begin(), open.end(), std::size_t(0));
    for (int kind = 0; kind < NearMissKindCount && !open.empty(); ++kind) {
        open = FindUnderKind(source, pieces, firstPositions, unmatched, std::move(open),
                             static_cast<NearMissKind>(kind), closest);
    }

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
