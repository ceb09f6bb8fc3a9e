#pragma once

#include <string_view>

// Whether a text (UTF-8, or any ASCII-compatible encoding: the test looks at bytes below 0x20
// only) holds control characters as only binary data does: at least six different kinds of
// the C0 controls that text does not use (all but TAB, LF, VT, FF, CR and ESC). Text that uses
// controls as field or record separators uses one to three kinds; random or compressed bytes
// show nearly all twenty-six within a few hundred bytes.
bool HoldsBinaryControls(std::string_view text);
