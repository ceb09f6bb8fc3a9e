#include "controls.h"
#include "textbox.h"
#include "windowfont.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Qt's box's text as a run reads a box: UTF-8 with CR LF for each of its line breaks.
std::string TextOf(const QPlainTextEdit &box)
{
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s).replace(QChar::LineSeparator, u"\r\n"_s);
    return text.toStdString();
}

std::string TextOf(const TextBox &box)
{
    return box.text().text();
}

// A window with the new box and Qt's box of today's windows side by side, each as the windows'
// table makes a box, and a button to take the focus away from both.
class Boxes
{
public:
    Boxes()
    {
        m_window.setFont(WindowFont());
        m_window.resize(400, 220);
        m_box = new TextBox(&m_window);
        m_box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        QPalette palette = m_box->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        m_box->setPalette(palette);
        m_box->setGeometry(16, 8, 104, 184);
        m_reference = static_cast<QPlainTextEdit *>(MakeEditBox(ControlDefinition{}, &m_window));
        m_reference->setGeometry(140, 8, 104, 184);
        m_elsewhere = new QPushButton(u"elsewhere"_s, &m_window);
        m_elsewhere->setGeometry(264, 8, 100, 30);
        m_window.show();
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    QWidget &window() { return m_window; }
    TextBox &box() const { return *m_box; }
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
        if (m_box->grab().toImage() != m_reference->grab().toImage()) {
            m_box->grab().save(u"/tmp/editbox/mine-%1.png"_s.arg(QTest::currentDataTag()));
            m_reference->grab().save(u"/tmp/editbox/qts-%1.png"_s.arg(QTest::currentDataTag()));
        }
        QCOMPARE(m_box->grab().toImage(), m_reference->grab().toImage());
    }

private:
    QWidget m_window;
    TextBox *m_box;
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
    void redoWithCtrlYToo();

    void selectionByMouse_data();
    void selectionByMouse();
    void pagesAndTheWheel_data();
    void pagesAndTheWheel();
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
    QTest::addRow("no tab, ever") << u"ab"_s << 1 << u"{Ctrl+Tab}{Alt+Tab}{Ctrl+Shift+Tab}"_s;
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

// Qt's box takes Ctrl+Y for redo only on desktops whose key bindings have it.
void EditBoxTest::redoWithCtrlYToo()
{
    Boxes boxes;
    boxes.keys(boxes.box(), u"ab{Return}cd{Ctrl+Z}{Ctrl+Z}{Ctrl+Y}"_s);
    QCOMPARE(TextOf(boxes.box()), "ab\r\n");
}

QTEST_MAIN(EditBoxTest)
#include "tst_editbox.moc"
