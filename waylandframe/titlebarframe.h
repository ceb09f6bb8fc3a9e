#pragma once

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>

#include <QRectF>
#include <QSize>

// The frame that Qt asks a decoration plugin for when the program is a Wayland client and the
// compositor leaves the frame to the client, as weston and GNOME do: a title bar with the
// window's icon, which opens the compositor's window menu, its title, and a close button, as
// the window manager frames the window on X11. There is no minimise and no maximise, and a
// double click on the bar does nothing: the main window has a fixed size. A window whose size
// is not fixed (the file dialogs) keeps its edges for resizing.
//
// Everything goes through the base class's own helpers and public QtGui, so that the plugin
// needs no more of Qt's private interface than the two headers that declare that base.
class TitleBarFrame : public QtWaylandClient::QWaylandAbstractDecoration
{
public:
    QMargins margins(MarginsType marginsType = Full) const override;
    bool handleMouse(QtWaylandClient::QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    bool handleTouch(QtWaylandClient::QWaylandInputDevice *inputDevice, const QPointF &local, const QPointF &global,
                     QEventPoint::State state, Qt::KeyboardModifiers modifiers) override;

protected:
    void paint(QPaintDevice *device) override;

private:
    enum class Part { None, Icon, Close };

    // In the surface's pixels, which the frame is drawn and the pointer is given in.
    QRectF iconRect() const;
    QRectF closeRect() const;
    Part partAt(const QPointF &local) const;
    bool resizable() const;
    Qt::Edges edgesAt(const QPointF &local) const;
    void closeWindow();

    // The surface's size, the window and its frame, as the frame was last drawn: the pointer
    // can only reach what has been drawn.
    QSize m_surface;
    // Whether the left button went down on the close button: a close needs the press and the
    // release on it, as a push button does, and the frame keeps the pointer's events until the
    // release wherever the pointer goes meanwhile.
    bool m_closePressed = false;
};
