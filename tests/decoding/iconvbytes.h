#pragma once

#include "encoding.h"

#include <string>
#include <string_view>

// The text in an encoding as the C library's iconv writes it: files made by a converter other
// than the ICU one that the decoding uses. Throws when iconv cannot.
std::string IconvBytes(std::string_view utf8, Encoding encoding);
