#pragma once

#include "bytesink.h"
#include "bytesource.h"
#include "linerule.h"
#include "lineset.h"

#include <cstddef>
#include <vector>

struct SiftCounts
{
    std::size_t kept = 0;
    std::size_t removed = 0;

    std::size_t read() const { return kept + removed; }
};

struct SiftSettings
{
    LineRule rule = LineRule::Lf;
    unsigned workers = 0;       // threads that filter blocks besides the caller's; 0: none
    std::size_t blockBytes = 0; // the size of a block that a worker filters
    bool decoded = false;       // the sources give decoded text (DecodedSource), not their bytes
};

// Writes to `kept`, in their order, the lines of the sources (joined as SourceStream joins
// them) that are no line of `removal`, and the others to `removed` where it is given. Where a
// mark is dropped (DropsMark) and the first source began with one, each output begins with one.
SiftCounts SiftSources(const LineSet &removal, std::vector<ByteSource *> sources, ByteSink &kept, ByteSink *removed,
                       const SiftSettings &settings);
