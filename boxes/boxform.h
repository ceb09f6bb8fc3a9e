#pragma once

#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>

// The box's form of a text: valid UTF-8 whose one line break is CR LF, as a run reads it. Text
// that comes into a box from outside (typing, input methods, the clipboard, drops, files) is put
// in that form once, here: CR LF, a lone CR, a lone LF, U+2028 and U+2029 each become CR LF, as
// in Qt's own box; bytes that are not UTF-8 become U+FFFD, as QString::fromUtf8 makes them.

// Appends utf8 to out in the box's form.
void AppendInBoxForm(std::string &out, std::string_view utf8);
std::string InBoxForm(std::string_view utf8);
std::string InBoxForm(QStringView text);

// Makes each U+2028 and U+2029 of valid UTF-8 whose breaks are CR LF already a CR LF, from
// offset from on: the rest of the box's form, for text put in it by the decoding layer.
void BreakAtSeparators(std::string &text, std::size_t from);

// How much of a text that arrives in pieces can go into the box now: at most limit bytes, ending
// on a character boundary and not between a CR and the LF that may come after it. With more to
// come, a CR or a character left open at the end waits for the next piece; with none, all of
// the text is whole.
std::size_t WholeLength(std::string_view text, std::size_t limit, bool moreToCome);

// A text in the box's form with LF for each line break, as the boxes' copies carry it.
std::string WithLineFeeds(std::string text);
