#include "platformchoice.h"

#include <QtGlobal>

#include <cstring>

namespace {

char PlatformOption[] = "-platform";
// Qt tries each in turn; xcb fails at once, and says so, when the server does not answer.
char X11ThenWayland[] = "xcb;wayland";

bool PlatformChosen(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

} // namespace

PlatformChoice::PlatformChoice(int argc, char **argv)
    : m_argv(argv, argv + argc)
{
    if (argc > 0 && !qEnvironmentVariableIsEmpty("DISPLAY") && !PlatformChosen(argc, argv))
        m_argv.insert(m_argv.begin() + 1, {PlatformOption, X11ThenWayland});
    m_argc = static_cast<int>(m_argv.size());
    m_argv.push_back(nullptr);
}
