#pragma once

#include "fileform.h"

#include <QString>

class TextBuffer;

// Writes a box's text to path in a form: its encoding, with or without the encoding's mark, and
// each of the box's line breaks as the form's. The old file, if any, is replaced only once the
// new one is whole (QSaveFile), so a failed save leaves it as it was: a character that the
// encoding cannot hold fails it, with its line, and nothing is ever written in its place. Gives
// why it failed, in words for the user, or an empty string.
QString SaveTextFile(const TextBuffer &text, const QString &path, const FileForm &form);
