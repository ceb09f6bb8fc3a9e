#pragma once

#include "bytesource.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A source whose first `length` bytes, as the command reads them anyway, are handed to `seen`
// once they have come, or all of them at the end of a shorter source (`whole`). Nothing more is
// read for it.
class HeadWatch final : public ByteSource
{
public:
    using Seen = std::function<void(std::string_view head, bool whole)>;

    HeadWatch(ByteSource &source, std::size_t length, Seen seen);

    std::size_t readSome(char *into, std::size_t room) override;
    bool moreReady() const override { return m_source.moreReady(); }

private:
    ByteSource &m_source;
    std::size_t m_length;
    Seen m_seen;
    std::string m_head;
    bool m_handed = false;
};
