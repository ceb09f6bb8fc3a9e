#include "focusmark.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QRegion>

void DrawFocusMark(QPainter &painter, const QRect &along, const QPalette &palette)
{
    constexpr int Width = 2;
    const QRegion ring = QRegion(along).subtracted(QRegion(along.adjusted(Width, Width, -Width, -Width)));
    painter.save();
    painter.setClipRegion(ring, Qt::IntersectClip);
    painter.fillRect(along, palette.color(QPalette::Active, QPalette::Highlight));
    painter.restore();
}
