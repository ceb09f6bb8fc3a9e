/*
 * Compares each output with the inputs, then the two outputs with each other, by file identity
 * where files exist and by normalized path where neither does. Among existing files, only regular
 * ones can clash.
 */
#include "overlappingoutputs.h"

#include "failure.h"

#include <filesystem>
#include <optional>

namespace {

std::optional<FileIdentity> ExistingFile(const std::string &path)
{
    struct stat status
    {
    };
    // stat() follows links, so a link and its target count as one file. Any failure, not just a
    // missing file, gives nullopt.
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity(status);
}

} // namespace

void RefuseOverlappingOutputs(const std::string &kept, const std::string &removed,
                              const std::vector<FileIdentity> &inputs)
{
    std::vector<std::string> outputs;
    for (const std::string *output : {&kept, &removed}) {
        if (!output->empty())
            outputs.push_back(*output);
    }
    for (const std::string &output : outputs) {
        const std::optional<FileIdentity> existing = ExistingFile(output);
        if (!existing || !existing->regular)
            continue;
        for (const FileIdentity &input : inputs) {
            if (existing->sameFile(input))
                throw Failure(output + ": input file is also the output");
        }
    }
    if (outputs.size() < 2)
        return;
    const std::optional<FileIdentity> keptFile = ExistingFile(kept);
    const std::optional<FileIdentity> removedFile = ExistingFile(removed);
    // Neither there yet: two spellings of one path ("out", "./out") are one file to be.
    const auto path = [](const std::string &name) {
        std::error_code ignored;
        return std::filesystem::weakly_canonical(std::filesystem::absolute(name, ignored), ignored);
    };
    // When just one of the two exists, they are taken as different. When neither does, "out" and
    // "./out" in /work both become /work/out and match.
    const bool same = keptFile && removedFile ? keptFile->regular && keptFile->sameFile(*removedFile)
                                              : !keptFile && !removedFile && path(kept) == path(removed);
    if (same)
        throw Failure(removed + ": named by both -o and --removed");
}
