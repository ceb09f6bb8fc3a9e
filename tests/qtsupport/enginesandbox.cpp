#include "enginesandbox.h"

#include <QByteArray>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char SandboxSwitch[] = "QTWEBENGINE_DISABLE_SANDBOX";

} // namespace

void SwitchOffEngineSandboxForRoot()
{
    if (geteuid() == 0)
        qputenv(SandboxSwitch, "1");
}

QProcessEnvironment WithEngineSandbox(QProcessEnvironment environment)
{
    environment.remove(QString::fromLatin1(SandboxSwitch));
    // The engine's own command line can switch the sandbox off too.
    environment.remove(u"QTWEBENGINE_CHROMIUM_FLAGS"_s);
    return environment;
}
