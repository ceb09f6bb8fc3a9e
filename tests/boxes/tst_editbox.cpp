#include "controls.h"
#include "editbox.h"
#include "qtsbox.h"
#include "steppedinsertion.h"
#include "windowfont.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <QWindow>

#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Qt's box's text as a run reads a box: UTF-8 with CR LF for each of its line breaks.
std::string TextOf(const QPlainTextEdit &box)
{
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s).replace(QChar::LineSeparator, u"\r\n"_s);
    return text.toStdString();
}

std::string TextOf(const EditBox &box)
{
    return box.text().text();
}

// A window with a box as the windows' table makes one and Qt's box side by side, and a button to
// take the focus away from both.
class Boxes
{
public:
    Boxes()
    {
        m_window.setFont(WindowFont());
        m_window.resize(400, 220);
        m_box = static_cast<EditBox *>(MakeEditBox(ControlDefinition{}, &m_window));
        m_box->setGeometry(16, 8, 104, 184);
        m_reference = MakeQtsBox(&m_window);
        m_reference->setGeometry(140, 8, 104, 184);
        m_elsewhere = new QPushButton(u"elsewhere"_s, &m_window);
        m_elsewhere->setGeometry(264, 8, 100, 30);
        m_window.show();
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    QWidget &window() { return m_window; }
    EditBox &box() const { return *m_box; }
    QPlainTextEdit &reference() const { return *m_reference; }

    // The same text in both, the caret at its start; text has CR LF breaks.
    void setText(const QString &text)
    {
        m_box->clear();
        m_box->append(text.toStdString());
        m_box->setSelection(0, 0);
        m_reference->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
    }

    // The same selection in both, in Qt's places: UTF-16 units, a line break one.
    void select(int anchor, int position)
    {
        m_box->setSelection(m_box->offsetOfCharacter(anchor), m_box->offsetOfCharacter(position));
        QTextCursor cursor(m_reference->document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_reference->setTextCursor(cursor);
    }

    void focus(QWidget &widget)
    {
        widget.setFocus();
        QTRY_VERIFY(widget.hasFocus());
    }

    // Runs a script of keys on one box, as the platform delivers them to the window: characters
    // are typed, a key with its modifiers stands in braces, as in "ab{Shift+Left}{Ctrl+Z}".
    void keys(QWidget &box, const QString &script)
    {
        focus(box);
        for (qsizetype i = 0; i < script.size(); ++i) {
            if (script[i] == u'{') {
                const qsizetype end = script.indexOf(u'}', i);
                const QKeyCombination key = QKeySequence::fromString(script.mid(i + 1, end - i - 1))[0];
                QTest::keyClick(m_window.windowHandle(), key.key(), key.keyboardModifiers());
                i = end;
            } else {
                QTest::keyClick(m_window.windowHandle(), script[i].toLatin1());
            }
        }
    }

    void keysToBoth(const QString &script)
    {
        keys(*m_box, script);
        keys(*m_reference, script);
    }

    // Runs a script of mouse actions on one box, at places in the box's own coordinates, as the
    // platform delivers them to the window: "p" press, "m" move with the button held, "r"
    // release, "c" click, "d" double click; "S" before one holds Shift.
    void mouse(QWidget &box, const QString &actions, const QList<QPoint> &points)
    {
        QWindow *window = m_window.windowHandle();
        qsizetype point = 0;
        Qt::KeyboardModifiers modifiers;
        for (const QChar action : actions) {
            if (action == u'S') {
                modifiers = Qt::ShiftModifier;
                continue;
            }
            const QPoint at = box.mapTo(&m_window, points[point++]);
            switch (action.unicode()) {
            case 'p':
                QTest::mousePress(window, Qt::LeftButton, modifiers, at);
                break;
            case 'm':
                QTest::mouseMove(window, at);
                break;
            case 'r':
                QTest::mouseRelease(window, Qt::LeftButton, modifiers, at);
                break;
            case 'c':
                QTest::mouseClick(window, Qt::LeftButton, modifiers, at);
                break;
            case 'd':
                QTest::mouseDClick(window, Qt::LeftButton, modifiers, at);
                break;
            }
            modifiers = {};
        }
    }

    void mouseToBoth(const QString &actions, const QList<QPoint> &points)
    {
        focus(*m_box);
        mouse(*m_box, actions, points);
        focus(*m_reference);
        mouse(*m_reference, actions, points);
    }

    // Turns of the mouse wheel over a box, a notch each, away from the user when positive. Each
    // is drawn before the next, as on a screen: Qt's box counts the rows of its lines as it lays
    // them out to draw them.
    static void wheel(QWidget &box, int notches)
    {
        QWidget *target = &box;
        if (auto *edit = qobject_cast<QPlainTextEdit *>(&box))
            target = edit->viewport();
        const QPointF at = target->rect().center();
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            box.grab();
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(),
                              QPoint(0, (notches > 0 ? 1 : -1) * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        }
    }

    // Whether the new box holds what Qt's holds, with the same caret and selection, and shows it
    // the same way.
    void compare(bool pictures = true)
    {
        QCOMPARE(QByteArray::fromStdString(TextOf(*m_box)), QByteArray::fromStdString(TextOf(*m_reference)));
        const QTextCursor cursor = m_reference->textCursor();
        QCOMPARE(m_box->characterPosition(m_box->selection().position), cursor.position());
        QCOMPARE(m_box->characterPosition(m_box->selection().anchor), cursor.anchor());
        if (!pictures)
            return;
        focus(*m_elsewhere);
        QCOMPARE(m_box->grab().toImage(), m_reference->grab().toImage());
    }

private:
    QWidget m_window;
    EditBox *m_box;
    QPlainTextEdit *m_reference;
    QPushButton *m_elsewhere;
};

// Key scripts for both boxes: the text they start with (CR LF breaks), the caret's place there
// and what is typed.
void AddScriptColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("script");
}

} // namespace

// The box of both editions on its own in a real window, held against Qt's box as today's windows
// make it: the same keys, clicks and input to both, the same text, caret and pictures after.
class EditBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void looksAsQtsBox_data();
    void looksAsQtsBox();

    void typingAndBreaks_data();
    void typingAndBreaks();
    void deletion_data();
    void deletion();
    void caretAndSelectionByKeys_data();
    void caretAndSelectionByKeys();
    void undoAndRedo_data();
    void undoAndRedo();
    void intendedDifferences_data();
    void intendedDifferences();

    void selectionByMouse_data();
    void selectionByMouse();
    void pagesAndTheWheel_data();
    void pagesAndTheWheel();
    void selectionAndCaretShowWithTheFocus();

    void clipboardInAndOut_data();
    void clipboardInAndOut();
    void bytesOfOtherProgramsTakeTheBoxsForm_data();
    void bytesOfOtherProgramsTakeTheBoxsForm();
    void copiesArePlainTextWithLineFeeds_data();
    void copiesArePlainTextWithLineFeeds();
    void textDropsGoInWhereDropped();
    void contextMenuHasQtsEntries_data();
    void contextMenuHasQtsEntries();

    void inputMethodComposesChinese_data();
    void inputMethodComposesChinese();
    void inputMethodQueriesAnswerAsQtsBox_data();
    void inputMethodQueriesAnswerAsQtsBox();

    void aMillionLinesPastedAndUndone();
    void aMillionLinesAppended();
    void aLineOfMegabytes_data();
    void aLineOfMegabytes();
    void aRowStartsAtEachSegmentOfALongLine();
    void piecesCutAnywhereGoInWhole_data();
    void piecesCutAnywhereGoInWhole();
    void bigClearsKeepTheHistoryWithinItsBudget();

    // Last, as the only test that starts another program: under ThreadSanitizer, once QProcess
    // has started one, this process's next new thread stops it.
    void dragMovesTheSelection();
};

void EditBoxTest::looksAsQtsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString();
    QTest::addRow("lines") << u"first line\r\nsecond\r\n\r\n第四行 中文"_s;
    QTest::addRow("wrapped words") << u"some words that wrap at the edge of the box, more than once, here"_s;
    QTest::addRow("wrapped anywhere") << u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"_s;
    QTest::addRow("chinese wrapped") << u"原始文本需剔除文本余下文本原始文本需剔除文本余下文本，原始文本。"_s;
    QTest::addRow("tabs, no-break spaces, emoji") << u"a\tb\u00a0c 😀 e\u0301"_s;
}

void EditBoxTest::looksAsQtsBox()
{
    QFETCH(QString, text);
    Boxes boxes;
    boxes.setText(text);
    boxes.compare();
}

void EditBoxTest::typingAndBreaks_data()
{
    AddScriptColumns();
    QTest::addRow("typed") << QString() << 0 << u"abc"_s;
    QTest::addRow("return") << u"ab"_s << 1 << u"{Return}"_s;
    QTest::addRow("enter") << u"ab"_s << 2 << u"{Enter}x"_s;
    QTest::addRow("over a selection") << u"one two"_s << 0 << u"{Shift+Right}{Shift+Right}X"_s;
    QTest::addRow("return over a selection") << u"one two"_s << 3 << u"{Shift+Right}{Return}"_s;
    QTest::addRow("into a wrapped line") << u"some words that wrap at the edge"_s << 10 << u"xyz uvw"_s;
    QTest::addRow("many lines, scrolled") << QString() << 0
                                          << u"a{Return}b{Return}c{Return}d{Return}e{Return}f{Return}g{Return}h{Return}"
                                             "i{Return}j{Return}k{Return}l{Return}m{Return}n{Return}o{Return}p"_s;
}

void EditBoxTest::typingAndBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, script);
    Boxes boxes;
    boxes.setText(text);
    boxes.select(caret, caret);
    boxes.keysToBoth(script);
    boxes.compare();
}

void EditBoxTest::deletion_data()
{
    AddScriptColumns();
    QTest::addRow("backspace") << u"abc"_s << 3 << u"{Backspace}{Backspace}"_s;
    QTest::addRow("delete") << u"abc"_s << 0 << u"{Delete}"_s;
    QTest::addRow("backspace over a line break") << u"ab\r\ncd"_s << 3 << u"{Backspace}"_s;
    QTest::addRow("delete over a line break") << u"ab\r\ncd"_s << 2 << u"{Delete}"_s;
    QTest::addRow("backspace at the start") << u"ab"_s << 0 << u"{Backspace}"_s;
    QTest::addRow("delete at the end") << u"ab"_s << 2 << u"{Delete}"_s;
    QTest::addRow("backspace a Chinese character") << u"中文"_s << 2 << u"{Backspace}"_s;
    QTest::addRow("backspace an emoji") << u"a😀"_s << 3 << u"{Backspace}"_s;
    QTest::addRow("backspace takes an accent alone") << u"e\u0301x"_s << 2 << u"{Backspace}"_s;
    QTest::addRow("delete takes a letter with its accent") << u"e\u0301x"_s << 0 << u"{Delete}"_s;
    QTest::addRow("a selection") << u"one two"_s << 1 << u"{Shift+End}{Delete}"_s;
    QTest::addRow("a word back") << u"one two three"_s << 8 << u"{Ctrl+Backspace}"_s;
    QTest::addRow("a word on") << u"one two three"_s << 4 << u"{Ctrl+Delete}"_s;
    QTest::addRow("to the end of the line") << u"one two\r\nthree"_s << 3 << u"{Ctrl+K}"_s;
}

void EditBoxTest::deletion()
{
    typingAndBreaks();
}

void EditBoxTest::caretAndSelectionByKeys_data()
{
    AddScriptColumns();
    const QString lines = u"one two three\r\nfour five\r\n\r\nsix seven eight nine ten eleven twelve"_s;
    QTest::addRow("left and right") << lines << 5 << u"{Left}{Left}{Right}x"_s;
    QTest::addRow("right over a line break") << lines << 13 << u"{Right}x"_s;
    QTest::addRow("left with a selection") << lines << 5 << u"{Shift+Right}{Shift+Right}{Left}"_s;
    QTest::addRow("right with a selection") << lines << 5 << u"{Shift+Left}{Shift+Left}{Right}"_s;
    QTest::addRow("over an emoji and an accent") << u"a😀e\u0301b"_s << 0 << u"{Right}{Right}{Right}{Shift+Left}"_s;
    QTest::addRow("words") << lines << 0 << u"{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Left}"_s;
    QTest::addRow("selecting words") << lines << 4 << u"{Ctrl+Shift+Right}{Ctrl+Shift+Right}"_s;
    QTest::addRow("words of punctuation")
        << u"a.b,,c (d) e--f"_s << 0 << u"{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}"_s;
    QTest::addRow("home and end") << lines << 6 << u"{End}x{Home}y"_s;
    QTest::addRow("end of a row wrapped at a space") << lines << 30 << u"{End}x"_s;
    QTest::addRow("home and end of wrapped rows") << lines << 40 << u"{Home}{Shift+End}"_s;
    QTest::addRow("start and end") << lines << 6 << u"{Ctrl+End}x{Ctrl+Home}y"_s;
    QTest::addRow("selecting to the start and end") << lines << 6 << u"{Ctrl+Shift+End}{Ctrl+Shift+Home}"_s;
    QTest::addRow("up and down keep x") << lines << 12 << u"{Down}{Down}{Down}{Up}x"_s;
    QTest::addRow("down through wrapped rows") << lines << 26 << u"{Down}{Down}{Down}{Down}x"_s;
    QTest::addRow("selecting up from the first row") << lines << 5 << u"{Shift+Up}"_s;
    QTest::addRow("selecting down from the last row") << lines << 60 << u"{Shift+Down}"_s;
    QTest::addRow("up from the first row") << lines << 5 << u"{Up}x"_s;
    QTest::addRow("select all") << lines << 5 << u"{Ctrl+A}"_s;
}

void EditBoxTest::caretAndSelectionByKeys()
{
    typingAndBreaks();
}

void EditBoxTest::undoAndRedo_data()
{
    AddScriptColumns();
    QTest::addRow("typing is one step") << u"x"_s << 1 << u"abc{Ctrl+Z}"_s;
    QTest::addRow("a break is a step of its own") << u"x"_s << 1 << u"ab{Return}cd{Ctrl+Z}"_s;
    QTest::addRow("two undos over a break") << u"x"_s << 1 << u"ab{Return}cd{Ctrl+Z}{Ctrl+Z}"_s;
    QTest::addRow("three undos over a break") << u"x"_s << 1 << u"ab{Return}cd{Ctrl+Z}{Ctrl+Z}{Ctrl+Z}"_s;
    QTest::addRow("typing over a selection") << u"one two"_s << 0 << u"{Shift+End}abc{Ctrl+Z}"_s;
    QTest::addRow("typing over a selection, twice") << u"one two"_s << 0 << u"{Shift+End}abc{Ctrl+Z}{Ctrl+Z}"_s;
    QTest::addRow("backspaces are one step") << u"one two"_s << 7 << u"{Backspace}{Backspace}{Backspace}{Ctrl+Z}"_s;
    QTest::addRow("deletes are one step") << u"one two"_s << 0 << u"{Delete}{Delete}{Ctrl+Z}"_s;
    QTest::addRow("backspace over a break splits")
        << u"ab\r\ncd"_s << 5 << u"{Backspace}{Backspace}{Backspace}{Backspace}{Ctrl+Z}"_s;
    QTest::addRow("typing after moving away") << u"one two"_s << 0 << u"ab{End}cd{Ctrl+Z}"_s;
    QTest::addRow("typing after moving back") << u"one two"_s << 0 << u"ab{Left}{Right}cd{Ctrl+Z}"_s;
    QTest::addRow("typing after a paste goes on in its step")
        << u"x"_s << 1 << u"{Shift+Left}{Ctrl+C}{Ctrl+V}{Ctrl+V}ab{Ctrl+Z}"_s;
    QTest::addRow("redo with ctrl+shift+z") << u"x"_s << 1 << u"ab{Return}cd{Ctrl+Z}{Ctrl+Z}{Ctrl+Shift+Z}"_s;
    QTest::addRow("typing drops the redo") << u"x"_s << 1 << u"ab{Ctrl+Z}c{Ctrl+Y}"_s;
    QTest::addRow("nothing to undo") << u"x"_s << 1 << u"{Ctrl+Z}"_s;
}

void EditBoxTest::undoAndRedo()
{
    typingAndBreaks();
}

void EditBoxTest::selectionByMouse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QList<QPoint>>("points");

    const QString text = u"one two three four five six\r\nseven, eight.nine\r\n\r\nten 中文字 eleven"_s;
    QTest::addRow("click") << text << u"c"_s << QList<QPoint>{{30, 10}};
    QTest::addRow("click past the end of a row") << text << u"c"_s << QList<QPoint>{{100, 10}};
    QTest::addRow("click below the text") << text << u"c"_s << QList<QPoint>{{30, 170}};
    QTest::addRow("click in the top margin") << text << u"c"_s << QList<QPoint>{{40, 3}};
    QTest::addRow("drag over rows") << text << u"pmmr"_s << QList<QPoint>{{12, 10}, {40, 20}, {50, 34}, {50, 34}};
    QTest::addRow("drag backwards") << text << u"pmr"_s << QList<QPoint>{{60, 46}, {20, 12}, {20, 12}};
    QTest::addRow("shift+click extends") << text << u"cSc"_s << QList<QPoint>{{12, 10}, {60, 46}};
    QTest::addRow("double click a word") << text << u"d"_s << QList<QPoint>{{30, 10}};
    QTest::addRow("double click punctuation") << text << u"d"_s << QList<QPoint>{{36, 34}};
    QTest::addRow("double click Chinese") << text << u"d"_s << QList<QPoint>{{50, 70}};
    QTest::addRow("double click an empty line") << text << u"d"_s << QList<QPoint>{{30, 58}};
    QTest::addRow("double click and drag by words")
        << text << u"dpmr"_s << QList<QPoint>{{30, 10}, {30, 10}, {70, 22}, {70, 22}};
    QTest::addRow("third click selects the line") << text << u"dc"_s << QList<QPoint>{{30, 10}, {30, 10}};
    QTest::addRow("third click and drag by lines")
        << text << u"dpmr"_s << QList<QPoint>{{30, 10}, {30, 10}, {30, 46}, {30, 46}};
    QTest::addRow("press in the selection places the caret on release")
        << text << u"dcpr"_s << QList<QPoint>{{30, 10}, {30, 10}, {20, 22}, {20, 22}};
}

void EditBoxTest::selectionByMouse()
{
    QFETCH(QString, text);
    QFETCH(QString, actions);
    QFETCH(QList<QPoint>, points);
    Boxes boxes;
    boxes.setText(text);
    boxes.mouseToBoth(actions, points);
    boxes.compare();
}

void EditBoxTest::pagesAndTheWheel_data()
{
    AddScriptColumns();
    QTest::addColumn<int>("notches");
    QString lines;
    for (int i = 0; i < 60; ++i)
        lines += u"line %1%2\r\n"_s.arg(i).arg(i % 7 == 3 ? u" that wraps at the edge of the box"_s : QString());
    QTest::addRow("page down") << lines << 0 << u"{PgDown}"_s << 0;
    QTest::addRow("pages down") << lines << 0 << u"{PgDown}{PgDown}{PgDown}"_s << 0;
    QTest::addRow("pages down and up") << lines << 0 << u"{PgDown}{PgDown}{PgDown}{PgUp}"_s << 0;
    QTest::addRow("pages down to the end")
        << lines << 0 << u"{PgDown}{PgDown}{PgDown}{PgDown}{PgDown}{PgDown}{PgDown}{PgDown}"_s << 0;
    QTest::addRow("page up at the top") << lines << 20 << u"{PgUp}"_s << 0;
    QTest::addRow("selecting by pages") << lines << 30 << u"{Shift+PgDown}{Shift+PgDown}"_s << 0;
    QTest::addRow("end of the text, then up") << lines << 0 << u"{Ctrl+End}{PgUp}{Up}{Up}"_s << 0;
    QTest::addRow("wheel down") << lines << 0 << QString() << -2;
    QTest::addRow("wheel down past the end") << lines << 0 << QString() << -40;
    QTest::addRow("wheel down and up") << lines << 0 << u"{Ctrl+End}"_s << 3;
    QTest::addRow("the caret stays where the wheel leaves it") << lines << 0 << u"{Down}"_s << -3;
}

void EditBoxTest::pagesAndTheWheel()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, script);
    QFETCH(int, notches);
    Boxes boxes;
    boxes.setText(text);
    boxes.select(caret, caret);
    boxes.keysToBoth(script);
    Boxes::wheel(boxes.box(), notches);
    Boxes::wheel(boxes.reference(), notches);
    boxes.compare();
}

void EditBoxTest::selectionAndCaretShowWithTheFocus()
{
    Boxes boxes;
    boxes.setText(u"selected text\r\nand more"_s);
    boxes.select(4, 17);
    boxes.focus(boxes.box());
    const QImage mine = boxes.box().grab().toImage();
    boxes.focus(boxes.reference());
    QCOMPARE(mine, boxes.reference().grab().toImage());
    // Without the focus neither shows the selection.
    boxes.compare();
}

void EditBoxTest::clipboardInAndOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("script");

    QTest::addRow("paste at the caret") << u"ab"_s << u"XY"_s << u"{Right}{Ctrl+V}"_s;
    QTest::addRow("paste over a selection") << u"one two"_s << u"2"_s << u"{Ctrl+Right}{Shift+End}{Ctrl+V}"_s;
    QTest::addRow("paste CR LF") << QString() << u"a\r\nb\r\n"_s << u"{Ctrl+V}"_s;
    QTest::addRow("paste LF") << QString() << u"a\nb\n\nc"_s << u"{Ctrl+V}"_s;
    QTest::addRow("paste lone CR") << QString() << u"a\rb\r"_s << u"{Ctrl+V}"_s;
    QTest::addRow("paste paragraph separator") << QString() << u"a\u2029b"_s << u"{Ctrl+V}"_s;
    QTest::addRow("paste Chinese, emoji, no-break space, NUL")
        << u"[]"_s << QString(u"中文 😀\u00a0\0z"_s) << u"{Right}{Ctrl+V}"_s;
    QTest::addRow("paste is one undo step") << u"ab"_s << u"x\ny\nz"_s << u"{Right}{Ctrl+V}{Ctrl+Z}"_s;
    QTest::addRow("paste over a selection, undone") << u"one two"_s << u"x\ny"_s << u"{Shift+End}{Ctrl+V}{Ctrl+Z}"_s;
    QTest::addRow("shift+insert pastes") << u"ab"_s << u"XY"_s << u"{Shift+Ins}"_s;
    QTest::addRow("cut") << u"one two"_s << QString() << u"{Shift+Right}{Shift+Right}{Ctrl+X}"_s;
    QTest::addRow("cut and paste back") << u"one two"_s << QString() << u"{Shift+End}{Ctrl+X}{Ctrl+V}{Ctrl+V}"_s;
    QTest::addRow("cut is one undo step") << u"one two"_s << QString() << u"{Shift+End}{Ctrl+X}{Ctrl+Z}"_s;
    QTest::addRow("copy and paste over lines")
        << u"one\r\ntwo\r\nthree"_s << QString() << u"{Right}{Shift+Down}{Shift+Down}{Ctrl+C}{Ctrl+End}{Ctrl+V}"_s;
}

// The same clipboard for both boxes before each one's keys: what a box copies, the other pastes.
void EditBoxTest::clipboardInAndOut()
{
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, script);
    Boxes boxes;
    boxes.setText(text);
    for (QWidget *box : {static_cast<QWidget *>(&boxes.box()), static_cast<QWidget *>(&boxes.reference())}) {
        QGuiApplication::clipboard()->setText(clipboard);
        boxes.keys(*box, script);
        if (box == &boxes.box())
            QTRY_VERIFY(!boxes.box().findChild<SteppedInsertion *>());
    }
    boxes.compare();
}

void EditBoxTest::bytesOfOtherProgramsTakeTheBoxsForm_data()
{
    QTest::addColumn<QByteArray>("offered"); // as X11's UTF8_STRING
    QTest::addColumn<QByteArray>("held");
    const QByteArray replacement("\xEF\xBF\xBD");
    QTest::addRow("UTF-8 as it is") << QByteArray("中文 \xF0\x9F\x98\x80") << QByteArray("中文 \xF0\x9F\x98\x80");
    QTest::addRow("line breaks of every form") << QByteArray("a\rb\nc\r\nd\xE2\x80\xA8"
                                                             "e\xE2\x80\xA9"
                                                             "f")
                                               << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf");
    QTest::addRow("a byte that starts nothing") << QByteArray("a\x80"
                                                              "b")
                                                << "a" + replacement + "b";
    QTest::addRow("a character cut at the end") << QByteArray("a\xE4\xB8") << "a" + replacement + replacement;
    QTest::addRow("an overlong form") << QByteArray("a\xC0\xAF"
                                                    "b")
                                      << "a" + replacement + replacement + "b";
    QTest::addRow("a surrogate") << QByteArray("a\xED\xA0\x80"
                                               "b")
                                 << "a" + replacement + replacement + replacement + "b";
}

// What another program offers goes in as Qt would read it, in the box's form: a box holds valid
// UTF-8 with CR LF only.
void EditBoxTest::bytesOfOtherProgramsTakeTheBoxsForm()
{
    QFETCH(QByteArray, offered);
    QFETCH(QByteArray, held);
    Boxes boxes;
    auto *data = new QMimeData;
    data->setData(u"UTF8_STRING"_s, offered);
    data->setText(u"not this"_s);
    QGuiApplication::clipboard()->setMimeData(data);
    boxes.keys(boxes.box(), u"{Ctrl+V}"_s);
    QCOMPARE(QByteArray::fromStdString(TextOf(boxes.box())), held);
}

void EditBoxTest::copiesArePlainTextWithLineFeeds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selecting");
    QTest::addColumn<QByteArray>("copied");

    QTest::addRow("part of a line") << u"one two three"_s << u"{Ctrl+Right}{Ctrl+Shift+Right}"_s << QByteArray("two ");
    QTest::addRow("over lines") << u"one\r\ntwo\r\nthree"_s << u"{Right}{Right}{Shift+Down}{Shift+Down}{Shift+Left}"_s
                                << QByteArray("e\ntwo\nt");
    QTest::addRow("Chinese and emoji") << u"中文😀\r\n"_s << u"{Shift+Down}"_s << QByteArray("中文😀\n");
    QTest::addRow("all") << u"x\r\ny\r\n"_s << u"{Ctrl+A}"_s << QByteArray("x\ny\n");
}

// Selected by keys, which offers the selection to other programs as X11's selection, and copied.
void EditBoxTest::copiesArePlainTextWithLineFeeds()
{
    QFETCH(QString, text);
    QFETCH(QString, selecting);
    QFETCH(QByteArray, copied);
    Boxes boxes;
    boxes.setText(text);
    boxes.keys(boxes.box(), selecting);
    QCOMPARE(QGuiApplication::clipboard()->mimeData(QClipboard::Selection)->data(u"text/plain"_s), copied);
    boxes.keys(boxes.box(), u"{Ctrl+C}"_s);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->formats(), QStringList{u"text/plain"_s});
    QCOMPARE(data->data(u"text/plain"_s), copied);
    QCOMPARE(data->text(), QString::fromUtf8(copied));
}

// A drop of text, as the platform delivers one from another program: in where it is dropped,
// one undo step, the box's form.
void EditBoxTest::textDropsGoInWhereDropped()
{
    Boxes boxes;
    boxes.setText(u"first line\r\nsecond line"_s);
    for (QWidget *box : {static_cast<QWidget *>(&boxes.box()), static_cast<QWidget *>(&boxes.reference())}) {
        QWidget *target = box == &boxes.box() ? box : boxes.reference().viewport();
        const QPoint at = target->mapFrom(box, QPoint(40, 22));
        QMimeData data;
        data.setText(u"dropped\ntext"_s);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }
    boxes.compare();
    boxes.keysToBoth(u"{Ctrl+Z}"_s);
    boxes.compare();
}

void EditBoxTest::contextMenuHasQtsEntries_data()
{
    AddScriptColumns();
    QTest::addRow("empty") << QString() << 0 << QString();
    QTest::addRow("text, no selection") << u"text"_s << 2 << QString();
    QTest::addRow("a selection") << u"text"_s << 0 << u"{Shift+End}"_s;
    QTest::addRow("after typing") << u"text"_s << 4 << u"ab"_s;
    QTest::addRow("after an undo") << u"text"_s << 4 << u"ab{Ctrl+Z}"_s;
}

// The entries, their order, texts and states, as Qt's box makes its menu.
void EditBoxTest::contextMenuHasQtsEntries()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, script);
    Boxes boxes;
    boxes.setText(text);
    boxes.select(caret, caret);
    boxes.keysToBoth(script);
    QGuiApplication::clipboard()->setText(u"on the clipboard"_s);
    const auto entries = [](QMenu *menu) {
        QStringList shown;
        for (const QAction *action : menu->actions())
            shown.append(action->isSeparator() ? u"-"_s : action->text() + (action->isEnabled() ? u""_s : u" (off)"_s));
        delete menu;
        return shown;
    };
    QCOMPARE(entries(boxes.box().createStandardContextMenu()), entries(boxes.reference().createStandardContextMenu()));
}

namespace {

// An input method's event: the text composed so far, underlined with the caret at its end as
// input methods show it, and the text committed, replacing what the replacement says.
void Compose(QWidget &box, const QString &preedit, const QString &commit, int replaceFrom, int replaced)
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline},
        {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()},
    };
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty() || replaced > 0)
        event.setCommitString(commit, replaceFrom, replaced);
    QApplication::sendEvent(&box, &event);
}

} // namespace

void EditBoxTest::inputMethodComposesChinese_data()
{
    AddScriptColumns();
    QTest::addColumn<QStringList>("events"); // preedit|commit|replaceFrom|replaced each

    QTest::addRow("composing") << u"前后"_s << 1 << QString() << QStringList{u"zh||0|0"_s, u"zhong||0|0"_s};
    QTest::addRow("composed and committed")
        << u"前后"_s << 1 << QString() << QStringList{u"zh||0|0"_s, u"zhong||0|0"_s, u"|中|0|0"_s};
    QTest::addRow("two characters, one after the other")
        << u"前后"_s << 1 << QString() << QStringList{u"zhong||0|0"_s, u"wen|中|0|0"_s, u"|文|0|0"_s};
    QTest::addRow("over a selection") << u"一二三"_s << 0 << u"{Shift+Right}{Shift+Right}"_s
                                      << QStringList{u"san||0|0"_s, u"|三|0|0"_s};
    QTest::addRow("commit replacing the character before") << u"前后"_s << 1 << QString() << QStringList{u"|中|-1|1"_s};
    QTest::addRow("commit replacing over a line break")
        << u"前\r\n后"_s << 2 << QString() << QStringList{u"|中|-2|2"_s};
    QTest::addRow("composing in a wrapped line")
        << u"原始文本需剔除文本余下文本原始文本"_s << 7 << QString() << QStringList{u"zhongwenshurufa||0|0"_s};
    QTest::addRow("committed, then undone")
        << u"前后"_s << 1 << QString() << QStringList{u"zhong||0|0"_s, u"|中|0|0"_s, u"{Ctrl+Z}"_s};
    QTest::addRow("typing after a commit, undone")
        << u"前后"_s << 1 << QString() << QStringList{u"|中|0|0"_s, u"{a}{b}{Ctrl+Z}"_s};
}

// The same events of an input method to both boxes: the text being composed shows where Qt's box
// shows it, and the commit goes in as Qt's does.
void EditBoxTest::inputMethodComposesChinese()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, script);
    QFETCH(QStringList, events);
    Boxes boxes;
    boxes.setText(text);
    boxes.select(caret, caret);
    boxes.keysToBoth(script);
    for (QWidget *box : {static_cast<QWidget *>(&boxes.box()), static_cast<QWidget *>(&boxes.reference())}) {
        boxes.focus(*box);
        for (const QString &event : events) {
            if (event.startsWith(u'{')) {
                boxes.keys(*box, event);
                continue;
            }
            const QStringList parts = event.split(u'|');
            Compose(*box, parts[0], parts[1], parts[2].toInt(), parts[3].toInt());
        }
    }
    boxes.compare();
}

void EditBoxTest::inputMethodQueriesAnswerAsQtsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    const QString lines = u"第一行 one\r\n第二行 😀 two\r\nthird"_s;
    QTest::addRow("start") << lines << 0 << 0;
    QTest::addRow("in the second line") << lines << 12 << 12;
    QTest::addRow("after an emoji") << lines << 15 << 15;
    QTest::addRow("a selection in a line") << lines << 10 << 14;
    QTest::addRow("a selection over lines") << lines << 2 << 14;
    QTest::addRow("end") << lines << 24 << 24;
}

void EditBoxTest::inputMethodQueriesAnswerAsQtsBox()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    Boxes boxes;
    boxes.setText(text);
    boxes.select(anchor, caret);
    for (const Qt::InputMethodQuery query :
         {Qt::ImEnabled, Qt::ImFont, Qt::ImCursorPosition, Qt::ImSurroundingText, Qt::ImCurrentSelection,
          Qt::ImMaximumTextLength, Qt::ImAnchorPosition, Qt::ImHints, Qt::ImAbsolutePosition, Qt::ImTextBeforeCursor,
          Qt::ImTextAfterCursor, Qt::ImReadOnly})
        QCOMPARE(boxes.box().inputMethodQuery(query), boxes.reference().inputMethodQuery(query));
    // Qt's box gives its rectangles in its viewport's coordinates, inside its frame.
    const QPointF frame(boxes.box().frameWidth(), boxes.box().frameWidth());
    QCOMPARE(boxes.box().inputMethodQuery(Qt::ImCursorRectangle).toRectF(),
             boxes.reference().inputMethodQuery(Qt::ImCursorRectangle).toRectF().translated(frame));
    QCOMPARE(boxes.box().inputMethodQuery(Qt::ImAnchorRectangle).toRectF(),
             boxes.reference().inputMethodQuery(Qt::ImAnchorRectangle).toRectF().translated(frame));
}

namespace {

constexpr int LongWait = 120000; // ms: megabytes in a sanitizer build

// A million lines of some twenty characters, a tenth of them Chinese, LF after each.
QByteArray AMillionLines()
{
    QByteArray lines;
    for (int i = 0; i < 1000000; ++i)
        lines += (i % 10 == 3 ? u"第 %1 行，余下文本\n"_s : u"line %1 of the text\n"_s).arg(i).toUtf8();
    return lines;
}

std::string InTheBox(QByteArray text)
{
    return text.replace("\n", "\r\n").toStdString();
}

bool CaretShows(const EditBox &box)
{
    return box.contentsRect().contains(box.caretRect());
}

} // namespace

// Pasted, a million lines go in over several turns of the event loop as one undo step; the keys
// that follow come after all of it.
void EditBoxTest::aMillionLinesPastedAndUndone()
{
    Boxes boxes;
    const QByteArray lines = AMillionLines();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(lines));
    boxes.focus(boxes.box());
    EditBox &box = boxes.box();
    // Straight to the box: a key sent to the window also runs a turn of the event loop.
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box.text().size() < std::size_t(lines.size()));
    QTRY_VERIFY_WITH_TIMEOUT(!box.findChild<SteppedInsertion *>(), LongWait);
    const std::string expected = InTheBox(lines);
    QVERIFY(TextOf(box) == expected);
    QVERIFY(CaretShows(box));

    boxes.keys(box, u"{Ctrl+Z}"_s);
    QCOMPARE(box.text().size(), std::size_t(0));
    QVERIFY(!box.canUndo());
    boxes.keys(box, u"{Ctrl+Shift+Z}"_s);
    QVERIFY(TextOf(box) == expected);

    // A key during a paste finishes it first, and goes after it.
    boxes.keys(box, u"{Ctrl+A}"_s);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box.text().size() < expected.size());
    QTest::keyClick(&box, Qt::Key_Z);
    QVERIFY(TextOf(box) == expected + "z");
}

// As a run appends them, in pieces of whole lines: at the end, the caret after them, shown, and
// outside the history, which stays as it was.
void EditBoxTest::aMillionLinesAppended()
{
    Boxes boxes;
    EditBox &box = boxes.box();
    boxes.keys(box, u"typed"_s);
    const std::string lines = InTheBox(AMillionLines());
    constexpr std::size_t Piece = std::size_t{32} * 1024;
    for (std::size_t at = 0; at < lines.size();) {
        std::size_t end = std::min(lines.size(), at + Piece);
        end = lines.rfind("\r\n", end - 2) + 2;
        box.append(std::string_view(lines).substr(at, end - at));
        at = end;
    }
    QVERIFY(TextOf(box) == "typed\r\n" + lines);
    QCOMPARE(box.selection().position, box.text().size());
    QVERIFY(CaretShows(box));
    boxes.keys(box, u"{Ctrl+Z}"_s);
    QVERIFY(TextOf(box) == "\r\n" + lines);
    QVERIFY(!box.canUndo());
}

void EditBoxTest::aLineOfMegabytes_data()
{
    QTest::addColumn<QByteArray>("line");
    QByteArray words;
    while (words.size() < qsizetype{4} * 1024 * 1024)
        words += "word 中文 ";
    QTest::addRow("a word of 4 MB") << QByteArray(qsizetype{4} * 1024 * 1024, 'x');
    QTest::addRow("a line of 4 MB of words") << words;
}

// Shown, edited and moved through as any other line, laid out only around what is shown.
void EditBoxTest::aLineOfMegabytes()
{
    QFETCH(QByteArray, line);
    Boxes boxes;
    EditBox &box = boxes.box();
    QGuiApplication::clipboard()->setText(QString::fromUtf8("before\n" + line + "\nafter"));
    boxes.keys(box, u"{Ctrl+V}"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!box.findChild<SteppedInsertion *>(), LongWait);
    boxes.keys(box, u"{Up}{End}"_s);
    QVERIFY(CaretShows(box));
    QCOMPARE(box.selection().position, std::size_t(8 + line.size()));
    boxes.keys(box, u"z{Ctrl+Home}{Down}{Right}y{Down}{Down}{PgDown}{PgDown}"_s);
    QVERIFY(CaretShows(box));
    QVERIFY(TextOf(box) == "before\r\n" + line.left(1).toStdString() + "y" + line.mid(1).toStdString() + "z\r\nafter");
    boxes.keys(box, u"{Ctrl+End}{Ctrl+Shift+Home}{Delete}"_s);
    QVERIFY(TextOf(box).empty());
}

// Each segment of a long line is laid out on its own, so that a row starts where a segment
// does, whatever one layout of the whole line would have made of it: Home on a segment's first
// character stays there.
void EditBoxTest::aRowStartsAtEachSegmentOfALongLine()
{
    Boxes boxes;
    EditBox &box = boxes.box();
    box.append(std::string(5 * BoxLayout::SegmentBytes / 2, 'x'));
    for (const std::size_t edge : {BoxLayout::SegmentBytes, 2 * BoxLayout::SegmentBytes}) {
        box.setSelection(edge + 1, edge + 1);
        boxes.keys(box, u"{Home}"_s);
        QCOMPARE(box.selection().position, edge);
    }
}

// A real drag with the pointer of the X server: pressed on the selection, moved, released.
void EditBoxTest::dragMovesTheSelection()
{
    Boxes boxes;
    boxes.setText(u"one two three\r\nfour five"_s);
    boxes.select(4, 8);
    for (QWidget *box : {static_cast<QWidget *>(&boxes.box()), static_cast<QWidget *>(&boxes.reference())}) {
        boxes.focus(*box);
        const QPoint from = box->mapToGlobal(QPoint(40, 10));
        const QPoint to = box->mapToGlobal(QPoint(40, 22));
        QProcess pointer;
        pointer.start(u"xdotool"_s, {u"mousemove"_s,
                                     QString::number(from.x()),
                                     QString::number(from.y()),
                                     u"mousedown"_s,
                                     u"1"_s,
                                     u"mousemove"_s,
                                     QString::number(from.x() + 10),
                                     QString::number(from.y() + 4),
                                     u"sleep"_s,
                                     u"0.2"_s,
                                     u"mousemove"_s,
                                     QString::number(to.x()),
                                     QString::number(to.y()),
                                     u"sleep"_s,
                                     u"0.2"_s,
                                     u"mousemove"_s,
                                     QString::number(to.x() + 1),
                                     QString::number(to.y()),
                                     u"sleep"_s,
                                     u"0.2"_s,
                                     u"mouseup"_s,
                                     u"1"_s});
        QTRY_COMPARE_WITH_TIMEOUT(pointer.state(), QProcess::NotRunning, 10000);
        QTRY_VERIFY(!QGuiApplication::mouseButtons());
    }
    boxes.compare();
    // One step takes it back. (Where the caret then goes, today's box leaves to its own insertion.)
    boxes.keysToBoth(u"{Ctrl+Z}"_s);
    QCOMPARE(TextOf(boxes.box()), "one two three\r\nfour five");
    QCOMPARE(TextOf(boxes.reference()), TextOf(boxes.box()));
}

void EditBoxTest::piecesCutAnywhereGoInWhole_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArray>("held");
    QTest::addRow("a character cut in two") << QByteArrayList{"a\xE4", "\xB8\xAD b"} << QByteArray("a中 b");
    QTest::addRow("a character cut in three") << QByteArrayList{"\xF0\x9F", "\x98", "\x80"} << QByteArray("😀");
    QTest::addRow("CR LF cut in two") << QByteArrayList{"a\r", "\nb"} << QByteArray("a\r\nb");
    QTest::addRow("a CR alone at the end") << QByteArrayList{"a", "b\r"} << QByteArray("ab\r\n");
    QTest::addRow("a line separator cut") << QByteArrayList{"a\xE2\x80", "\xA8"
                                                                         "b"}
                                          << QByteArray("a\r\nb");
}

// A text that comes in pieces, as a file's blocks or a transfer's do, goes in as if given whole.
void EditBoxTest::piecesCutAnywhereGoInWhole()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArray, held);
    Boxes boxes;
    SteppedInsertion &insertion = boxes.box().startInsertion();
    for (const QByteArray &piece : pieces) {
        insertion.add(piece.toStdString());
        insertion.step();
    }
    insertion.end();
    boxes.box().finishInsertion();
    QCOMPARE(QByteArray::fromStdString(TextOf(boxes.box())), held);
}

namespace {

// Exactly size bytes of lines in the box's form, each with its number and name, so that an undo
// that put back another text or a wrong part of it shows.
std::string NamedLines(char name, std::size_t size)
{
    std::string lines;
    lines.reserve(size);
    constexpr std::size_t LineBytes = 17;
    char line[LineBytes + 1];
    for (std::size_t number = 0; size - lines.size() >= LineBytes; ++number) {
        std::snprintf(line, sizeof line, "%c%014zu\r\n", name, number);
        lines.append(line, LineBytes);
    }
    lines.append(size - lines.size(), name);
    return lines;
}

} // namespace

// A run's result cleared with Ctrl+A Delete, over and over: each clear stays undoable, but the
// history holds at most 64 MiB of text that is no longer in the box, dropping the oldest clears;
// a step bigger than that stays, alone, both to undo and to redo.
void EditBoxTest::bigClearsKeepTheHistoryWithinItsBudget()
{
    constexpr std::size_t Budget = std::size_t{64} << 20;
    constexpr std::size_t Result = std::size_t{20} << 20;
    Boxes boxes;
    EditBox &box = boxes.box();
    std::string last;
    for (char name = 'a'; name < 'g'; ++name) {
        last = NamedLines(name, Result);
        box.append(last);
        boxes.keys(box, u"{Ctrl+A}{Delete}"_s);
        QCOMPARE(box.text().size(), std::size_t(0));
        QVERIFY(box.historyBytes() <= Budget);
    }
    // The last three clears fit.
    QCOMPARE(box.historyBytes(), 3 * Result);
    boxes.keys(box, u"{Ctrl+Z}"_s);
    QVERIFY(TextOf(box) == last);
    boxes.keys(box, u"{Ctrl+Z}{Ctrl+Z}"_s);
    QVERIFY(!box.canUndo());
    boxes.keys(box, u"{Ctrl+Shift+Z}{Ctrl+Shift+Z}{Ctrl+Shift+Z}"_s);
    QCOMPARE(box.text().size(), std::size_t(0));

    // Undone, a paste bigger than the budget is held for its redo; of the steps before it only
    // the next undo stays.
    const std::string huge = NamedLines('z', Budget + std::size_t{1 << 20});
    box.replace(0, 0, huge, EditHistory::Kind::Single);
    QCOMPARE(box.historyBytes(), 3 * Result);
    boxes.keys(box, u"{Ctrl+Z}"_s);
    QCOMPARE(box.text().size(), std::size_t(0));
    QCOMPARE(box.historyBytes(), huge.size() + Result);
    boxes.keys(box, u"{Ctrl+Shift+Z}"_s);
    QVERIFY(TextOf(box) == huge);

    // Cleared, it is held for the undo, alone.
    boxes.keys(box, u"{Ctrl+A}{Delete}"_s);
    QCOMPARE(box.historyBytes(), huge.size());
    boxes.keys(box, u"{Ctrl+Z}"_s);
    QVERIFY(TextOf(box) == huge);
    QVERIFY(!box.canUndo());
}

void EditBoxTest::intendedDifferences_data()
{
    AddScriptColumns();
    QTest::addColumn<QByteArray>("held");
    // Qt's box takes Ctrl+Y for redo only on desktops whose key bindings have it.
    QTest::addRow("ctrl+y redoes") << QString() << 0 << u"ab{Return}cd{Ctrl+Z}{Ctrl+Z}{Ctrl+Y}"_s
                                   << QByteArray("ab\r\n");
    // Qt's box types a tab with Ctrl or Alt held.
    QTest::addRow("no tab, ever") << u"ab"_s << 1 << u"{Ctrl+Tab}{Alt+Tab}{Ctrl+Shift+Tab}"_s << QByteArray("ab");
    // Qt's box puts in a line separator, a break inside its paragraph; a box has one form of
    // line break.
    QTest::addRow("shift+enter breaks the line") << u"ab"_s << 1 << u"{Shift+Return}{Home}x"_s << QByteArray("a\r\nxb");
}

// Where the box does what Qt's box does not, on purpose. (aRowStartsAtEachSegmentOfALongLine is
// another.)
void EditBoxTest::intendedDifferences()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, script);
    QFETCH(QByteArray, held);
    Boxes boxes;
    boxes.setText(text);
    boxes.select(caret, caret);
    boxes.keys(boxes.box(), script);
    QCOMPARE(QByteArray::fromStdString(TextOf(boxes.box())), held);
}

QTEST_MAIN(EditBoxTest)
#include "tst_editbox.moc"
