#include "pastedprogram.h"
#include "plainwindow.h"
#include "platformkeys.h"
#include "referenceremoval.h"
#include "steppedinsertion.h"
#include "testwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int LongWait = 120000; // ms: a big paste in a sanitizer build
constexpr qint64 OneMiB = qint64{1024} * 1024;

// Ctrl+V straight to the box: a key sent to the window also runs a turn of the event loop,
// which would hide how much of a paste went in at once.
void Paste(EditBox &box)
{
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// The text as the box holds it: UTF-8, each line break CR LF, whatever form it came in.
std::string Held(const QString &text)
{
    QString held = text;
    held.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u'\u2028', u'\n').replace(u'\u2029', u'\n');
    return held.replace(u'\n', u"\r\n"_s).toStdString();
}

std::string HeldBy(const EditBox &box)
{
    return box.text().text();
}

// Another program that owns the X clipboard, or X11's selection, with these bytes as text, as a
// user's editor would: as UTF8_STRING, or only as the target given.
class ClipboardOwner
{
public:
    explicit ClipboardOwner(const QByteArray &bytes, QClipboard::Mode mode = QClipboard::Clipboard,
                            const QString &target = {})
    {
        QStringList arguments{u"-selection"_s, mode == QClipboard::Clipboard ? u"clipboard"_s : u"primary"_s, u"-in"_s,
                              u"-quiet"_s};
        if (!target.isEmpty())
            arguments << u"-target"_s << target;
        m_xclip.start(u"xclip"_s, arguments);
        m_xclip.write(bytes);
        // All of it now: the wait below would hand over one pipe's worth in each of its turns,
        // 18 s for 100 MB.
        while (m_xclip.bytesToWrite() > 0 && m_xclip.waitForBytesWritten(30000)) {
        }
        m_xclip.closeWriteChannel();
        m_owns = QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text(mode).toUtf8() == bytes; }, 30000);
    }
    ~ClipboardOwner()
    {
        m_xclip.kill();
        m_xclip.waitForFinished();
    }
    bool owns() const { return m_owns; }

private:
    QProcess m_xclip;
    bool m_owns = false;
};

// What another program reads from the clipboard, while this one serves it.
QByteArray ReadByAnotherProgram(const QStringList &arguments = {})
{
    QProcess xclip;
    xclip.start(u"xclip"_s, QStringList{u"-selection"_s, u"clipboard"_s, u"-out"_s} + arguments);
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 30000))
        return "(xclip did not end)";
    return xclip.readAllStandardOutput();
}

// Lines of about 80 bytes, Chinese among them, LF after each: as many as fill steps insertion
// steps.
QString LinesForSteps(int steps)
{
    QString text;
    std::size_t bytes = 0;
    for (int i = 0; bytes < steps * SteppedInsertion::StepBytes; ++i) {
        const QString line = u"line %1 张伟 北京市朝阳区建国路 %2 号 someone@example.com\n"_s.arg(i).arg(i % 97);
        text += line;
        bytes += std::size_t(line.toUtf8().size());
    }
    return text;
}

// The box holds content with the characters from from to to selected, and has the focus.
void ShowSelected(EditBox &edit, const QString &content, int from, int to)
{
    edit.clear();
    edit.append(Held(content));
    edit.setSelection(Held(content.left(from)).size(), Held(content.left(to)).size());
    edit.setFocus();
}

} // namespace

// Texts into and out of the real boxes through the real X clipboard, with another program at
// the other end: what lands and what leaves, exactly, and the window meanwhile.
class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    // First the tests that start no other process: under ThreadSanitizer, once QProcess has
    // started a program from this one, this process's next new thread (a run's worker) stops
    // it ("starting new threads after multi-threaded fork").
    void windowTurnsDuringABigPaste();
    void typingDuringAPasteComesAfterIt();
    void tabDuringAPasteLeavesItGoing();
    void escapeDuringAPasteClosesThePlainEditionAtOnce();
    void selectingRightAfterAPasteHolds();
    void runStartedDuringAPasteReadsAllOfIt();

    void pasteLandsExactlyAndUndoesAsOneStep_data();
    void pasteLandsExactlyAndUndoesAsOneStep();
    void closingDuringAPasteEndsWithExitZero_data();
    void closingDuringAPasteEndsWithExitZero();
    void aPasteFromAnotherProgramComesInTheBackground();
    void aProgramThatOffersNoUtf8IsPastedFromAsQtReadsIt();
    void aMiddleClickPastesTheSelectionThere();

    void copyAndCutCarryExactlyTheSelection_data();
    void copyAndCutCarryExactlyTheSelection();
};

void ClipboardTest::pasteLandsExactlyAndUndoesAsOneStep_data()
{
    QTest::addColumn<QString>("before"); // the box's text, LF between lines
    QTest::addColumn<int>("from");       // the selection, or the caret where from == to
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pasted");

    const QString step(qsizetype(SteppedInsertion::StepBytes - 1), u'a');
    QTest::addRow("at the caret") << u"ab\ncd"_s << 1 << 1 << u"X\nY"_s;
    QTest::addRow("at the end") << u"ab"_s << 2 << 2 << u"cd\n"_s;
    QTest::addRow("replaces the selection") << u"one two three"_s << 4 << 7 << u"2"_s;
    QTest::addRow("replaces a selection over lines") << u"a\nb\nc"_s << 1 << 4 << u"-"_s;
    QTest::addRow("CR LF breaks") << QString() << 0 << 0 << u"x\r\ny\r\n\r\nz"_s;
    QTest::addRow("LF breaks") << QString() << 0 << 0 << u"x\ny\n\nz"_s;
    QTest::addRow("line separator, a line break") << QString() << 0 << 0 << u"x\u2028y"_s;
    QTest::addRow("no-break space, Chinese, emoji, NUL")
        << u"[]"_s << 1 << 1 << QString(u"a\u00a0b 中文 😀👩\u200d👧 \0 z\u00a0"_s);
    QTest::addRow("CR LF across a step's end") << QString() << 0 << 0 << step + u"\r\nb"_s;
    QTest::addRow("emoji across a step's end") << QString() << 0 << 0 << step + u"😀b"_s;
    QTest::addRow("big paste in place of a selection") << u"keep\nthis goes\nkeep"_s << 5 << 14 << LinesForSteps(12);
}

// Another program owns the clipboard; Ctrl+V in the box. Big texts go in over several turns.
void ClipboardTest::pasteLandsExactlyAndUndoesAsOneStep()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, pasted);

    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    ShowSelected(edit, before, from, to);
    const ClipboardOwner owner(pasted.toUtf8());
    QVERIFY(owner.owns());

    Paste(edit);
    const std::string expected = Held(before.left(from)) + Held(pasted) + Held(before.mid(to));
    if (Held(pasted).size() > SteppedInsertion::StepBytes)
        QVERIFY(HeldBy(edit).size() < expected.size());
    QTRY_COMPARE_WITH_TIMEOUT(HeldBy(edit).size(), expected.size(), LongWait);
    QVERIFY(HeldBy(edit) == expected);
    QCOMPARE(edit.selection().position, Held(before.left(from)).size() + Held(pasted).size());
    QVERIFY(edit.selection().empty());

    Key(window.window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(HeldBy(edit) == Held(before));
    QVERIFY(!edit.canUndo());
}

void ClipboardTest::windowTurnsDuringABigPaste()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(256);
    QGuiApplication::clipboard()->setText(pasted);

    // At each turn of the event loop, how much went in since the turn before.
    qsizetype held = 0;
    qsizetype mostInATurn = 0;
    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, &turn, [&] {
        const auto now = qsizetype(edit.text().size());
        mostInATurn = std::max(mostInATurn, now - held);
        held = now;
        ++turns;
    });
    turn.start();
    Key(window.window(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(HeldBy(edit).size(), Held(pasted).size(), LongWait);
    turn.stop();
    qInfo("%d turns, at most %lld of %lld bytes in one", turns, qint64(mostInATurn), qint64(Held(pasted).size()));
    // A turn inserts what fits into about a frame's time: here some ten of the 256 steps, and
    // where a step takes longer, fewer. A window that took the paste in at once would show all
    // of it at one turn; a quarter would take a machine that inserts a step six times faster.
    QVERIFY2(mostInATurn <= qsizetype(Held(pasted).size()) / 4, "a quarter of the paste or more went in at one turn");
}

void ClipboardTest::typingDuringAPasteComesAfterIt()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(4);
    QGuiApplication::clipboard()->setText(pasted);

    Paste(edit);
    QVERIFY(HeldBy(edit).size() < Held(pasted).size());
    Type(window.window(), "z");
    QVERIFY(HeldBy(edit) == Held(pasted) + 'z');
}

// Tab only moves the focus on: finishing the paste first would hold the window for as long as
// the rest takes to go in.
void ClipboardTest::tabDuringAPasteLeavesItGoing()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(64);
    QGuiApplication::clipboard()->setText(pasted);

    Paste(edit);
    // Straight to the box, as the paste: no turn of the event loop comes between them, so a
    // paste that is all in after the key was finished by the key.
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(window.window().focusWidget(), &window.box(Box::Removal));
    QVERIFY(HeldBy(edit).size() < Held(pasted).size());
    QTRY_COMPARE_WITH_TIMEOUT(HeldBy(edit).size(), Held(pasted).size(), LongWait);
}

void ClipboardTest::escapeDuringAPasteClosesThePlainEditionAtOnce()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(64);
    QGuiApplication::clipboard()->setText(pasted);
    std::size_t held = 0;
    QObject::connect(&edit, &EditBox::textChanged, &edit, [&] { held = edit.text().size(); });

    Paste(edit);
    const QPointer<MainWindow> alive(&window.window());
    Key(window.window(), Qt::Key_Escape);
    QTRY_VERIFY(!alive);
    QVERIFY2(held < Held(pasted).size(), qPrintable(u"%1 of %2 bytes in"_s.arg(held).arg(Held(pasted).size())));
}

// The paste is all in, but its insertion is not yet gone: the keys that follow at once are the
// user's own.
void ClipboardTest::selectingRightAfterAPasteHolds()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    QGuiApplication::clipboard()->setText(u"pasted"_s);
    Paste(edit);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(edit.selection().start(), std::size_t(0));
    QCOMPARE(edit.selection().end(), std::string_view("pasted").size());
}

void ClipboardTest::runStartedDuringAPasteReadsAllOfIt()
{
    TestWindow window(PlainWindowDefinition());
    window.setText(Box::Removal, "line 2 张伟 北京市朝阳区建国路 2 号 someone@example.com\r\n");
    const QString pasted = LinesForSteps(12);
    QGuiApplication::clipboard()->setText(pasted);
    window.box(Box::Source).setFocus();
    Paste(window.box(Box::Source));
    QVERIFY(HeldBy(window.box(Box::Source)).size() < Held(pasted).size());

    window.clickStart();
    const std::string source = QString(pasted).replace(u'\n', u"\r\n"_s).toStdString();
    const std::string expected = ReferenceRemoval(source, window.textOf(Box::Removal));
    QTRY_COMPARE_WITH_TIMEOUT(window.textOf(Box::Result).size(), expected.size(), LongWait);
    QVERIFY(window.textOf(Box::Result) == expected);
}

void ClipboardTest::closingDuringAPasteEndsWithExitZero_data()
{
    AddEditionRows();
}

void ClipboardTest::closingDuringAPasteEndsWithExitZero()
{
    QFETCH(Edition, edition);
    // 100 MB, a second or more to paste, from another program that hands them over in pieces.
    const QByteArray text = LinesForSteps(400).toUtf8();
    for (int round = 0; round < 3; ++round) {
        // An owner of each round's own: xclip hands a text over in pieces to one program at a
        // time, and waits for ever on one that went away before taking all of it.
        const ClipboardOwner owner(text);
        QVERIFY(owner.owns());
        PastedProgram pasted(edition);
        QVERIFY(!pasted.window.isEmpty());
        // The program has the text and is putting it in: its first lines show in 编辑框1 while
        // the box still takes in more, the program's memory growing with it.
        const QRect firstLines = TopLinesOf(Box::Source);
        QVERIFY(DarkensWithin(pasted.window, firstLines, 0, LongWait));
        const qint64 shown = pasted.program.residentBytes();
        QVERIFY2(QTest::qWaitFor([&] { return pasted.program.residentBytes() > shown + OneMiB; }, LongWait),
                 qPrintable(u"round %1: the paste was all in once it showed"_s.arg(round)));
        CloseWindow(pasted.window);
        QVERIFY2(pasted.program.ended(), qPrintable(u"round %1: %2"_s.arg(round).arg(pasted.program.errors())));
        QCOMPARE(pasted.program.exitStatus(), 0);
    }
}

// The window turns while the text comes over; a key before all of it is in comes after it.
void ClipboardTest::aPasteFromAnotherProgramComesInTheBackground()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(40);
    const ClipboardOwner owner(pasted.toUtf8());
    QVERIFY(owner.owns());

    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, &turn, [&] { ++turns; });
    turn.start();
    Paste(edit);
    QVERIFY(HeldBy(edit).size() < Held(pasted).size());
    QTRY_VERIFY_WITH_TIMEOUT(turns >= 2, LongWait);
    Type(window.window(), "z");
    turn.stop();
    QVERIFY(HeldBy(edit) == Held(pasted) + 'z');
    Key(window.window(), Qt::Key_Z, Qt::ControlModifier);
    Key(window.window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(HeldBy(edit).empty());
}

// Asked for UTF-8 it refuses; then the box takes the text as Qt's clipboard reads it.
void ClipboardTest::aProgramThatOffersNoUtf8IsPastedFromAsQtReadsIt()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = u"只有 text/plain\n第二行"_s;
    const ClipboardOwner owner(pasted.toUtf8(), QClipboard::Clipboard, u"text/plain"_s);
    QVERIFY(owner.owns());
    Paste(edit);
    QTRY_VERIFY_WITH_TIMEOUT(HeldBy(edit) == Held(pasted), LongWait);
}

void ClipboardTest::aMiddleClickPastesTheSelectionThere()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    window.setText(Box::Source, "ab");
    const ClipboardOwner owner(QByteArray("X11 的选择"), QClipboard::Selection);
    QVERIFY(owner.owns());
    const QRect between = edit.characterRect(1);
    QTest::mouseClick(window.window().windowHandle(), Qt::MiddleButton, {},
                      edit.mapTo(&window.window(), between.topLeft() + QPoint(0, between.height() / 2)));
    QTRY_VERIFY_WITH_TIMEOUT(HeldBy(edit) == "aX11 的选择b", LongWait);
}

void ClipboardTest::copyAndCutCarryExactlyTheSelection_data()
{
    QTest::addColumn<QString>("content"); // LF between lines
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("copied");

    const QString strange(u"a\u00a0b 中文 😀 \0 z\u2028second half"_s);
    QTest::addRow("copy: part of a line") << u"one two three"_s << 4 << 7 << false << QByteArray("two");
    QTest::addRow("copy: over lines") << u"one\ntwo\nthree"_s << 2 << 9 << false << QByteArray("e\ntwo\nt");
    QTest::addRow("copy: no-break space, Chinese, emoji, NUL, line separator")
        << strange << 0 << int(strange.size()) << false << QString(strange).replace(u'\u2028', u'\n').toUtf8();
    QString lines;
    for (int i = 0; i < 100; ++i)
        lines += u"line %1\n"_s.arg(i, 2, 10, QChar(u'0'));
    QTest::addRow("copy: a little of a big text") << lines << 13 << 23 << false << QByteArray("01\nline 02");
    QTest::addRow("cut: part of a line") << u"one two three"_s << 3 << 7 << true << QByteArray(" two");
    QTest::addRow("cut: all, ending in a break") << u"x\ny\n"_s << 0 << 4 << true << QByteArray("x\ny\n");
}

// Ctrl+C or Ctrl+X in the box; another program reads the clipboard.
void ClipboardTest::copyAndCutCarryExactlyTheSelection()
{
    QFETCH(QString, content);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, cut);
    QFETCH(QByteArray, copied);

    TestWindow window(PlainWindowDefinition());
    EditBox &edit = window.box(Box::Source);
    ShowSelected(edit, content, from, to);

    Key(window.window(), cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{u"text/plain"_s});
    QCOMPARE(ReadByAnotherProgram(), copied);
    const QByteArray targets = ReadByAnotherProgram({u"-target"_s, u"TARGETS"_s});
    QVERIFY2(targets.contains("UTF8_STRING") && !targets.contains("html"), targets.constData());
    const QString left = cut ? content.left(from) + content.mid(to) : content;
    QVERIFY(HeldBy(edit) == Held(left));
}

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
