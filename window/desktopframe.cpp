#include "desktopframe.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The program's own scale, which Qt takes from QT_SCALE_FACTOR and multiplies into the device
// pixel ratio on top of the desktop's.
qreal ProgramsOwnScale()
{
    bool given = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    return given && scale > 0 ? scale : 1;
}

// The frame's extents in device pixels as the window manager sets them on the window
// (_NET_FRAME_EXTENTS: left, right, top, bottom); nothing when the window is not on X11 or
// has no such property.
std::optional<QMargins> X11FrameExtents(const QWindow &window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    static const xcb_atom_t extents = [connection] {
        constexpr char Name[] = "_NET_FRAME_EXTENTS";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof Name - 1, Name), nullptr),
            &std::free);
        return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, xcb_window_t(window.winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * sizeof(std::uint32_t))
        return std::nullopt;
    const auto *sides = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

} // namespace

QMargins DesktopFrame(const QWindow &window)
{
    // Without the window manager's word Qt's own serves: on Wayland Qt draws the frame itself,
    // at the program's scale, and a bare X server has none.
    const std::optional<QMargins> device = X11FrameExtents(window);
    if (!device)
        return window.frameMargins();
    const qreal desktopScale = window.devicePixelRatio() / ProgramsOwnScale();
    return QMargins(qRound(device->left() / desktopScale), qRound(device->top() / desktopScale),
                    qRound(device->right() / desktopScale), qRound(device->bottom() / desktopScale));
}
