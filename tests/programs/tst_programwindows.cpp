#include "pastedprogram.h"
#include "programprocess.h"
#include "testeditions.h"
#include "testwindow.h"
#include "windowplace.h"
#include "xclient.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A size that xprop prints as "label: 381 by 281".
QSize SizeFigure(const QString &text, const QString &label)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QRegularExpression::escape(label) + u"\\s*(\\d+) by (\\d+)"_s).match(text);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

int Distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// What is wrong, if anything, with the edge that the screen shows of a control drawn with a
// border (box, button, web pane) at this place of the client area's picture: the middle of
// each side differs from the background on the place's edge and not just outside it.
QString EdgeOffPlace(const QImage &client, const QRect &place, QRgb background)
{
    const QPoint middle = place.center();
    const struct
    {
        const char *side;
        QPoint on;
        QPoint outside;
    } sides[] = {
        {"left", {place.left(), middle.y()}, {place.left() - 1, middle.y()}},
        {"right", {place.right(), middle.y()}, {place.right() + 1, middle.y()}},
        {"top", {middle.x(), place.top()}, {middle.x(), place.top() - 1}},
        {"bottom", {middle.x(), place.bottom()}, {middle.x(), place.bottom() + 1}},
    };
    for (const auto &side : sides) {
        if (client.pixel(side.on) == background || client.pixel(side.outside) != background)
            return u"%1 edge of %2,%3 %4x%5"_s.arg(QLatin1StringView(side.side))
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(place.height());
    }
    return QString();
}

// The same for a control that shows only text: its ink, all of it, lies inside its place, of
// all the area around it that no other control takes.
QString InkOffPlace(const QImage &client, const QRect &place, const QRect &around, const QList<QRect> &others,
                    QRgb background)
{
    QRect ink;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const bool free = std::none_of(others.begin(), others.end(),
                                           [x, y](const QRect &other) { return other.contains(x, y); });
            if (free && Distance(client.pixel(x, y), background) > 60)
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty() || !place.contains(ink))
        return u"ink %1,%2 %3x%4 outside %5,%6 %7x%8"_s.arg(ink.x())
            .arg(ink.y())
            .arg(ink.width())
            .arg(ink.height())
            .arg(place.x())
            .arg(place.y())
            .arg(place.width())
            .arg(place.height());
    return QString();
}

QRect Scaled(const QRect &place, qreal scale)
{
    return QRect(qRound(place.x() * scale), qRound(place.y() * scale), qRound(place.width() * scale),
                 qRound(place.height() * scale));
}

// Bits of the Motif hints: flags, functions, decorations.
constexpr uint MotifFunctionsGiven = 0x1;
constexpr uint MotifFunctionAll = 0x1;
constexpr uint MotifFunctionMinimise = 0x8;
constexpr uint MotifFunctionMaximise = 0x10;
constexpr uint MotifDecorationMinimise = 0x20;
constexpr uint MotifDecorationMaximise = 0x40;

} // namespace

// The programs' windows as the X server and the window manager see them: frame, place, hints,
// icon and task-bar entry, the keys that end the plain edition, and the keys that start a run
// as the X server sends them.
class ProgramWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void outerSizeAndPlaceIncludeTheFrame_data();
    void outerSizeAndPlaceIncludeTheFrame();
    void layoutHoldsAtTheProgramsOwnScale_data();
    void layoutHoldsAtTheProgramsOwnScale();
    void windowCannotBeResizedOrMaximised_data();
    void windowCannotBeResizedOrMaximised();
    void windowHasItsOwnTaskBarEntryAndIcon_data();
    void windowHasItsOwnTaskBarEntryAndIcon();
    void bothEditionsCarryTheSameIcon();
    void escapeClosesThePlainEditionWithExitZero();
    void escapeLeavesTheFullEditionOpen();
    void startKeysFromTheKeyboardStartARun_data();
    void startKeysFromTheKeyboardStartARun();
};

void ProgramWindowsTest::outerSizeAndPlaceIncludeTheFrame_data()
{
    AddEditionRows();
}

void ProgramWindowsTest::outerSizeAndPlaceIncludeTheFrame()
{
    QFETCH(Edition, edition);
    ProgramProcess program(edition.path);
    const QString window = WaitForWindow(edition.caption);
    QVERIFY(!window.isEmpty());
    // The window manager has framed the window: the frame is part of the outer size.
    const QList<uint> frame = Numbers(WindowProperty(window, u"_NET_FRAME_EXTENTS"_s));
    QCOMPARE(frame.size(), 4);
    QVERIFY(frame[2] > 0);
    const QRect screen = ScreenGeometry();
    QTRY_COMPARE(OuterGeometry(window), QRect(CentredPlace(screen, edition.outer), edition.outer));
    // Centred on 1280 x 1024, the corner falls where the plain arithmetic puts it.
    if (screen.size() == QSize(1280, 1024))
        QCOMPARE(OuterGeometry(window).topLeft(), edition.full ? QPoint(398, 257) : QPoint(448, 361));
}

// A scale of the program's own (QT_SCALE_FACTOR) enlarges the client area and its controls,
// which stand in it as drawn; the window manager's frame stays as it is, in device pixels.
void ProgramWindowsTest::layoutHoldsAtTheProgramsOwnScale_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        QTest::addRow("plain at %g", scale) << PlainEdition() << scale;
        QTest::addRow("full at %g", scale) << FullEdition() << scale;
    }
}

void ProgramWindowsTest::layoutHoldsAtTheProgramsOwnScale()
{
    QFETCH(Edition, edition);
    QFETCH(qreal, scale);
    // The places of the edition's own table; the stand-ins take the web pane's places.
    const WindowDefinition definition = edition.full ? FullWindowWithStandIns() : PlainWindowDefinition();
    QProcessEnvironment environment = TestEnvironment();
    environment.insert(u"QT_SCALE_FACTOR"_s, QString::number(scale));
    ProgramProcess program(edition.path, {}, environment);
    const QString window = WaitForWindow(edition.caption);
    QVERIFY(!window.isEmpty());

    // The client area: the defined outer size less the frame, at the program's scale.
    const QList<uint> frame = Numbers(WindowProperty(window, u"_NET_FRAME_EXTENTS"_s)); // left, right, top, bottom
    QCOMPARE(frame.size(), 4);
    const QSize client = edition.outer.shrunkBy(QMargins(int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3])));
    const QSize shownClient(qRound(client.width() * scale), qRound(client.height() * scale)); // give or take rounding
    const QSize outer = shownClient.grownBy(QMargins(int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3])));
    // Qt sizes and places the window in its own pixels: at a fractional scale its edges are
    // rounded to device pixels, which may take one off the size, and a place falls on every
    // device pixel but a few; at 2 on every other one.
    const int slack = scale == 1 ? 0 : 1;
    const auto near = [slack](int a, int b) { return qAbs(a - b) <= slack; };
    const QPoint centred = CentredPlace(ScreenGeometry(), outer);
    QRect shownOuter;
    const bool framed = QTest::qWaitFor(
        [&] {
            shownOuter = OuterGeometry(window);
            return near(shownOuter.width(), outer.width()) && near(shownOuter.height(), outer.height())
                   && near(shownOuter.x(), centred.x()) && near(shownOuter.y(), centred.y());
        },
        10000);
    QVERIFY2(framed, qPrintable(u"%1x%2 at %3,%4"_s.arg(shownOuter.width())
                                    .arg(shownOuter.height())
                                    .arg(shownOuter.x())
                                    .arg(shownOuter.y())));

    // Every control where the table puts it, scaled, as the screen shows it once painted.
    QImage shown;
    QString misplaced;
    const bool standing = QTest::qWaitFor(
        [&] {
            shown = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
            shown.convertTo(QImage::Format_RGB32);
            if (shown.isNull())
                return false;
            const QRgb background = shown.pixel(1, 1);
            misplaced.clear();
            for (const ControlDefinition &control : definition.controls) {
                const QRect place = Scaled(control.place, scale);
                if (control.kind == ControlKind::EditBox || control.kind == ControlKind::PushButton
                    || control.kind == ControlKind::WebPane) {
                    misplaced += EdgeOffPlace(shown, place, background);
                    continue;
                }
                QList<QRect> others;
                for (const ControlDefinition &other : definition.controls) {
                    if (&other != &control)
                        others.append(Scaled(other.place, scale));
                }
                const QRect around = Scaled(control.place.adjusted(-8, -8, 8, 8), scale) & shown.rect();
                misplaced += InkOffPlace(shown, place, around, others, background);
            }
            return misplaced.isEmpty();
        },
        20000);
    QVERIFY2(standing, qPrintable(misplaced));
}

void ProgramWindowsTest::windowCannotBeResizedOrMaximised_data()
{
    AddEditionRows();
}

void ProgramWindowsTest::windowCannotBeResizedOrMaximised()
{
    QFETCH(Edition, edition);
    ProgramProcess program(edition.path);
    const QString window = WaitForWindow(edition.caption);
    QVERIFY(!window.isEmpty());
    QTRY_COMPARE(OuterGeometry(window).size(), edition.outer);

    // What the program asks for: a fixed size, and no minimise or maximise in the Motif hints.
    const QString sizeHints = WindowProperty(window, u"WM_NORMAL_HINTS"_s);
    const QString client = X(u"xwininfo"_s, {u"-id"_s, window});
    const QSize clientSize(Figure(client, u"Width:"_s), Figure(client, u"Height:"_s));
    QCOMPARE(SizeFigure(sizeHints, u"minimum size:"_s), clientSize);
    QCOMPARE(SizeFigure(sizeHints, u"maximum size:"_s), clientSize);
    const QList<uint> motif = Numbers(WindowProperty(window, u"_MOTIF_WM_HINTS"_s));
    QVERIFY(motif.size() >= 3);
    QVERIFY(motif[0] & MotifFunctionsGiven);
    QCOMPARE(motif[1] & (MotifFunctionAll | MotifFunctionMinimise | MotifFunctionMaximise), 0u);
    QCOMPARE(motif[2] & (MotifDecorationMinimise | MotifDecorationMaximise), 0u);

    // What the window manager makes of it.
    const QString allowed = WindowProperty(window, u"_NET_WM_ALLOWED_ACTIONS"_s);
    QVERIFY2(allowed.contains(u"_NET_WM_ACTION_CLOSE"_s), qPrintable(allowed));
    QVERIFY2(allowed.contains(u"_NET_WM_ACTION_MOVE"_s), qPrintable(allowed));
    for (const QString &action :
         {u"_NET_WM_ACTION_RESIZE"_s, u"_NET_WM_ACTION_MAXIMIZE_HORZ"_s, u"_NET_WM_ACTION_MAXIMIZE_VERT"_s})
        QVERIFY2(!allowed.contains(action), qPrintable(allowed));

    // Asked to maximise it anyway, the window manager refuses. It handles requests in order,
    // so once the "above" that follows has been taken, the maximise has been answered.
    X(u"wmctrl"_s, {u"-i"_s, u"-r"_s, window, u"-b"_s, u"add,maximized_vert,maximized_horz"_s});
    X(u"wmctrl"_s, {u"-i"_s, u"-r"_s, window, u"-b"_s, u"add,above"_s});
    QTRY_VERIFY(WindowProperty(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_ABOVE"_s));
    QVERIFY(!WindowProperty(window, u"_NET_WM_STATE"_s).contains(u"MAXIMIZED"_s));
    QCOMPARE(OuterGeometry(window).size(), edition.outer);
}

void ProgramWindowsTest::windowHasItsOwnTaskBarEntryAndIcon_data()
{
    AddEditionRows();
}

void ProgramWindowsTest::windowHasItsOwnTaskBarEntryAndIcon()
{
    QFETCH(Edition, edition);
    ProgramProcess program(edition.path);
    const QString window = WaitForWindow(edition.caption);
    QVERIFY(!window.isEmpty());
    QVERIFY(WindowProperty(window, u"_NET_WM_WINDOW_TYPE"_s).contains(u"_NET_WM_WINDOW_TYPE_NORMAL"_s));
    QVERIFY(WindowProperty(window, u"WM_TRANSIENT_FOR"_s).contains(u"not found"_s));
    QVERIFY(!WindowProperty(window, u"_NET_WM_STATE"_s).contains(u"SKIP_TASKBAR"_s));
    // One icon, 48 x 48; the property's pixels are 32-bit ARGB by definition.
    const QString icon = WindowProperty(window, u"_NET_WM_ICON"_s);
    QCOMPARE(icon.count(u"Icon ("_s), 1);
    QVERIFY2(icon.contains(u"Icon (48 x 48)"_s), qPrintable(icon.left(80)));
}

void ProgramWindowsTest::bothEditionsCarryTheSameIcon()
{
    QString icons[2];
    const Edition *editions[2] = {&PlainEdition(), &FullEdition()};
    for (int i = 0; i < 2; ++i) {
        ProgramProcess program(editions[i]->path);
        const QString window = WaitForWindow(editions[i]->caption);
        QVERIFY(!window.isEmpty());
        icons[i] = X(u"xprop"_s, {u"-id"_s, window, u"-notype"_s, u"32c"_s, u"_NET_WM_ICON"_s});
    }
    QVERIFY(icons[0].size() > qsizetype{48} * 48);
    QCOMPARE(icons[0], icons[1]);
}

void ProgramWindowsTest::escapeClosesThePlainEditionWithExitZero()
{
    ProgramProcess program(PlainEdition().path);
    const QString window = WaitForWindow(PlainEdition().caption);
    QVERIFY(!window.isEmpty());
    Activate(window);
    Keys({u"Escape"_s});
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 0);
}

void ProgramWindowsTest::escapeLeavesTheFullEditionOpen()
{
    ProgramProcess program(FullEdition().path);
    const QString window = WaitForWindow(FullEdition().caption);
    QVERIFY(!window.isEmpty());
    Activate(window);
    Keys({u"Escape"_s});
    // Keys are taken in order: when the text typed after Esc reaches the clipboard, Esc has
    // been handled, and the window is still there.
    X(u"xdotool"_s, {u"type"_s, u"--clearmodifiers"_s, u"alive"_s});
    X(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, u"ctrl+a"_s, u"ctrl+c"_s});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"alive"_s);
    QVERIFY(program.running());
    QVERIFY(!WaitForWindow(FullEdition().caption, 0).isEmpty());
    CloseWindow(window);
    QVERIFY(program.ended());
    QCOMPARE(program.exitStatus(), 0);
}

void ProgramWindowsTest::startKeysFromTheKeyboardStartARun_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("key"); // as xdotool names it
    for (const QString &key : {u"ctrl+Return"_s, u"ctrl+KP_Enter"_s, u"F5"_s})
        QTest::addRow("plain: %s", qPrintable(key)) << PlainEdition() << key;
    for (const QString &key : {u"ctrl+Return"_s, u"F5"_s})
        QTest::addRow("full: %s", qPrintable(key)) << FullEdition() << key;
}

void ProgramWindowsTest::startKeysFromTheKeyboardStartARun()
{
    QFETCH(Edition, edition);
    QFETCH(QString, key);
    QGuiApplication::clipboard()->setText(u"第一行\n第二行\n第三行"_s);
    PastedProgram pasted(edition);
    QVERIFY(!pasted.window.isEmpty());
    // The paste is served from this process's event loop, which runs only while a test waits.
    QVERIFY(DarkensWithin(pasted.window, TopLinesOf(Box::Source), 0, 30000));
    // A window that the program has not yet painted all over shows dark where it has not.
    const QRect result = TopLinesOf(Box::Result);
    QVERIFY(QTest::qWaitFor([&] { return DarkPixels(pasted.window, result) < 40; }, 30000));
    const int before = DarkPixels(pasted.window, result);

    // With the caret in 编辑框1, after the pasted text.
    Keys({key});
    QVERIFY(DarkensWithin(pasted.window, result, before, 30000));
    // The box took no line break from the key: its text is as it was pasted.
    Keys({u"ctrl+a"_s, u"ctrl+c"_s});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"第一行\n第二行\n第三行"_s);
}

QTEST_MAIN(ProgramWindowsTest)
#include "tst_programwindows.moc"
