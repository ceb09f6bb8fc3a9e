#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

#include <map>

class QTcpSocket;

// A web server on 127.0.0.1 for the pane to load from: it answers GET with the page set for
// the path, or 404, and closes each connection after one answer or after a few seconds.
class TestServer : public QObject
{
public:
    TestServer();

    void setPage(const QString &path, const QByteArray &html) { m_pages[path] = html; }
    QString address(const QString &path) const;
    int requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket);

    QTcpServer m_server;
    std::map<QString, QByteArray> m_pages;
    int m_requests = 0;
};

// An address on 127.0.0.1 where nothing listens.
QString UnreachableAddress();
