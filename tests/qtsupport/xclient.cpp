/*
 * Inspects and drives X windows from outside by running command-line tools through X and picking
 * values out of what they print. Window ids travel as the decimal strings that xdotool prints, and
 * the pixel checks convert them for grabWindow. WindowProperty's text goes through Numbers and
 * xwininfo's through Figure, and OuterGeometry joins the two. Each tool run blocks the caller,
 * while the timed waits poll through QTest::qWaitFor.
 */
#include "xclient.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

QString X(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Waits ten seconds at most; a tool that cannot be started yields an empty string, like one
    // that prints nothing.
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString WaitForWindow(const QString &title, int timeoutMs)
{
    QString id;
    [[maybe_unused]] const bool found = QTest::qWaitFor(
        [&] {
            const QString managed = X(u"wmctrl"_s, {u"-l"_s});
            // The anchors keep out longer titles that contain this one; of several matches the
            // first line counts.
            id = X(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^"_s + title + u"$"_s})
                     .section(u'\n', 0, 0);
            // wmctrl prints ids in hexadecimal padded to eight digits, so 41943043 is looked for
            // as 0x02800003. Being visible is not enough: the window manager must list the window
            // too.
            return !id.isEmpty() && managed.contains(u"0x%1"_s.arg(id.toULongLong(), 8, 16, QChar(u'0')));
        },
        timeoutMs);
    return id;
}

void CloseWindow(const QString &id)
{
    X(u"wmctrl"_s, {u"-i"_s, u"-c"_s, id});
}

QString WindowProperty(const QString &id, const QString &property)
{
    const QString line = X(u"xprop"_s, {u"-id"_s, id, property});
    return line.mid(line.indexOf(property) + property.size());
}

int Figure(const QString &text, const QString &label)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QRegularExpression::escape(label) + u"\\s*(-?\\d+)"_s).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<uint> Numbers(const QString &property)
{
    QList<uint> numbers;
    // Base 0 takes both decimal and 0x items. Text without an equals sign gives an empty list,
    // which OuterGeometry relies on to detect missing frame extents.
    for (const QString &item : property.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        numbers.append(item.trimmed().toUInt(nullptr, 0));
    return numbers;
}

QRect OuterGeometry(const QString &id)
{
    const QString client = X(u"xwininfo"_s, {u"-id"_s, id});
    const QList<uint> frame = Numbers(WindowProperty(id, u"_NET_FRAME_EXTENTS"_s)); // left, right, top, bottom
    if (frame.size() != 4)
        return {};
    // A client of 800 by 600 at (102, 124) with extents 2, 2, 24, 2 gives an outer rectangle of
    // 804 by 626 at (100, 100).
    return QRect(Figure(client, u"Absolute upper-left X:"_s) - int(frame[0]),
                 Figure(client, u"Absolute upper-left Y:"_s) - int(frame[2]),
                 Figure(client, u"Width:"_s) + int(frame[0] + frame[1]),
                 Figure(client, u"Height:"_s) + int(frame[2] + frame[3]));
}

QRect ScreenGeometry()
{
    const QString root = X(u"xwininfo"_s, {u"-root"_s});
    return QRect(0, 0, Figure(root, u"Width:"_s), Figure(root, u"Height:"_s));
}

int DarkPixels(const QString &window, const QRect &area)
{
    const QImage picture = QGuiApplication::primaryScreen()
                               ->grabWindow(window.toULongLong(), area.x(), area.y(), area.width(), area.height())
                               .toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 160 ? 1 : 0;
    }
    return dark;
}

bool DarkensWithin(const QString &window, const QRect &area, int before, int timeoutMs)
{
    // The margin of 40 absorbs small changes: from 200 dark pixels before, at least 241 are
    // needed.
    return QTest::qWaitFor([&] { return DarkPixels(window, area) > before + 40; }, timeoutMs);
}

void ClickAt(const QString &window, QPoint point)
{
    // Move and click share one xdotool run, in that order, because the click lands wherever the
    // pointer is.
    X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, QString::number(point.x()), QString::number(point.y()),
                     u"click"_s, u"1"_s});
}

void Activate(const QString &window)
{
    // With --sync xdotool returns only once the window is active, so Keys called next reaches it;
    // X's time limit still applies.
    X(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window});
}

void Keys(const QStringList &keys)
{
    X(u"xdotool"_s, QStringList{u"key"_s, u"--clearmodifiers"_s} + keys);
}
