#include "programprocess.h"
#include "testeditions.h"
#include "windowplace.h"
#include "xclient.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What a Wayland compositor was told of one top-level window: the last limits of its size.
struct SizeLimits
{
    QSize minimum;
    QSize maximum;
};

// Debian's weston as the test's own Wayland desktop: none of the user's configuration, and its
// debug protocol on, through which weston-debug reads what weston shows (its scene graph) and
// what its clients asked of it (every request, logged from before the program starts). Its
// output is headless, or a window on the test's X server, where the test sees what weston
// shows and the pointer of the X server is weston's pointer.
class Weston
{
public:
    enum class Output { Headless, XWindow };

    explicit Weston(Output output = Output::Headless)
    {
        if (!m_runtime.isValid())
            return;
        const QStringList backend
            = output == Output::Headless
                  ? QStringList{u"--backend=headless-backend.so"_s, u"--width=1280"_s, u"--height=1024"_s}
                  : QStringList{u"--backend=x11-backend.so"_s, u"--width=1024"_s, u"--height=768"_s,
                                u"--output-count=1"_s};
        m_weston = std::make_unique<ProgramProcess>(
            u"weston"_s,
            backend
                + QStringList{u"--use-pixman"_s, u"--no-config"_s, u"--idle-time=0"_s, u"--debug"_s,
                              u"--socket="_s + SocketName, u"--log="_s + m_runtime.filePath(u"weston.log"_s)},
            clientEnvironment(TestEnvironment()));
        // Found through the window manager's list: weston names its window in a form that
        // xdotool's search does not read.
        if (output == Output::XWindow
            && !QTest::qWaitFor(
                [this] {
                    static const QRegularExpression listed(u"^(0x[0-9a-f]+) .* Weston Compositor - screen0$"_s,
                                                           QRegularExpression::MultilineOption);
                    const QRegularExpressionMatch match = listed.match(X(u"wmctrl"_s, {u"-l"_s}));
                    m_outputWindow = QString::number(match.captured(1).toULongLong(nullptr, 16));
                    return match.hasMatch();
                },
                30000)) {
            m_failure = u"no output window on the X server"_s;
            return;
        }
        if (!QTest::qWaitFor([this] { return QFile::exists(m_runtime.filePath(SocketName)); }, 30000)) {
            m_failure = u"no socket"_s;
            return;
        }
        // The log has its first lines, weston-debug's own requests, once it is subscribed. The
        // socket's file is there from its bind, a moment before weston listens on it: a client
        // that comes in between is turned away, and weston-debug then ends, to be started again.
        m_serves = QTest::qWaitFor(
            [this] {
                if (QFile(protocolPath()).size() > 0)
                    return true;
                if (!m_protocolLog || !m_protocolLog->running())
                    m_protocolLog = std::make_unique<ProgramProcess>(u"weston-debug"_s,
                                                                     QStringList{u"-o"_s, protocolPath(), u"proto"_s},
                                                                     clientEnvironment(TestEnvironment()));
                return false;
            },
            30000);
        if (!m_serves)
            m_failure = u"weston-debug %1: %2"_s.arg(m_protocolLog->running() ? u"running"_s : u"ended"_s,
                                                     m_protocolLog->errors());
    }

    // False when weston did not come up: why() says what went wrong.
    bool serves() const { return m_serves; }
    QString why() const
    {
        QFile log(m_runtime.filePath(u"weston.log"_s));
        const QString weston = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        return m_failure + u"; weston "_s + (m_weston && m_weston->running() ? u"running"_s : u"ended"_s)
               + u", its log ends: "_s + weston.right(600);
    }

    // Weston's output as a window on the X server (Output::XWindow): its pixels are those of
    // the output, and the places in it those of the compositor.
    const QString &outputWindow() const { return m_outputWindow; }

    // Puts weston's pointer at a place of the output, through the X server's pointer. Weston
    // moves its own by the steps of the X pointer over its window, not to where that pointer
    // stands, and stops it at the output's edges: one step to the window's far corner and one
    // back to its origin put the two together at the origin, and from there they go together.
    void pointerTo(QPoint place)
    {
        const QString window = X(u"xwininfo"_s, {u"-id"_s, m_outputWindow});
        const QRect output(Figure(window, u"Absolute upper-left X:"_s), Figure(window, u"Absolute upper-left Y:"_s),
                           Figure(window, u"Width:"_s), Figure(window, u"Height:"_s));
        const auto pointerAt = [](QPoint screen) {
            X(u"xdotool"_s, {u"mousemove"_s, QString::number(screen.x()), QString::number(screen.y())});
        };
        if (!m_pointerWithTheX) {
            pointerAt(output.bottomRight());
            pointerAt(output.topLeft());
            m_pointerWithTheX = true;
        }
        pointerAt(output.topLeft() + place);
    }

    // The environment of a client of this compositor on a Wayland desktop.
    QProcessEnvironment clientEnvironment(QProcessEnvironment environment) const
    {
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        environment.insert(u"WAYLAND_DISPLAY"_s, SocketName);
        environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
        return environment;
    }

    // Where weston shows the top-level window of this process with this title, its frame
    // included; nullopt while it shows none.
    std::optional<QRect> toplevelOf(qint64 pid, const QString &title) const
    {
        // "View 0 (role xdg_toplevel, PID 6469, surface ID 7, top-level window 'Linesift' of
        // Linesift, 0x55868939e3d0):" and on the next line "position: (431, 669) -> (814, 971)".
        static const QRegularExpression view(
            u"View \\d+ \\(role xdg_toplevel, PID (\\d+), [^\\n]*top-level window '([^']*)'[^\\n]*\\n"
            "\\s*position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"_s);
        for (const QRegularExpressionMatch &match : view.globalMatch(sceneGraph())) {
            if (match.captured(1).toLongLong() == pid && match.captured(2) == title) {
                const QPoint from(match.captured(3).toInt(), match.captured(4).toInt());
                const QPoint to(match.captured(5).toInt(), match.captured(6).toInt());
                return QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
            }
        }
        return std::nullopt;
    }

    // The limits of its size that the client of a top-level window with this title gave last.
    SizeLimits sizeLimitsOf(const QString &title) const
    {
        QFile file(protocolPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // "client 0x5576101bff20 rq xdg_toplevel@14.set_max_size(383, 302)"
        static const QRegularExpression request(
            u"client (0x[0-9a-f]+) rq xdg_toplevel@(\\d+)\\.(set_title|set_min_size|set_max_size)\\((.*)\\)"_s);
        static const QRegularExpression size(u"(\\d+), (\\d+)"_s);
        std::map<QString, std::pair<QString, SizeLimits>> toplevels; // by client and object
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QRegularExpressionMatch match = request.match(line);
            if (!match.hasMatch())
                continue;
            auto &[shownTitle, limits] = toplevels[match.captured(1) + u'@' + match.captured(2)];
            const QRegularExpressionMatch figures = size.match(match.captured(4));
            const QSize given(figures.captured(1).toInt(), figures.captured(2).toInt());
            if (match.captured(3) == u"set_title"_s)
                shownTitle = match.captured(4);
            else if (match.captured(3) == u"set_min_size"_s)
                limits.minimum = given;
            else
                limits.maximum = given;
        }
        for (const auto &[object, toplevel] : toplevels) {
            if (toplevel.first == u'"' + title + u'"')
                return toplevel.second;
        }
        return {};
    }

private:
    static inline const QString SocketName = u"linesift-test"_s;

    QString protocolPath() const { return m_runtime.filePath(u"protocol.log"_s); }

    QString sceneGraph() const
    {
        QProcess debug;
        debug.setProcessEnvironment(clientEnvironment(TestEnvironment()));
        debug.start(u"weston-debug"_s, {u"scene-graph"_s});
        debug.waitForFinished(10000);
        return QString::fromUtf8(debug.readAllStandardOutput());
    }

    // Its own XDG_RUNTIME_DIR, made private to the user as Wayland asks.
    QTemporaryDir m_runtime;
    std::unique_ptr<ProgramProcess> m_weston;
    std::unique_ptr<ProgramProcess> m_protocolLog;
    QString m_outputWindow;
    bool m_pointerWithTheX = false;
    bool m_serves = false;
    QString m_failure;
};

// The program's environment on a Wayland desktop: the user has chosen no platform unless a row
// says so, and DISPLAY names the test's X server, nothing, or a display where no server runs.
QProcessEnvironment DesktopEnvironment(const Weston &weston, const QString &display, const QString &platform)
{
    QProcessEnvironment environment = weston.clientEnvironment(TestEnvironment());
    environment.remove(u"QT_QPA_PLATFORM"_s);
    if (!platform.isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    if (display == u"none"_s)
        environment.remove(u"DISPLAY"_s);
    else if (display == u"nothing there"_s)
        environment.insert(u"DISPLAY"_s, u":4999"_s);
    return environment;
}

// Where the title bar's buttons stand: the close button within 30 px of the bar's right end,
// and the two to its left of a bar that has minimise and maximise (Qt's own) in the 60 px
// beside it. Lines 4 to 17 of the bar cross them all, and nothing else there.
constexpr QRect CloseButtonPlace(-28, 4, 24, 14);
constexpr QRect OtherButtonsPlace(-90, 4, 60, 14);
// Where the client area begins in the program's own frame: below its 22 px bar, inside its
// 3 px left side.
constexpr QPoint ClientAreaInFrame(3, 22);

// The top lines of a window that weston shows, its title bar among them, as they are on screen.
QImage TitleBarOf(const Weston &weston, const QRect &shown)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(weston.outputWindow().toULongLong(), shown.x(), shown.y(), shown.width(), ClientAreaInFrame.y())
        .toImage();
}

// Whether the bar has a close button at its right end and no other: something drawn where the
// close button stands, and left of it, where the other buttons would stand, one colour only.
bool HasTheCloseButtonOnly(const QImage &bar)
{
    const QRect others = OtherButtonsPlace.translated(bar.width(), 0);
    const QRgb barColour = bar.pixel(others.topLeft());
    for (int y = others.top(); y <= others.bottom(); ++y) {
        for (int x = others.left(); x <= others.right(); ++x) {
            if (bar.pixel(x, y) != barColour)
                return false;
        }
    }
    const QRect close = CloseButtonPlace.translated(bar.width(), 0);
    int drawn = 0;
    for (int y = close.top(); y <= close.bottom(); ++y) {
        for (int x = close.left(); x <= close.right(); ++x)
            drawn += qAbs(qGray(bar.pixel(x, y)) - qGray(barColour)) > 40 ? 1 : 0;
    }
    return drawn > 20;
}

// Waits until the program's window of this caption is on weston's output with the program's
// own title bar drawn: where it stands there; nothing, and why, when it does not come.
std::optional<QRect> FramedWindowOf(const Weston &weston, ProgramProcess &program, const QString &caption, QString &why)
{
    std::optional<QRect> shown;
    if (!QTest::qWaitFor([&] { return (shown = weston.toplevelOf(program.pid(), caption)).has_value(); }, 60000)) {
        why = u"no window on weston; "_s + program.state() + u": "_s + program.errors();
        return std::nullopt;
    }
    // Until the first frame is on screen the output shows what was there before.
    if (!QTest::qWaitFor([&] { return HasTheCloseButtonOnly(TitleBarOf(weston, *shown)); }, 30000)) {
        why = u"no title bar with the close button only; "_s + program.errors();
        return std::nullopt;
    }
    return shown;
}

// A drag with the first button from a place, 60 pixels right and 40 down, and where weston
// shows the window of this caption at its end (nothing when it shows none).
struct Drag
{
    QPoint by;
    std::optional<QRect> window;
    bool followed = false; // done said so before the wait ran out
};

// Weston acts on a drag from the moment the program asks it to, which may come after the
// pointer's first steps: the pointer goes on stepping between the end and one pixel beside it
// until done(window, by) says the window stands as the last step puts it.
Drag DragFrom(Weston &weston, qint64 pid, const QString &caption, QPoint from,
              const std::function<bool(const QRect &, QPoint)> &done)
{
    weston.pointerTo(from);
    X(u"xdotool"_s, {u"mousedown"_s, u"1"_s});
    int step = 0;
    Drag drag;
    drag.followed = QTest::qWaitFor(
        [&] {
            drag.by = QPoint(60 + step++ % 2, 40);
            weston.pointerTo(from + drag.by);
            drag.window = weston.toplevelOf(pid, caption);
            return drag.window && done(*drag.window, drag.by);
        },
        30000);
    X(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
    return drag;
}

} // namespace

// The programs on a Wayland desktop, with a compositor really running: where an X server
// answers (XWayland on such a desktop) the window, and the fatal-error box of a process of its
// own, go to it and are placed and framed by its window manager; without one, or when the user
// asks for Wayland, the window is a Wayland client of the compositor, at its fixed size.
class WaylandDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void windowGoesToTheXServerWhenOneAnswers_data();
    void windowGoesToTheXServerWhenOneAnswers();
    void windowIsAWaylandClientOtherwise_data();
    void windowIsAWaylandClientOtherwise();
    void fatalBoxOfAnotherProcessGoesWhereTheWindowIs();
    void waylandClientHasTheCloseButtonOnly_data();
    void waylandClientHasTheCloseButtonOnly();
    void waylandClientMovesByItsTitleBar();
    void waylandClientsFileDialogResizesByItsEdges();
};

void WaylandDesktopTest::windowGoesToTheXServerWhenOneAnswers_data()
{
    AddEditionRows();
}

void WaylandDesktopTest::windowGoesToTheXServerWhenOneAnswers()
{
    QFETCH(Edition, edition);
    Weston weston;
    QVERIFY2(weston.serves(), qPrintable(weston.why()));
    ProgramProcess program(edition.path, {}, DesktopEnvironment(weston, u"x server"_s, QString()));
    const QString window = WaitForWindow(edition.caption);
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    // Framed by openbox, with a title bar, and centred on the X server's screen.
    const QList<uint> frame = Numbers(WindowProperty(window, u"_NET_FRAME_EXTENTS"_s));
    QCOMPARE(frame.size(), 4);
    QVERIFY(frame[2] > 0);
    QTRY_COMPARE(OuterGeometry(window), QRect(CentredPlace(ScreenGeometry(), edition.outer), edition.outer));
    // A process has one platform: on the X server, it is no client of the compositor.
    QVERIFY(!weston.toplevelOf(program.pid(), edition.caption));
}

void WaylandDesktopTest::windowIsAWaylandClientOtherwise_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty for none
    QTest::addColumn<QStringList>("arguments");

    QTest::addRow("plain, no DISPLAY") << PlainEdition() << u"none"_s << QString() << QStringList();
    QTest::addRow("full, no DISPLAY") << FullEdition() << u"none"_s << QString() << QStringList();
    QTest::addRow("DISPLAY with no server") << PlainEdition() << u"nothing there"_s << QString() << QStringList();
    QTest::addRow("the user's QT_QPA_PLATFORM") << PlainEdition() << u"x server"_s << u"wayland"_s << QStringList();
    QTest::addRow("the user's -platform")
        << PlainEdition() << u"x server"_s << QString() << QStringList{u"-platform"_s, u"wayland"_s};
    QTest::addRow("the user's --platform")
        << PlainEdition() << u"x server"_s << QString() << QStringList{u"--platform"_s, u"wayland"_s};
}

void WaylandDesktopTest::windowIsAWaylandClientOtherwise()
{
    QFETCH(Edition, edition);
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    Weston weston;
    QVERIFY2(weston.serves(), qPrintable(weston.why()));
    ProgramProcess program(edition.path, arguments, DesktopEnvironment(weston, display, platform));

    // The compositor places it; its size, Qt's title bar and frame included, is the window's
    // outer size, and the compositor was told that it is fixed.
    std::optional<QRect> shown;
    QVERIFY2(
        QTest::qWaitFor([&] { return (shown = weston.toplevelOf(program.pid(), edition.caption)).has_value(); }, 60000),
        qPrintable(program.errors()));
    QCOMPARE(shown->size(), edition.outer);
    const SizeLimits limits = weston.sizeLimitsOf(edition.caption);
    QVERIFY(!limits.minimum.isEmpty());
    QCOMPARE(limits.maximum, limits.minimum);
    // Nothing of it on the X server, which answers all along.
    QVERIFY(WaitForWindow(edition.caption, 0).isEmpty());
}

// The box that a process of its own shows when the UI thread cannot go on (the probe's request
// fails again once the memory reserve is spent): on the X server, beside the main window.
void WaylandDesktopTest::fatalBoxOfAnotherProcessGoesWhereTheWindowIs()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's allocator reports exhausted memory itself, before the program can");
#endif
    Weston weston;
    QVERIFY2(weston.serves(), qPrintable(weston.why()));
    ProgramProcess program(QString::fromUtf8(LINESIFT_PROBE), {u"fail-twice-on-ui"_s},
                           DesktopEnvironment(weston, u"x server"_s, QString()));
    const QString box = WaitForWindow(u"LinesiftProbe"_s);
    QVERIFY2(!box.isEmpty(), qPrintable(program.errors()));
    QVERIFY(!WaitForWindow(u"ProbeWindow"_s, 0).isEmpty());
    CloseWindow(box);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 255);
}

void WaylandDesktopTest::waylandClientHasTheCloseButtonOnly_data()
{
    AddEditionRows();
}

// The title bar that the program draws as a Wayland client, seen on weston's output: a close
// button and no minimise or maximise; a click on the close button ends the program as the
// window manager's does on X11.
void WaylandDesktopTest::waylandClientHasTheCloseButtonOnly()
{
    QFETCH(Edition, edition);
    Weston weston(Weston::Output::XWindow);
    QVERIFY2(weston.serves(), qPrintable(weston.why()));
    ProgramProcess program(edition.path, {}, DesktopEnvironment(weston, u"none"_s, QString()));
    QString why;
    const std::optional<QRect> shown = FramedWindowOf(weston, program, edition.caption, why);
    QVERIFY2(shown, qPrintable(why));
    QCOMPARE(shown->size(), edition.outer);

    weston.pointerTo(QPoint(shown->right() + 1, shown->top()) + CloseButtonPlace.center());
    X(u"xdotool"_s, {u"click"_s, u"1"_s});
    QVERIFY2(program.ended(), qPrintable(program.state()));
    QCOMPARE(program.exitStatus(), 0);
}

// A drag on the title bar moves the window, as the compositor moves it for its client.
void WaylandDesktopTest::waylandClientMovesByItsTitleBar()
{
    Weston weston(Weston::Output::XWindow);
    QVERIFY2(weston.serves(), qPrintable(weston.why()));
    const Edition &edition = PlainEdition();
    ProgramProcess program(edition.path, {}, DesktopEnvironment(weston, u"none"_s, QString()));
    QString why;
    const std::optional<QRect> shown = FramedWindowOf(weston, program, edition.caption, why);
    QVERIFY2(shown, qPrintable(why));

    // The middle of the bar, clear of the icon, the title and the button.
    const QPoint grip(shown->center().x(), shown->top() + 11);
    const Drag drag = DragFrom(weston, program.pid(), edition.caption, grip,
                               [&](const QRect &moved, QPoint by) { return moved.topLeft() == shown->topLeft() + by; });
    const std::optional<QRect> &moved = drag.window;
    QVERIFY2(drag.followed, qPrintable(u"from %1,%2 to %3,%4"_s.arg(shown->x())
                                           .arg(shown->y())
                                           .arg(moved ? moved->x() : -1)
                                           .arg(moved ? moved->y() : -1)));
    QCOMPARE(moved->size(), shown->size());
}

// A window whose size is not fixed, the boxes' file dialog, keeps its edges for resizing: a drag
// on its lower right corner grows it with the pointer.
void WaylandDesktopTest::waylandClientsFileDialogResizesByItsEdges()
{
    Weston weston(Weston::Output::XWindow);
    QVERIFY2(weston.serves(), qPrintable(weston.why()));
    const Edition &edition = PlainEdition();
    ProgramProcess program(edition.path, {}, DesktopEnvironment(weston, u"none"_s, QString()));
    QString why;
    const std::optional<QRect> shown = FramedWindowOf(weston, program, edition.caption, why);
    QVERIFY2(shown, qPrintable(why));

    // A click in 编辑框1 gives the window the keyboard, and Ctrl+O opens the box's file dialog.
    weston.pointerTo(shown->topLeft() + ClientAreaInFrame + TopLinesOf(Box::Source).center());
    X(u"xdotool"_s, {u"click"_s, u"1"_s});
    std::optional<QRect> dialog;
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!(dialog = weston.toplevelOf(program.pid(), u"打开文件"_s)))
                X(u"xdotool"_s, {u"key"_s, u"ctrl+o"_s});
            return dialog.has_value();
        },
        30000));

    const QPoint corner = dialog->bottomRight() - QPoint(1, 1);
    const Drag drag = DragFrom(weston, program.pid(), u"打开文件"_s, corner, [&](const QRect &resized, QPoint by) {
        return resized.size() == dialog->size() + QSize(by.x(), by.y());
    });
    const std::optional<QRect> &resized = drag.window;
    QVERIFY2(drag.followed, qPrintable(u"%1x%2, then %3x%4"_s.arg(dialog->width())
                                           .arg(dialog->height())
                                           .arg(resized ? resized->width() : -1)
                                           .arg(resized ? resized->height() : -1)));
    QCOMPARE(resized->topLeft(), dialog->topLeft());
}

QTEST_MAIN(WaylandDesktopTest)
#include "tst_waylanddesktop.moc"
