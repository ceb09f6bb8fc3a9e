#include "focusmark.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

void DrawFocusMark(QPainter &painter, const QRect &along, const QPalette &palette)
{
    constexpr int width = 2;
    const QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    const QRect outer = along;
    const QRect inner = along.adjusted(width, width, -width, -width);
    painter.save();
    painter.setClipRegion(QRegion(outer).subtracted(QRegion(inner)));
    painter.fillRect(outer, colour);
    painter.restore();
}
