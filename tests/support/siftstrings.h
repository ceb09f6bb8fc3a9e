#pragma once

#include "encoding.h"
#include "linerule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct SiftedStrings
{
    std::string kept;
    std::string removed;
    std::vector<Encoding> encodings; // under decoding, the one each source was read in
};

// The command's streaming on strings, as the program runs it on files: the removal text's
// line set, the sources read at most `chunk` bytes at a time (`pausing` after each read, so
// that every block is written before the next read), blocks of `blockBytes` and `workers`
// threads.
SiftedStrings SiftStrings(const std::string &removal, const std::vector<std::string> &sources, LineRule rule,
                          std::size_t blockBytes, unsigned workers, std::size_t chunk, bool pausing = false);

// The same under --decode: each source's bytes decoded as the command decodes a pipe
// (DecodedSource), in `encoding`, or in the one decided from the bytes as they come where none
// is given; `removal` is the removal file's text as the command decodes it (DecodeWhole). Throws the command's Failure
// where a source cannot be decoded.
SiftedStrings SiftDecodedStrings(const std::string &removal, const std::vector<std::string> &sources,
                                 std::optional<Encoding> encoding, LineRule rule, std::size_t blockBytes,
                                 unsigned workers, std::size_t chunk, bool pausing = false);
