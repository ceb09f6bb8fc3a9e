#include "x11selectionread.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// As long as Qt waits for another program's answer about its selection.
constexpr std::chrono::milliseconds Patience{5000};
// The most of a property read in one reply, in the four-byte units that X counts in: 16 MiB.
constexpr std::uint32_t ReadUnits = std::uint32_t{1} << 22;

template<typename Reply>
std::unique_ptr<Reply, void (*)(void *)> Owned(Reply *reply)
{
    return {reply, &std::free};
}

std::uint32_t Atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

} // namespace

X11SelectionRead *X11SelectionRead::start(QClipboard::Mode mode, QObject *parent)
{
    if (QGuiApplication::platformName() != u"xcb"_s || mode == QClipboard::FindBuffer)
        return nullptr;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection())
        return nullptr;
    // The X server that Qt's windows are on.
    const QByteArray display = qgetenv("DISPLAY");
    xcb_connection_t *connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const std::uint32_t selection
        = mode == QClipboard::Clipboard ? Atom(connection, "CLIPBOARD") : std::uint32_t(XCB_ATOM_PRIMARY);
    const auto owner
        = Owned(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_NONE) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return new X11SelectionRead(connection, selection, parent);
}

X11SelectionRead::X11SelectionRead(xcb_connection_t *connection, std::uint32_t selection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    // A window of its own for the other program to hand the text to, that tells of each change
    // of its properties.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    m_window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    m_property = Atom(connection, "LINESIFT_PASTE");
    m_incremental = Atom(connection, "INCR");
    xcb_convert_selection(connection, m_window, selection, Atom(connection, "UTF8_STRING"), m_property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);

    m_readable = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &X11SelectionRead::readEvents);
    m_silence.setSingleShot(true);
    m_silence.setInterval(Patience);
    connect(&m_silence, &QTimer::timeout, this, [this] { end(!m_anyArrived); });
    m_silence.start();
}

X11SelectionRead::~X11SelectionRead()
{
    delete m_readable;
    // The server destroys the window with the connection.
    xcb_disconnect(m_connection);
}

void X11SelectionRead::readEvents()
{
    // Events that came with the replies wait in the connection, not in its socket: all of them
    // are taken.
    while (!m_ended) {
        xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
        if (!event)
            break;
        handle(event);
        std::free(event);
    }
    if (!m_ended && xcb_connection_has_error(m_connection) != 0)
        end(!m_anyArrived);
}

void X11SelectionRead::handle(const void *event)
{
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    switch (generic->response_type & ~0x80) {
    case XCB_SELECTION_NOTIFY: {
        const auto *notify = static_cast<const xcb_selection_notify_event_t *>(event);
        if (notify->requestor != m_window)
            return;
        if (notify->property == XCB_NONE)
            return end(true);
        std::uint32_t type = 0;
        // Deleting the property also starts a transfer in pieces.
        const QByteArray value = takeProperty(&type);
        if (type == m_incremental) {
            m_inPieces = true;
            m_silence.start();
            return;
        }
        if (!value.isEmpty()) {
            m_anyArrived = true;
            emit arrived(value);
        }
        return end(false);
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *change = static_cast<const xcb_property_notify_event_t *>(event);
        if (!m_inPieces || change->window != m_window || change->atom != m_property
            || change->state != XCB_PROPERTY_NEW_VALUE)
            return;
        std::uint32_t type = 0;
        const QByteArray piece = takeProperty(&type);
        m_silence.start();
        // An empty piece is the last.
        if (piece.isEmpty())
            return end(false);
        m_anyArrived = true;
        emit arrived(piece);
        return;
    }
    default:
        return;
    }
}

QByteArray X11SelectionRead::takeProperty(std::uint32_t *type)
{
    QByteArray value;
    for (std::uint32_t offset = 0;;) {
        const auto reply = Owned(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, offset, ReadUnits),
            nullptr));
        if (!reply)
            break;
        *type = reply->type;
        const int length = xcb_get_property_value_length(reply.get());
        value.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0)
            break;
        offset += std::uint32_t(length) / 4;
    }
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_flush(m_connection);
    return value;
}

void X11SelectionRead::finish()
{
    while (!m_ended) {
        readEvents();
        if (m_ended)
            break;
        pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        if (poll(&readable, 1, int(Patience.count())) <= 0)
            end(!m_anyArrived);
    }
}

void X11SelectionRead::end(bool refused)
{
    if (m_ended)
        return;
    m_ended = true;
    m_silence.stop();
    m_readable->setEnabled(false);
    emit ended(refused);
}
