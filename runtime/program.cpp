#include "program.h"

#include "chineseinterface.h"
#include "fatalbox.h"
#include "fatalboxprocess.h"
#include "fatalreport.h"
#include "outofmemory.h"
#include "ownwaylandframe.h"
#include "platformchoice.h"
#include "programwindow.h"
#include "uirequests.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

namespace {

// The program-wide state that EndProgram and ReportFatalError reach from any thread. It is
// set once during start-up and never destroyed: a worker may still use it while the process
// ends.
ProgramWindow *g_program = nullptr;

[[noreturn]] void EndOnThisThread(int exitCode)
{
    // A worker inside stdio or a library's lock would hold up what follows for good.
    ArmTheEndsDeadline(exitCode);
    // Workers that are still running find their requests dropped from here on.
    g_program->end();
    std::fflush(nullptr);
    // No destructors and no atexit handlers: a running worker could still reach them.
    _exit(exitCode);
}

// Reached from the UI thread's event loop when a report has been raised on any thread: the
// report's wake-up descriptor (fatalreport.cpp says why it is not a posted event) is watched by
// a socket notifier. The box does not block the main window, which stays usable until the box
// is dismissed.
void ShowRaisedReport()
{
    const QString message = TakeUpFatalReport();
    if (message.isNull())
        return;
    // The program ends with this box: the runs' requests still coming would only spend the
    // memory that the box and the main window need meanwhile.
    g_program->requests()->close();
    QMessageBox *box = NewFatalBox(message);
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::finished, box, [] { EndOnThisThread(-1); });
    box->show();
}

// Runs the UI thread's events until the quit request; returns at once when no window exists.
void RunMessageLoop()
{
    if (QApplication::topLevelWidgets().isEmpty())
        return;
    QApplication::exec();
}

} // namespace

void EndProgram(int exitCode)
{
    if (!OnUiThread()) {
        if (!g_program)
            _exit(exitCode);
        g_program->requests()->post([exitCode] { EndOnThisThread(exitCode); });
        WaitForTheEnd();
    }
    EndOnThisThread(exitCode);
}

void ReportFatalError(const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    RaiseFatalReport(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!g_program)
        EndWithoutTheBox();
    if (!OnUiThread())
        WaitForTheEnd();
    // The UI thread's own code met the error, outside any allocation (a window that cannot be
    // loaded): the box is shown here and now, and nothing of the program's runs before it has
    // been dismissed.
    const QString raised = TakeUpFatalReport();
    if (raised.isNull())
        EndWithoutTheBox();
    NewFatalBox(raised)->exec();
    EndOnThisThread(-1);
}

void RunProgram(int argc, char **argv, const QString &programName, const WindowDefinition &window)
{
    ShowTheBoxAloneWhenAsked(argc, argv, programName);
    // While memory is plentiful and no other thread runs.
    PrepareFatalReport();

    // Qt reports exhausted memory by throwing std::bad_alloc; where it escapes, it ends here.
    std::set_terminate([] {
        if (std::current_exception()) {
            try {
                std::rethrow_exception(std::current_exception());
            } catch (const std::bad_alloc &) {
                ReportOutOfMemory(std::nullopt);
                // On the UI thread the report returns for the request to be made again, and
                // there is none to make here, nor an event loop to return to.
                EndWithTheBoxOfAnotherProcess();
            } catch (...) {
            }
        }
        std::abort();
    });

    PlatformChoice arguments(argc, argv);
    QApplication application(arguments.argc(), arguments.argv());
    QApplication::setApplicationName(programName);
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    UseChineseInterface();
    UseOwnWaylandFrame();

    QSocketNotifier raisedReport(FatalReportDescriptor(), QSocketNotifier::Read);
    QObject::connect(&raisedReport, &QSocketNotifier::activated, &raisedReport, &ShowRaisedReport);

    // The thread that runs this is the UI thread for the life of the process; the window's
    // requests record it. Nothing here needs initialising for embedded components on this
    // platform, unlike the OLE start-up of other systems.
    ProgramWindow program(window);
    g_program = &program;
    if (!program.failure().isEmpty())
        ReportFatalError(program.failure());
    RunMessageLoop();
    EndProgram(0);
}
