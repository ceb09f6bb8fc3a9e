#pragma once

#include <vector>

// The arguments that the program makes its application object with (and the process that shows
// its fatal-error box when its own UI thread cannot, likewise): its own, and, unless the
// user chose a platform (QT_QPA_PLATFORM, or -platform among the arguments), Qt's X11 platform
// asked for first whenever DISPLAY names an X server, with Wayland as the fallback should that
// server not answer. On a Wayland desktop that X server is XWayland: its window manager places
// the window where the program puts it and frames it with the close button only, which a
// Wayland client cannot ask for (the compositor places it, and Qt's own title bar has minimise
// and maximise whatever the window's flags say). Without DISPLAY Qt chooses as it would.
//
// The choice goes in as an argument, not as QT_QPA_PLATFORM, so that the programs that this
// one starts (the desktop's browser, from the link banner) find the user's environment as it
// was. Qt takes the argument out again: QCoreApplication::arguments() holds the program's own.
class PlatformChoice
{
public:
    PlatformChoice(int argc, char **argv);
    PlatformChoice(const PlatformChoice &) = delete;
    PlatformChoice &operator=(const PlatformChoice &) = delete;

    // For the application object, which keeps both for its life.
    int &argc() { return m_argc; }
    char **argv() { return m_argv.data(); }

private:
    std::vector<char *> m_argv; // ends with nullptr, as main()'s does
    int m_argc;
};
