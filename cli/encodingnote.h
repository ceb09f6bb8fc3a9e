#pragma once

#include "encoding.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Where files are compared as bytes, the note that the removal file and a source are plainly in
// different encodings, so that their lines that hold other characters than ASCII never match:
// said once, naming both files and encodings and --decode. Each file is judged on its head, the
// first bytes that the command reads anyway, and only where the decoding rule is sure of it; a
// head of ASCII alone, which reads the same in every ASCII-compatible encoding, gives no note.
//
// A note, not a check: the judgement of a head of 16 KiB takes 0.14 ms in UTF-8 and 3.7 ms in
// GB18030 (64 KiB: 0.42 ms and 6.9 ms), and at most the first JudgedSources sources with other
// bytes than ASCII are judged, so that a thousand sources in the removal file's own legacy
// encoding do not cost seconds.
class EncodingNote
{
public:
    static constexpr std::size_t HeadLength = std::size_t(16) << 10;
    static constexpr int JudgedSources = 16;

    EncodingNote(std::string removalName, std::string_view removalHead, bool whole,
                 std::function<void(const std::string &)> say);

    // Whether a source can still give a note: the removal file's encoding is known, no note was
    // said yet and not all the sources that may be judged were.
    bool awaited() const { return m_removal && !m_said && m_judged < JudgedSources; }
    void source(const std::string &name, std::string_view head, bool whole);

private:
    std::string m_removalName;
    std::optional<Encoding> m_removal;
    std::function<void(const std::string &)> m_say;
    bool m_said = false;
    int m_judged = 0;
};
