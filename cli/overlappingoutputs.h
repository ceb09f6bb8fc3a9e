#pragma once

#include "fileidentity.h"

#include <string>
#include <vector>

// Throws Failure for outputs that would lose lines: -o and --removed naming one file, where
// the second replacement would drop the first's lines, and an output that is one of the
// inputs, which writing aside and renaming would replace while it is read. `kept` and
// `removed` are the paths of -o and --removed, empty where not given. Devices and named pipes
// are written in place and may be named twice (both outputs to /dev/null).
void RefuseOverlappingOutputs(const std::string &kept, const std::string &removed,
                              const std::vector<FileIdentity> &inputs);
