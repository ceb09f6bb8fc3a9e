#include "options.h"

#include "failure.h"

#include <algorithm>

Options ParseOptions(const std::vector<std::string> &arguments)
{
    Options options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            files.push_back(argument);
            continue;
        }
        const auto value = [&]() -> const std::string & {
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                throw Failure("option " + argument + " needs a FILE; see linesift-cli --help");
            return arguments[++i];
        };
        if (argument == "--")
            optionsEnded = true;
        else if (argument == "-o")
            options.output = value();
        else if (argument == "--removed")
            options.removed = value();
        else if (argument == "--count")
            options.count = true;
        else if (argument == "--window-rule")
            options.windowRule = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else
            throw Failure("unknown option " + argument + "; see linesift-cli --help");
    }
    if (options.help || options.version)
        return options;
    if (files.empty())
        throw Failure("no REMOVAL file given; see linesift-cli --help");
    options.removal = files.front();
    options.sources.assign(files.begin() + 1, files.end());
    if (options.removal == "-"
        && (options.sources.empty() || std::find(files.begin() + 1, files.end(), "-") != files.end()))
        throw Failure("standard input cannot be both REMOVAL and a SOURCE");
    return options;
}

const char *HelpText()
{
    return R"(Usage: linesift-cli [options] REMOVAL [SOURCE...]

Writes to standard output, in their order, the lines of the SOURCE files (standard input
when none is given, or for -) that are equal to no line of REMOVAL.

The rule: a line ends at LF, and a CR just before that LF belongs to the line break, so
CR LF and LF files compare alike. Lines are compared byte for byte: case and spaces count.
A UTF-8 byte-order mark at the start of a file is not part of its first line; where the
first SOURCE had one, the output starts with it. Each kept line keeps its own break as it
came, and a SOURCE's last line without a break is written without one. Several SOURCEs are
read one after another as one text; where one ends without a break and another follows,
an LF comes between them (CR LF where the line ends in CR, which stays in the line).

Options:
  -o FILE          write the kept lines to FILE instead of standard output; FILE is written
                   aside and takes its name only when complete, so a failed or interrupted
                   run leaves an old FILE untouched; FILE may not be an input
  --removed FILE   also write the removed lines to FILE, in the same way; FILE may not be
                   the FILE of -o
  --window-rule    the windows' rule instead: a line ends only at CR LF (a lone CR or LF is
                   part of its line, and so is a byte-order mark), and every kept line is
                   followed by CR LF except the SOURCE's last line, byte for byte as
                   Linesift's window writes the result of the same two texts; between
                   SOURCEs that end without CR LF a CR LF comes
  --count          write to standard error how many lines were read, kept and removed, and
                   the time taken
  --help           show this help and exit
  --version        show the version and exit

Lines that come slowly through a pipe are written as soon as the input pauses.

Exit status: 0 on success; 2 on any error (a missing or unreadable file, a directory, a
full disk, a closed pipe, a closed standard input or output that is used, a bad option),
with one line on standard error that names the file and the cause. A closed standard output
(as with | head) ends the command quietly.
)";
}
