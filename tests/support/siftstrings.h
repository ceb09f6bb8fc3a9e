#pragma once

#include "linerule.h"

#include <cstddef>
#include <string>
#include <vector>

struct SiftedStrings
{
    std::string kept;
    std::string removed;
};

// The command's streaming on strings, as the program runs it on files: the removal text's
// line set, the sources read at most `chunk` bytes at a time (`pausing` after each read, so
// that every block is written before the next read), blocks of `blockBytes` and `workers`
// threads.
SiftedStrings SiftStrings(const std::string &removal, const std::vector<std::string> &sources, LineRule rule,
                          std::size_t blockBytes, unsigned workers, std::size_t chunk, bool pausing = false);
