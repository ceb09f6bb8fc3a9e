#include "browsercommand.h"

#include <QRegularExpression>

#include <glib.h>

using namespace Qt::StringLiterals;

QStringList BrowserCommand(const QString &registeredCommandLine, const QString &address)
{
    static const QRegularExpression firstFieldCode(u"\"?%[uUfF]"_s);
    const qsizetype cut = registeredCommandLine.indexOf(firstFieldCode);
    const QByteArray program = (cut < 0 ? registeredCommandLine : registeredCommandLine.left(cut)).toUtf8();

    gchar **argv = nullptr;
    if (!g_shell_parse_argv(program.constData(), nullptr, &argv, nullptr))
        return {};
    QStringList command;
    for (gchar **argument = argv; *argument; ++argument)
        command << QString::fromUtf8(*argument);
    g_strfreev(argv);
    command << address;
    return command;
}
