#pragma once

#include "encoding.h"

// The form of a text file: its encoding, whether it begins with the encoding's byte-order mark,
// and its line breaks. A file's own form is what it was read in, so that it can be written back
// as it was; a new file is UTF-8 without a mark, with CR LF breaks.
struct FileForm
{
    enum class LineBreak { CrLf, Lf };

    Encoding encoding = Encoding::Utf8;
    bool marked = false;
    LineBreak lineBreak = LineBreak::CrLf;

    friend bool operator==(const FileForm &, const FileForm &) = default;
};
