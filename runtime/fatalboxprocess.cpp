#include "fatalboxprocess.h"

#include "chineseinterface.h"
#include "fatalbox.h"
#include "fatalreport.h"
#include "ownwaylandframe.h"
#include "platformchoice.h"

#include <QApplication>
#include <QMessageBox>

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

extern char **environ;

namespace {

// The one argument, before the message, that makes the program show the box alone.
char BoxArgument[] = "--fatal-error-box";

// The program's own file, found by the kernel at exec: no path to build or look up, and still
// the same program after a package upgrade has replaced the file on disk.
constexpr char OwnProgram[] = "/proc/self/exe";

} // namespace

void EndWithTheBoxOfAnotherProcess()
{
    if (char *message = const_cast<char *>(TakeUpFatalReportForAnotherProcess())) {
        // The child starts with no signal blocked or caught, whatever the failing thread had.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // Made on the stack: there is no memory to ask for.
        std::array<char, 24> parent{};
        std::to_chars(parent.data(), parent.data() + parent.size() - 1, getpid());
        char *const arguments[] = {program_invocation_name, BoxArgument, parent.data(), message, nullptr};
        pid_t box = 0;
        if (posix_spawn(&box, OwnProgram, nullptr, &attributes, arguments, environ) == 0) {
            int status = 0;
            while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    EndWithoutTheBox();
}

void ShowTheBoxAloneWhenAsked(int argc, char **argv, const QString &programName)
{
    if (argc != 4 || std::strcmp(argv[1], BoxArgument) != 0)
        return;
    // The box belongs to the program that started it: killed, the program takes its box along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(getppid()) != argv[2])
        _exit(0);
    // Taken before Qt reads the arguments, which it may take for options of its own.
    const QString message = QString::fromUtf8(argv[3]);
    // On the platform of the program's window, beside it.
    PlatformChoice arguments(argc, argv);
    QApplication application(arguments.argc(), arguments.argv());
    QApplication::setApplicationName(programName);
    UseChineseInterface();
    UseOwnWaylandFrame();
    NewFatalBox(message)->exec();
    // The program that started this one ends itself.
    _exit(0);
}
