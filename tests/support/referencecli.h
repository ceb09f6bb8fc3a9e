#pragma once

#include <string>
#include <vector>

// linesift-cli's rule as plainly as it can be written, to hold the real command against. It
// shares no code with the command: each source is cut into lines with their breaks one byte
// at a time, and each line is looked for in a list of the removal lines.
struct ReferenceOutput
{
    std::string kept;
    std::string removed;
};

// The LF rule: a line ends at LF and a CR just before it belongs to the break; a byte-order
// mark at a file's start is no part of its first line and, from the first source, starts
// each output; each line keeps its own break, and a source's last line without one gets an
// LF (CR LF where it ends in CR) when a later source has a line. Texts that are `decoded` came
// from the decoder, which took their marks off: a mark left at the start is a character.
ReferenceOutput ReferenceLfRule(const std::string &removal, const std::vector<std::string> &sources,
                                bool decoded = false);

// The windows' rule: the sources joined into one text, with CR LF after any that does not
// end in one when a later source is not empty; lines end at CR LF only; each written line is
// followed by CR LF except the text's last line.
ReferenceOutput ReferenceWindowRule(const std::string &removal, const std::vector<std::string> &sources);

// The sources joined as the windows' rule joins them.
std::string JoinForWindowRule(const std::vector<std::string> &sources);

// The text with its breaks as a box takes them in: CR LF, a lone CR and a lone LF each become
// CR LF.
std::string WithBoxBreaks(const std::string &text);
