#pragma once

#include "textbuffer.h"
#include "textencoding.h"

#include <QString>
#include <QStringList>

#include <vector>

// The forms a box's text is saved in: UTF-8 without a byte-order mark and CR LF line breaks
// first, as a file dialog's file types.
struct SaveForm
{
    QString fileType;
    TextEncoding encoding;
    QString lineBreak;
};

const std::vector<SaveForm> &SaveForms();

// Writes a box's text to path, each of the box's line breaks as the form's. The old file, if
// any, is replaced only once the new one is whole, so a failed save leaves it untouched. Gives
// why it failed, in words for the user, or an empty string.
QString SaveBoxText(const TextBuffer &text, const QString &path, const SaveForm &form);
