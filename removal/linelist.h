#pragma once

#include "text.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The lines of one text, in order, positions 1 to count(). The list owns one copy of the
// text and knows where each line ends, so a list of a million lines costs the text plus
// eight bytes a line instead of a million separate allocations. It never changes once built.
class LineList
{
public:
    LineList() = default;

    std::size_t count() const { return m_ends.size(); }

    // The line at a position from 1 to count(); an empty line is an empty view.
    std::string_view at(std::size_t position) const;

private:
    friend LineList SplitLines(Text text);

    Text m_text;
    std::vector<std::size_t> m_ends; // offset one past the last byte of each line
};

// Splits at every CR LF. A text that ends in CR LF opens no empty last line, and the empty
// text gives the empty list. In UTF-8 no byte of a multibyte character is CR or LF, so
// stepping over whole characters and splitting at every CR LF byte pair are the same thing.
LineList SplitLines(Text text);
