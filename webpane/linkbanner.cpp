#include "linkbanner.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

LinkBanner::LinkBanner(const QString &caption, Open open, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_open(std::move(open))
{
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // paintEvent fills every pixel that it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LinkBanner::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Read at every paint, so that a change of the desktop's colours shows at the next one.
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    painter.setPen(m_hot ? HoverColor : m_visited ? VisitedColor : NormalColor);
    // One line, centred both ways: a caption wider than the banner is cut equally at both
    // ends, never wrapped or shortened, and "&" is an ordinary character.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, m_caption);
}

void LinkBanner::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_hot) {
        m_hot = true;
        update();
        grabMouse();
        return;
    }
    if (!rect().contains(event->position().toPoint())) {
        m_hot = false;
        releaseMouse();
        update();
        return;
    }
    if (mouseGrabber() != this)
        grabMouse();
}

void LinkBanner::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_visited = openLink();
    // A failed open shows only at the next repaint, which the pointer's leaving brings.
    if (m_visited)
        update();
}

void LinkBanner::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click: its first press has opened the address already.
}
