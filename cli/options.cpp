#include "options.h"

#include "failure.h"

#include <algorithm>

namespace {

// The encoding NAME stands for; none for "auto", where the decoding rule decides.
std::optional<Encoding> EncodingOption(const std::string &name, bool autoAllowed)
{
    if (autoAllowed && name == "auto")
        return std::nullopt;
    if (const std::optional<Encoding> encoding = EncodingNamed(name))
        return encoding;
    throw Failure("unknown encoding " + name + "; linesift-cli --list-encodings shows the known ones");
}

} // namespace

Options ParseOptions(const std::vector<std::string> &arguments)
{
    Options options;
    std::vector<std::string> files;
    // Each file's encoding: the one in force where it is named.
    std::vector<std::optional<Encoding>> encodings;
    std::optional<Encoding> encoding;
    std::string encodingAfterFiles; // an --encoding that no file is named after yet
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            files.push_back(argument);
            encodings.push_back(encoding);
            encodingAfterFiles.clear();
            continue;
        }
        const auto value = [&](const char *what) -> const std::string & {
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                throw Failure("option " + argument + " needs a " + what + "; see linesift-cli --help");
            return arguments[++i];
        };
        if (argument == "--")
            optionsEnded = true;
        else if (argument == "-o")
            options.output = value("FILE");
        else if (argument == "--removed")
            options.removed = value("FILE");
        else if (argument == "--count")
            options.count = true;
        else if (argument == "--window-rule")
            options.windowRule = true;
        else if (argument == "--decode")
            options.decode = true;
        else if (argument == "--encoding") {
            encodingAfterFiles = value("NAME");
            encoding = EncodingOption(encodingAfterFiles, true);
            options.decode = true;
        } else if (argument == "--output-encoding") {
            options.outputEncoding = *EncodingOption(value("NAME"), false);
            options.decode = true;
        } else if (argument == "--list-encodings")
            options.listEncodings = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else
            throw Failure("unknown option " + argument + "; see linesift-cli --help");
    }
    if (options.help || options.version || options.listEncodings)
        return options;
    if (files.empty())
        throw Failure("no REMOVAL file given; see linesift-cli --help");
    options.removal = files.front();
    options.removalEncoding = encodings.front();
    options.sources.assign(files.begin() + 1, files.end());
    options.sourceEncodings.assign(encodings.begin() + 1, encodings.end());
    // Standard input, read when no SOURCE is named, counts as named last.
    if (options.sources.empty())
        options.sourceEncodings.push_back(encoding);
    else if (!encodingAfterFiles.empty())
        throw Failure("--encoding " + encodingAfterFiles
                      + " is given after the last file; it applies to the files "
                        "named after it");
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

Encodings:
  --decode         read every file as text in its own encoding, as Linesift's window reads
                   a file, and compare characters, so that files in different encodings
                   compare alike; write the output in UTF-8 without a byte-order mark. The
                   rule is the window's: a byte-order mark decides (UTF-8, UTF-16, UTF-32);
                   else UTF-8 where the file is valid UTF-8; else the encoding that the
                   detectors are sure of; where they are not, the command stops and lists
                   the likely encodings, and --encoding names one. A mark at a file's start
                   is no part of its first line. With --window-rule every break (CR LF, a
                   lone CR, a lone LF) becomes CR LF first, as in a box, and the result is
                   the window's for the same files
  --encoding NAME  the files named after this option are in NAME, up to the next
                   --encoding (auto: decided by the rule again); standard input, when no
                   SOURCE is named, counts as named last. Implies --decode
  --output-encoding NAME
                   write the output in NAME instead of UTF-8, without a byte-order mark; a
                   character that NAME cannot hold is an error. Implies --decode
  --list-encodings show the encodings' names and exit; case, spaces, - and _ do not count,
                   and the usual other names are known too (GBK, CP936, SJIS, EUC-KR,
                   CP1252, latin1, UTF-16LE...)

Under --decode a pipe is read once, so its encoding is decided from its bytes as they come:
where they come fast, on as much as the detectors need, as for a file, holding at most
1 MiB (UTF-8 is taken once 1 MiB of it has come); where the input pauses first, as when
lines trickle, lines of ASCII alone are written without deciding anything, lines of valid
UTF-8 decide UTF-8 and are written, and lines in another encoding wait for the detectors.
A later sequence that is not valid in the encoding decided is an error; --encoding has
such input read as it comes.

Without --decode, where the REMOVAL file and a SOURCE are plainly in different encodings (as
their first 16 KiB show), a note on standard error says so once; the result is not changed.

Lines that come slowly through a pipe are written as soon as the input pauses.

Exit status: 0 on success; 2 on any error (a missing or unreadable file, a directory, a
full disk, a closed pipe, a closed standard input or output that is used, a bad option;
with --decode also a binary file, a file whose encoding is not certain, bytes that are not
valid in a file's encoding, a character that the output encoding cannot hold), with one line
on standard error that names the file and the cause. A closed standard output (as with
| head) ends the command quietly.
)";
}

std::string EncodingList()
{
    std::string list;
    for (const EncodingInfo &info : Encodings()) {
        list += info.name;
        list += '\n';
    }
    return list;
}
