#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QObject>
#include <QTimer>

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

// Another X11 program's text, taken off the clipboard or X11's selection as UTF-8 while the event
// loop runs, over an X connection of its own. Qt reads a selection in one piece while the key
// that pastes is handled: 0.17-0.24 s for 23.5 MB from xclip, all of it a frozen window. Here
// the pieces come as the other program hands them over (big texts by the INCR protocol of the
// ICCCM), each as soon as it is there. A connection of its own, because Qt's reads all the
// events of its own: this one can also be read to its end at once, without a nested event loop.
class X11SelectionRead : public QObject
{
    Q_OBJECT

public:
    // A read of mode's selection when the platform is X11 and another program owns it; nullptr
    // otherwise, and Qt's clipboard has the text.
    static X11SelectionRead *start(QClipboard::Mode mode, QObject *parent);
    ~X11SelectionRead() override;

    // Waits for the rest and hands it over now.
    void finish();

signals:
    void arrived(const QByteArray &piece);
    // No more comes. refused: nothing came, as the other program offers no UTF-8, or went away,
    // or did not answer within a few seconds.
    void ended(bool refused);

private:
    X11SelectionRead(xcb_connection_t *connection, std::uint32_t selection, QObject *parent);

    void readEvents();
    // One event of the connection's, an xcb_generic_event_t.
    void handle(const void *event);
    // The property's value, deleted from the window once read.
    QByteArray takeProperty(std::uint32_t *type);
    void end(bool refused);

    xcb_connection_t *m_connection;
    QSocketNotifier *m_readable = nullptr;
    std::uint32_t m_window = 0;
    std::uint32_t m_property = 0;
    std::uint32_t m_incremental = 0; // the INCR atom
    bool m_inPieces = false;
    bool m_anyArrived = false;
    bool m_ended = false;
    QTimer m_silence; // how long the other program may keep silent
};
