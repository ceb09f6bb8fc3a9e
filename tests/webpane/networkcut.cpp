#include "networkcut.h"

#include <QFile>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString g_networkLeftOn = u"the network was never cut off"_s;

QString Failed(const QString &step)
{
    return step + u": "_s + qt_error_string(errno);
}

bool WriteTo(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString CutOff()
{
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNET) != 0)
            return Failed(u"unshare"_s);
    } else {
        const QByteArray user = QByteArray::number(getuid());
        const QByteArray group = QByteArray::number(getgid());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return Failed(u"unshare"_s);
        // Root inside stands for this user outside, and for nobody else.
        if (!WriteTo(u"/proc/self/setgroups"_s, "deny") || !WriteTo(u"/proc/self/uid_map"_s, "0 " + user + " 1")
            || !WriteTo(u"/proc/self/gid_map"_s, "0 " + group + " 1"))
            return Failed(u"mapping the user"_s);
    }
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return Failed(u"socket"_s);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(socket, SIOCGIFFLAGS, &loopback) == 0;
    loopback.ifr_flags |= IFF_UP;
    up = up && ioctl(socket, SIOCSIFFLAGS, &loopback) == 0;
    const QString failure = up ? QString() : Failed(u"loopback"_s);
    close(socket);
    return failure;
}

} // namespace

void CutOffTheNetwork()
{
    g_networkLeftOn = CutOff();
}

QString NetworkLeftOn()
{
    return g_networkLeftOn;
}

bool ReachesBeyondLoopback()
{
    // An address set aside for documentation (RFC 5737). Only whether the kernel has a way
    // towards it counts, so the attempt does not wait for an answer.
    sockaddr_in outside{};
    outside.sin_family = AF_INET;
    outside.sin_port = htons(9);
    inet_pton(AF_INET, "203.0.113.1", &outside.sin_addr);
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return true;
    const bool routed
        = connect(socket, reinterpret_cast<const sockaddr *>(&outside), sizeof outside) == 0 || errno != ENETUNREACH;
    close(socket);
    return routed;
}
