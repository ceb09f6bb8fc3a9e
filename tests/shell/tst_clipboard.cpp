#include "boxtext.h"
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
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int LongWait = 120000; // ms: a big paste in a sanitizer build
constexpr qint64 OneMiB = qint64{1024} * 1024;

// Ctrl+V straight to the box: a key sent to the window also runs a turn of the event loop,
// which would hide how much of a paste went in at once.
void Paste(QPlainTextEdit &box)
{
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// The box's characters as it holds them: each line break U+2029.
QString Held(const QString &text)
{
    QString held = text;
    held.replace(u"\r\n"_s, u"\u2029"_s).replace(u'\r', u'\u2029').replace(u'\n', u'\u2029');
    return held;
}

// Another program that owns the X clipboard with these bytes as text, as a user's editor would.
class ClipboardOwner
{
public:
    explicit ClipboardOwner(const QByteArray &bytes)
    {
        m_xclip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-in"_s, u"-quiet"_s});
        m_xclip.write(bytes);
        m_xclip.closeWriteChannel();
        m_owns = QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text().toUtf8() == bytes; }, 30000);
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

// Lines of about 60 characters, Chinese among them, LF after each: as many as fill steps
// insertion steps.
QString LinesForSteps(int steps)
{
    QString text;
    for (int i = 0; text.size() < steps * InsertionStepLength; ++i)
        text += u"line %1 张伟 北京市朝阳区建国路 %2 号 someone@example.com\n"_s.arg(i).arg(i % 97);
    return text;
}

// The box holds content with the characters from from to to selected, and has the focus.
void ShowSelected(QPlainTextEdit &edit, const QString &content, int from, int to)
{
    edit.setPlainText(content);
    QTextCursor selection(edit.document());
    selection.setPosition(from);
    selection.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);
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

    void copyAndCutCarryExactlyTheSelection_data();
    void copyAndCutCarryExactlyTheSelection();
};

void ClipboardTest::pasteLandsExactlyAndUndoesAsOneStep_data()
{
    QTest::addColumn<QString>("before"); // the box's text, LF between lines
    QTest::addColumn<int>("from");       // the selection, or the caret where from == to
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pasted");

    const QString step(InsertionStepLength - 1, u'a');
    QTest::addRow("at the caret") << u"ab\ncd"_s << 1 << 1 << u"X\nY"_s;
    QTest::addRow("at the end") << u"ab"_s << 2 << 2 << u"cd\n"_s;
    QTest::addRow("replaces the selection") << u"one two three"_s << 4 << 7 << u"2"_s;
    QTest::addRow("replaces a selection over lines") << u"a\nb\nc"_s << 1 << 4 << u"-"_s;
    QTest::addRow("CR LF breaks") << QString() << 0 << 0 << u"x\r\ny\r\n\r\nz"_s;
    QTest::addRow("LF breaks") << QString() << 0 << 0 << u"x\ny\n\nz"_s;
    QTest::addRow("line separator kept") << QString() << 0 << 0 << u"x\u2028y"_s;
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
    QPlainTextEdit &edit = window.box(Box::Source);
    ShowSelected(edit, before, from, to);
    const ClipboardOwner owner(pasted.toUtf8());
    QVERIFY(owner.owns());

    Paste(edit);
    const QString expected = Held(before.left(from)) + Held(pasted) + Held(before.mid(to));
    if (pasted.size() > InsertionStepLength)
        QVERIFY(BoxContent(edit).size() < expected.size());
    QTRY_COMPARE_WITH_TIMEOUT(BoxContent(edit).size(), expected.size(), LongWait);
    QVERIFY(BoxContent(edit) == expected);
    QCOMPARE(edit.textCursor().position(), from + Held(pasted).size());
    QVERIFY(!edit.textCursor().hasSelection());

    Key(window.window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(BoxContent(edit) == Held(before));
    QVERIFY(!edit.document()->isUndoAvailable());
}

void ClipboardTest::windowTurnsDuringABigPaste()
{
    TestWindow window(PlainWindowDefinition());
    QPlainTextEdit &edit = window.box(Box::Source);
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
        const qsizetype now = edit.document()->characterCount() - 1;
        mostInATurn = std::max(mostInATurn, now - held);
        held = now;
        ++turns;
    });
    turn.start();
    Key(window.window(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(BoxContent(edit).size(), pasted.size(), LongWait);
    turn.stop();
    qInfo("%d turns, at most %lld of %lld characters in one", turns, qint64(mostInATurn), qint64(pasted.size()));
    // A turn inserts what fits into about a frame's time: here some ten of the 256 steps, and
    // where a step takes longer, fewer. A window that took the paste in at once would show all
    // of it at one turn; a quarter would take a machine that inserts a step six times faster.
    QVERIFY2(mostInATurn <= pasted.size() / 4, "a quarter of the paste or more went in at one turn");
}

void ClipboardTest::typingDuringAPasteComesAfterIt()
{
    TestWindow window(PlainWindowDefinition());
    QPlainTextEdit &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(4);
    QGuiApplication::clipboard()->setText(pasted);

    Paste(edit);
    QVERIFY(BoxContent(edit).size() < pasted.size());
    Type(window.window(), "z");
    QVERIFY(BoxContent(edit) == Held(pasted) + u'z');
}

// Tab only moves the focus on: finishing the paste first would hold the window for as long as
// the rest takes to go in.
void ClipboardTest::tabDuringAPasteLeavesItGoing()
{
    TestWindow window(PlainWindowDefinition());
    QPlainTextEdit &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(64);
    QGuiApplication::clipboard()->setText(pasted);

    Paste(edit);
    Key(window.window(), Qt::Key_Tab);
    QCOMPARE(window.window().focusWidget(), &window.box(Box::Removal));
    QVERIFY(BoxContent(edit).size() < pasted.size());
    QTRY_COMPARE_WITH_TIMEOUT(BoxContent(edit).size(), pasted.size(), LongWait);
}

void ClipboardTest::escapeDuringAPasteClosesThePlainEditionAtOnce()
{
    TestWindow window(PlainWindowDefinition());
    QPlainTextEdit &edit = window.box(Box::Source);
    edit.setFocus();
    const QString pasted = LinesForSteps(64);
    QGuiApplication::clipboard()->setText(pasted);
    qsizetype held = 0;
    QObject::connect(edit.document(), &QTextDocument::contentsChanged, &edit,
                     [&] { held = edit.document()->characterCount() - 1; });

    Paste(edit);
    const QPointer<MainWindow> alive(&window.window());
    Key(window.window(), Qt::Key_Escape);
    QTRY_VERIFY(!alive);
    QVERIFY2(held < pasted.size(), qPrintable(u"%1 of %2 characters in"_s.arg(held).arg(pasted.size())));
}

// The paste is all in, but its insertion is not yet gone: the keys that follow at once are the
// user's own.
void ClipboardTest::selectingRightAfterAPasteHolds()
{
    TestWindow window(PlainWindowDefinition());
    QPlainTextEdit &edit = window.box(Box::Source);
    edit.setFocus();
    QGuiApplication::clipboard()->setText(u"pasted"_s);
    Paste(edit);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(edit.textCursor().selectedText(), u"pasted"_s);
}

void ClipboardTest::runStartedDuringAPasteReadsAllOfIt()
{
    TestWindow window(PlainWindowDefinition());
    window.setText(Box::Removal, "line 2 张伟 北京市朝阳区建国路 2 号 someone@example.com\r\n");
    const QString pasted = LinesForSteps(12);
    QGuiApplication::clipboard()->setText(pasted);
    window.box(Box::Source).setFocus();
    Paste(window.box(Box::Source));
    QVERIFY(BoxContent(window.box(Box::Source)).size() < pasted.size());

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
    // 13 M characters, seconds to paste, from another program that hands them over at once.
    const ClipboardOwner owner(LinesForSteps(400).toUtf8());
    QVERIFY(owner.owns());
    for (int round = 0; round < 3; ++round) {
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
    QPlainTextEdit &edit = window.box(Box::Source);
    ShowSelected(edit, content, from, to);

    Key(window.window(), cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{u"text/plain"_s});
    QCOMPARE(ReadByAnotherProgram(), copied);
    const QByteArray targets = ReadByAnotherProgram({u"-target"_s, u"TARGETS"_s});
    QVERIFY2(targets.contains("UTF8_STRING") && !targets.contains("html"), targets.constData());
    const QString left = cut ? content.left(from) + content.mid(to) : content;
    QVERIFY(BoxContent(edit) == Held(left));
}

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
