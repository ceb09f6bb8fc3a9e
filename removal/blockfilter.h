#pragma once

#include "linerule.h"
#include "lineset.h"

#include <cstddef>
#include <string>
#include <string_view>

// What one block of whole lines gives: the kept lines, the removed ones when they are asked
// for, and how many of each. Where the kept (or removed) lines are one stretch of the block,
// as when none was removed or a line longer than a block stands alone, they are a view of the
// block, valid while the block is; otherwise a view of the copy in the string behind it. A line
// of gigabytes is then never held twice.
struct FilteredBlock
{
    std::string_view kept;
    std::string_view removed;
    std::size_t keptLines = 0;
    std::size_t removedLines = 0;
    std::string keptCopy;
    std::string removedCopy;
};

// Sorts the block's lines into kept and removed. Under the LF rule each line keeps its own
// break as it came; under the windows' rule it is followed by CR LF, except the stream's last
// line (in the block that `endsStream`), which is written without a break, as the windows'
// run writes it.
void FilterBlock(std::string_view block, bool endsStream, const LineSet &removal, LineRule rule, bool keepRemoved,
                 FilteredBlock &into);
