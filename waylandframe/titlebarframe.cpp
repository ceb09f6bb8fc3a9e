#include "titlebarframe.h"

#include "windowfont.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QWindow>
#include <QtMath>

namespace {

// In the surface's pixels. The sides and the foot are wide enough to take hold of for a resize;
// the bar holds the 16 px icon and a line of the windows' 12 px face with room around them.
constexpr int Border = 3;
constexpr int BarHeight = 22;
constexpr int IconSize = 16;
constexpr QSizeF CloseSize(18, 16);
constexpr int Gap = 4;

} // namespace

QMargins TitleBarFrame::margins(MarginsType marginsType) const
{
    // The frame casts no shadow.
    if (marginsType == ShadowsOnly)
        return {};
    return {Border, BarHeight, Border, Border};
}

QRectF TitleBarFrame::iconRect() const
{
    return {QPointF(Border + Gap, (BarHeight - IconSize) / 2.0), QSizeF(IconSize, IconSize)};
}

QRectF TitleBarFrame::closeRect() const
{
    return {QPointF(m_surface.width() - Border - Gap - CloseSize.width(), (BarHeight - CloseSize.height()) / 2),
            CloseSize};
}

TitleBarFrame::Part TitleBarFrame::partAt(const QPointF &local) const
{
    if (closeRect().contains(local))
        return Part::Close;
    if (iconRect().contains(local))
        return Part::Icon;
    return Part::None;
}

bool TitleBarFrame::resizable() const
{
    return window()->minimumSize() != window()->maximumSize();
}

Qt::Edges TitleBarFrame::edgesAt(const QPointF &local) const
{
    Qt::Edges edges;
    if (!resizable())
        return edges;
    if (local.x() < Border)
        edges |= Qt::LeftEdge;
    if (local.x() >= m_surface.width() - Border)
        edges |= Qt::RightEdge;
    if (local.y() < Border)
        edges |= Qt::TopEdge;
    if (local.y() >= m_surface.height() - Border)
        edges |= Qt::BottomEdge;
    return edges;
}

void TitleBarFrame::closeWindow()
{
    // The close event that the window manager's close button brings on X11, which the window
    // may refuse. Posted: the window may go, and this frame with it, while Qt is still inside
    // this frame's handling of the pointer.
    QCoreApplication::postEvent(window(), new QCloseEvent);
}

bool TitleBarFrame::handleMouse(QtWaylandClient::QWaylandInputDevice *inputDevice, const QPointF &local,
                                const QPointF &, Qt::MouseButtons buttons, Qt::KeyboardModifiers)
{
    // Qt gives the frame every event of the pointer over the surface; what is not the frame's
    // goes on to the window.
    bool handled = true;
    if (m_closePressed) {
        if (isLeftReleased(buttons)) {
            m_closePressed = false;
            if (partAt(local) == Part::Close)
                closeWindow();
        }
    } else if (const Qt::Edges edges = edgesAt(local)) {
        startResize(inputDevice, edges, buttons);
    } else if (local.y() < BarHeight) {
        const Part part = partAt(local);
        if (isRightClicked(buttons) || (isLeftClicked(buttons) && part == Part::Icon))
            showWindowMenu(inputDevice);
        else if (isLeftClicked(buttons) && part == Part::Close)
            m_closePressed = true;
        else if (part == Part::None)
            startMove(inputDevice, buttons);
    } else {
        const QRectF content = QRectF(QPointF(), QSizeF(m_surface)).marginsRemoved(margins());
        handled = !content.contains(local);
    }
    // The helpers above tell a press from a held button by the buttons last seen here.
    setMouseButtons(buttons);
    return handled;
}

bool TitleBarFrame::handleTouch(QtWaylandClient::QWaylandInputDevice *inputDevice, const QPointF &local,
                                const QPointF &, QEventPoint::State state, Qt::KeyboardModifiers)
{
    if (local.y() >= BarHeight)
        return false;
    if (state == QEventPoint::Pressed) {
        const Part part = partAt(local);
        if (part == Part::Close)
            closeWindow();
        else if (part == Part::Icon)
            showWindowMenu(inputDevice);
    }
    return true;
}

void TitleBarFrame::paint(QPaintDevice *device)
{
    // The surface's own pixels: the program's scale (QT_SCALE_FACTOR) leaves the frame as it is,
    // as the window manager's frame stays on X11.
    m_surface = (QSizeF(device->width(), device->height()) / device->devicePixelRatioF()).toSize();
    const QRect surface(QPoint(), m_surface);
    const bool active = window()->isActive();
    const QPalette palette = QGuiApplication::palette();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    const QColor bar = active ? palette.color(group, QPalette::Highlight) : palette.color(group, QPalette::Mid);
    const QColor text = palette.color(group, active ? QPalette::HighlightedText : QPalette::WindowText);

    QPainter painter(device);
    // Qt takes only the margins from this picture: the window's content covers the rest.
    painter.fillRect(surface, bar);
    painter.setPen(palette.color(group, QPalette::Shadow));
    painter.drawRect(surface.adjusted(0, 0, -1, -1));

    const QIcon icon = window()->icon().isNull() ? QGuiApplication::windowIcon() : window()->icon();
    icon.paint(&painter, iconRect().toRect());

    const QRectF close = closeRect();
    const QFont font = WindowFont();
    const qreal titleLeft = iconRect().right() + Gap;
    const QRectF title(titleLeft, 0, close.left() - Gap - titleLeft, BarHeight);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(window()->title(), Qt::ElideRight, qFloor(title.width())));

    // A raised button with a cross, as the window manager's close button on X11 looks.
    painter.fillRect(close, palette.color(group, QPalette::Button));
    painter.setPen(palette.color(group, QPalette::Dark));
    painter.drawRect(close.adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(group, QPalette::ButtonText), 1.5));
    const QRectF cross = QRectF(QPointF(), QSizeF(8, 8)).translated(close.center() - QPointF(4, 4));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}
