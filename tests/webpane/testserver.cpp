/*
 * Answers requests from the event loop of the thread the server lives in, so no page arrives while
 * a test blocks that loop. Each connection gets its own handlers and time limit. The first
 * complete request line alone decides the answer.
 */
#include "testserver.h"

#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

TestServer::TestServer()
{
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // A client that never finishes its request is cut off, so no test waits on it.
            auto *cutOff = new QTimer(socket);
            cutOff->setSingleShot(true);
            connect(cutOff, &QTimer::timeout, socket, &QTcpSocket::abort);
            cutOff->start(10000);
        }
    });
}

QString TestServer::address(const QString &path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
}

void TestServer::answer(QTcpSocket *socket)
{
    // Data may come in pieces: until a whole line is there, the next readyRead tries again. The
    // mark keeps header lines that arrive later from being taken for further requests.
    if (!socket->canReadLine() || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> request = socket->readLine().split(' ');
    const QString path = request.size() > 1 ? QString::fromLatin1(request[1]) : QString();
    const auto page = m_pages.find(path);
    ++m_requests;
    const QByteArray body = page == m_pages.end() ? QByteArray("not found") : page->second;
    // The length counts bytes, so Chinese text in UTF-8 is measured as it is sent.
    socket->write((page == m_pages.end() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n")
                  + "Content-Type: text/html; charset=utf-8\r\nContent-Length: "_ba + QByteArray::number(body.size())
                  + "\r\nConnection: close\r\n\r\n"_ba + body);
    // Closes only once the pending bytes are written, where abort() would drop them.
    socket->disconnectFromHost();
}

QString UnreachableAddress()
{
    // Listening briefly makes the system pick a free port, which is then given up.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return u"http://127.0.0.1:%1/"_s.arg(port);
}
