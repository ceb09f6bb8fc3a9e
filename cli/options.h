#pragma once

#include "encoding.h"

#include <optional>
#include <string>
#include <vector>

// The command line, as the user gave it.
struct Options
{
    bool help = false;
    bool version = false;
    bool listEncodings = false;
    bool count = false;
    bool windowRule = false;
    bool decode = false; // --decode, or implied by an encoding given
    std::string output;  // -o; empty: standard output
    std::string removed; // --removed; empty: not written
    std::string removal;
    std::vector<std::string> sources; // empty: standard input
    // With --decode, the encoding that --encoding gave each file; none: decided by the rule.
    std::optional<Encoding> removalEncoding;
    std::vector<std::optional<Encoding>> sourceEncodings; // one a source, or for standard input
    Encoding outputEncoding = Encoding::Utf8;
};

// Reads the arguments after the program's name. Throws Failure on a bad option, an unknown
// encoding or a missing REMOVAL, naming the option.
Options ParseOptions(const std::vector<std::string> &arguments);

// The text of --help.
const char *HelpText();

// The text of --list-encodings: each encoding's name, one a line.
std::string EncodingList();
