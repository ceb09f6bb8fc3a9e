#pragma once

#include <string>
#include <string_view>

// The ways in which a line of the removal box that matched nothing most often differs from
// the source line that the user meant, in the order in which they are tried: only spaces at
// the start or the end (a copy that took a space along), only the case of Latin letters, only
// full-width against half-width forms (ＡＢＣ１２３ and ABC123, the ideographic space and the
// space), only the blanks inside (a tab or a no-break space where the other has a space, a
// zero-width character, two spaces for one), or several of these at once.
//
// A different line break is not among them: a box holds every break as CR LF, whatever came
// in, so no two lines of the boxes differ by their breaks. What users meet instead are the
// blanks that a spreadsheet (tabs) or a web page (no-break and zero-width spaces) leaves in a
// copied line, which look like a space or like nothing.
enum class NearMissKind { Edges, Case, Width, Blanks, Several };
inline constexpr int NearMissKindCount = 5;

// The line as the kind compares it, UTF-8 in and out: without the blanks at its ends (Edges),
// with A to Z as a to z (Case), with the full-width forms U+FF01 to U+FF5E and the ideographic
// space as their ASCII forms (Width), with every blank as one space and the zero-width
// characters left out (Blanks), or all of these (Several). Two lines differ only in the
// kind's way when their folds are equal. Bytes that form no character the fold knows pass
// through unchanged. The view is of the line or of `storage`, valid while both are.
std::string_view FoldForKind(std::string_view line, NearMissKind kind, std::string &storage);
