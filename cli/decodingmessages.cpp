#include "decodingmessages.h"

#include "utf8.h"

#include <cstdio>

namespace {

std::string Place(const TextProblem &problem)
{
    return "byte offset " + std::to_string(problem.offset) + ", line " + std::to_string(problem.line);
}

// U+674E 李; only the code point for a control character, which a terminal could take for a
// command.
std::string Character(char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    std::string text = code;
    if (character >= 0xA0) {
        char bytes[4];
        text += ' ';
        text.append(bytes, PutUtf8(character, bytes));
    }
    return text;
}

} // namespace

Encoding DecidedEncoding(const Detection &detection, const std::string &name)
{
    if (detection.outcome == Detection::Outcome::Binary)
        throw TextFailure(name, Encoding::Utf8, detection.problem);
    if (detection.outcome == Detection::Outcome::Decided)
        return detection.encoding;
    std::string likely;
    for (std::size_t i = 0; i < detection.likely.size(); ++i) {
        likely += i == 0 ? ", likely " : i + 1 == detection.likely.size() ? " or " : ", ";
        likely += EncodingName(detection.likely[i].encoding);
    }
    throw Failure(name + ": its encoding is not certain" + likely
                  + ": name it with --encoding before the file (linesift-cli --list-encodings)");
}

Failure TextFailure(const std::string &name, Encoding encoding, const TextProblem &problem)
{
    const std::string in(EncodingName(encoding));
    switch (problem.kind) {
    case TextProblem::Kind::InvalidSequence:
        return Failure(name + ": not valid " + in + " at " + Place(problem)
                       + "; name the file's encoding with --encoding before it");
    case TextProblem::Kind::TruncatedCharacter:
        return Failure(name + ": ends inside a character of " + in + " at " + Place(problem));
    case TextProblem::Kind::NulCharacter:
        return Failure(name + ": a binary file, not text: a NUL character at " + Place(problem));
    case TextProblem::Kind::ControlCharacters:
        return Failure(name + ": a binary file, not text: control characters that no text holds");
    case TextProblem::Kind::Unencodable:
        break;
    }
    return Failure(name + ": line " + std::to_string(problem.line) + " holds " + Character(problem.character)
                   + ", which " + in + " cannot hold");
}
