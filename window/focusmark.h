#pragma once

class QPainter;
class QPalette;
class QRect;

// The mark that a focused control of the window shows: a frame two pixels wide in the palette's
// highlight colour, drawn just inside `along`. The style's own mark on a button is a dotted
// rectangle round the caption, faint on the button's face, and a web page shows none at all
// while nothing in it is focused.
void DrawFocusMark(QPainter &painter, const QRect &along, const QPalette &palette);
