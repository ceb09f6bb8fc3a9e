#pragma once

#include <string>
#include <vector>

// Runs a command line tool with these arguments (no shell), its standard output written to
// outputPath, in the C locale so that it compares bytes as the core does. Gives the wall time
// in seconds from start to exit, or a negative value when it could not run or failed.
double RunPeerCommand(const std::vector<std::string> &arguments, const std::string &outputPath);
