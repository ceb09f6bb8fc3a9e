// linesift-cli: the windows' exact removal for files and pipes. The removal file is read
// whole into a line set; the sources stream through in blocks that worker threads filter
// while this thread reads and writes, so memory stays bounded by the set.

#include "asidefiles.h"
#include "decodedtext.h"
#include "decodingmessages.h"
#include "encodingnote.h"
#include "encodingsink.h"
#include "failure.h"
#include "headwatch.h"
#include "inputfile.h"
#include "lineset.h"
#include "markrule.h"
#include "options.h"
#include "outputfile.h"
#include "overlappingoutputs.h"
#include "siftsources.h"
#include "sourcefile.h"
#include "standardstreams.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <system_error>

namespace {

// About 5,000 lines of the usual lengths: a worker's share of a block is long next to the
// hand-over, and a few blocks a worker stay small next to the set.
constexpr std::size_t BlockBytes = std::size_t(128) << 10;
// Below this much removal text a single thread builds the set faster than several start.
constexpr std::size_t SetBytesPerThread = std::size_t(1) << 20;

unsigned Cores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return static_cast<unsigned>(std::max(CPU_COUNT(&cores), 1));
}

// Every failed write ends the command with status 2, the help's and the counts' too.
void WriteStandardError(const std::string &text)
{
    if (write(STDERR_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw FileFailure("standard error", errno);
}

LineRule RuleOf(const Options &options)
{
    return options.windowRule ? LineRule::CrLf : LineRule::Lf;
}

// The removal file's text: its bytes, or under --decode its text in UTF-8.
DecodedText RemovalText(InputFile &file, const Options &options)
{
    ByteBuffer bytes = file.readAll();
    if (!options.decode) {
        const std::size_t mark = bytes.size() - WithoutMark(bytes.view(), RuleOf(options)).size();
        return {std::move(bytes), mark};
    }
    // Held whole, so judged on the whole, as a file in the window is.
    return DecodeWhole(std::move(bytes), options.removalEncoding, options.windowRule, file.name());
}

// Under --decode a file that can be read twice has its encoding decided on a first pass, as the
// window decides it, before anything is written; a pipe's is decided as its bytes come.
void DecodeSources(const std::vector<std::unique_ptr<SourceFile>> &files, const Options &options)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        SourceFile &file = *files[i];
        std::optional<Encoding> encoding = options.sourceEncodings[i];
        if (!encoding && file.identity().regular)
            encoding = DecidedEncoding(file.detect(), file.name());
        file.decode(encoding, options.windowRule);
    }
}

// The sources, each in its place among `sources`, with their heads handed to the note as the
// stream reads them.
std::vector<std::unique_ptr<HeadWatch>> WatchHeads(std::vector<ByteSource *> &sources,
                                                   const std::vector<std::unique_ptr<SourceFile>> &files,
                                                   EncodingNote &note)
{
    std::vector<std::unique_ptr<HeadWatch>> watches;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string &name = files[i]->name();
        watches.push_back(std::make_unique<HeadWatch>(
            *sources[i], EncodingNote::HeadLength,
            [&note, &name](std::string_view head, bool whole) { note.source(name, head, whole); }));
        sources[i] = watches.back().get();
    }
    return watches;
}

int Run(const Options &options)
{
    if (options.help || options.version || options.listEncodings) {
        OutputFile standardOutput;
        standardOutput.write(options.help            ? std::string(HelpText())
                             : options.listEncodings ? EncodingList()
                                                     : "linesift-cli " + std::string(PROJECT_VERSION) + "\n");
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    const LineRule rule = RuleOf(options);

    // Every file is checked before anything is written, so that a missing one costs no output;
    // the sources are opened one at a time, each when its turn comes.
    InputFile removalFile(options.removal);
    std::vector<std::unique_ptr<SourceFile>> sourceFiles;
    std::vector<FileIdentity> inputs{removalFile.identity()};
    for (const std::string &source : options.sources.empty() ? std::vector<std::string>{"-"} : options.sources) {
        sourceFiles.push_back(std::make_unique<SourceFile>(source));
        inputs.push_back(sourceFiles.back()->identity());
    }
    RefuseOverlappingOutputs(options.output, options.removed, inputs);
    OutputFile kept = options.output.empty() ? OutputFile() : OutputFile(options.output);
    std::unique_ptr<OutputFile> removed;
    if (!options.removed.empty())
        removed = std::make_unique<OutputFile>(options.removed);

    const DecodedText removalText = RemovalText(removalFile, options);
    if (options.decode)
        DecodeSources(sourceFiles, options);
    const unsigned cores = Cores();
    const unsigned setThreads
        = static_cast<unsigned>(std::clamp<std::size_t>(removalText.view().size() / SetBytesPerThread, 1, cores));
    std::unique_ptr<LineSet> removal;
    try {
        removal = std::make_unique<LineSet>(removalText.view(), rule, setThreads);
    } catch (const TextTooLarge &) {
        throw Failure(removalFile.name() + ": too large; a removal file can hold at most 1 TiB");
    }

    std::vector<ByteSource *> sources;
    for (const std::unique_ptr<SourceFile> &file : sourceFiles)
        sources.push_back(file.get());
    // Compared as bytes, a source plainly in another encoding than the removal file is worth a
    // word, judged on the heads that are read anyway.
    std::optional<EncodingNote> note;
    std::vector<std::unique_ptr<HeadWatch>> watches;
    if (!options.decode) {
        const std::string_view text = removalText.view();
        note.emplace(removalFile.name(), text.substr(0, EncodingNote::HeadLength),
                     text.size() <= EncodingNote::HeadLength,
                     [](const std::string &line) { WriteStandardError("linesift-cli: " + line + "\n"); });
        if (note->awaited())
            watches = WatchHeads(sources, sourceFiles, *note);
    }

    // The decoded text goes out in UTF-8, or through an encoder.
    std::optional<EncodingSink> keptText;
    std::optional<EncodingSink> removedText;
    if (options.outputEncoding != Encoding::Utf8) {
        keptText.emplace(kept, options.outputEncoding, options.output.empty() ? "standard output" : options.output);
        if (removed)
            removedText.emplace(*removed, options.outputEncoding, options.removed);
    }
    ByteSink &keptSink = keptText ? static_cast<ByteSink &>(*keptText) : kept;
    ByteSink *removedSink = removedText ? &*removedText : static_cast<ByteSink *>(removed.get());

    // A worker on every core: this thread mostly waits on the reads, the writes and the
    // workers, and on two cores one worker alone was no faster than one thread.
    const SiftSettings settings{rule, cores == 1 ? 0 : cores, BlockBytes, options.decode};
    const SiftCounts counts = SiftSources(*removal, std::move(sources), keptSink, removedSink, settings);
    if (keptText)
        keptText->finish();
    if (removedText)
        removedText->finish();
    if (removed)
        removed->commit();
    kept.commit();

    if (options.count) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        char line[160];
        std::snprintf(line, sizeof line, "linesift-cli: %zu lines read, %zu kept, %zu removed, %.3f s\n", counts.read(),
                      counts.kept, counts.removed, elapsed.count());
        WriteStandardError(line);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any file is opened: none may take the number of a standard stream.
    if (!ReserveStandardStreams()) {
        std::fprintf(stderr, "linesift-cli: /dev/null: cannot stand in for a closed standard stream\n");
        return 2;
    }
    // A closed pipe is an error that write() reports, not a signal that ends the process.
    std::signal(SIGPIPE, SIG_IGN);
    RemoveAsideFilesOnSignals();
    try {
        return Run(ParseOptions(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const OutputClosed &) {
        return 2;
    } catch (const Failure &failure) {
        std::fprintf(stderr, "linesift-cli: %s\n", failure.what());
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "linesift-cli: out of memory\n");
    } catch (const std::system_error &error) {
        // A thread that could not be started.
        std::fprintf(stderr, "linesift-cli: %s\n", error.what());
    }
    return 2;
}
