/*
 * Checks byte for byte what an edit box holds after text is pasted, typed or appended: UTF-8 with
 * CR LF for line breaks. The tests share one real window, pasting into the source box and
 * appending to the result box. Since that window outlives a single test, each test first clears
 * the box it uses, then drives it with key clicks or append() and reads it back through the
 * window's textOf().
 */
#include "plainwindow.h"
#include "testwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// What the boxes take in, give a run and take back from it must be exact for every character
// a box can hold.
class BoxTextTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls a slot ending in _data first, then the slot of the same name once for each row
    // added there.
    void pastedTextTakesTheBoxsForm_data();
    void pastedTextTakesTheBoxsForm();
    void appendPutsBackWhatWasRead_data();
    void appendPutsBackWhatWasRead();
    void typedLineBreaksReadAsCrLf();
    void appendMovesCaretToEndAndIsNoUndoStep();
    void appendNeverContinuesALine_data();
    void appendNeverContinuesALine();

private:
    // Built once with the test object, after QTEST_MAIN has made the application that widgets
    // need. Text, focus and undo history carry over from row to row unless cleared.
    TestWindow m_window{PlainWindowDefinition()};
};

void BoxTextTest::pastedTextTakesTheBoxsForm_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QByteArray>("text");

    QTest::addRow("empty") << QString() << QByteArray();
    QTest::addRow("ascii") << u"abc"_s << QByteArray("abc");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xA0 escape.
    QTest::addRow("no-break space stays") << u"a\u00a0b"_s
                                          << QByteArray("a\xC2\xA0"
                                                        "b");
    QTest::addRow("paragraph separator") << u"a\u2029b"_s << QByteArray("a\r\nb");
    QTest::addRow("line separator") << u"a\u2028b"_s << QByteArray("a\r\nb");
    // These share their first two bytes, E2 80, with the separators U+2028 and U+2029, so only the
    // third byte tells that they are no line breaks.
    QTest::addRow("other E2 80 sequences stay") << u"a\u2026\u2030"_s << QByteArray("a\xE2\x80\xA6\xE2\x80\xB0");
    QTest::addRow("chinese") << u"中文\u2029行"_s << QByteArray("\xE4\xB8\xAD\xE6\x96\x87\r\n\xE8\xA1\x8C");
    QTest::addRow("outside the BMP") << u"😀"_s << QByteArray("\xF0\x9F\x98\x80");
    QTest::addRow("tab and spaces") << u"\t  \u2029 "_s << QByteArray("\t  \r\n ");
    // CR, LF and CR LF count as one break each, but LF CR counts as two, which leaves an empty
    // line between d and e.
    QTest::addRow("lone CR and LF") << u"a\rb\nc\r\nd\n\re"_s << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne");
    // The length is given because QByteArray would otherwise end the text at the NUL.
    QTest::addRow("nul") << QString(u"a\0b"_s) << QByteArray("a\0b", 3);
    // Composed to U+00E9, the text would read C3 A9 instead.
    QTest::addRow("decomposed stays decomposed") << u"e\u0301"_s << QByteArray("e\xCC\x81");
}

// Pasted from the clipboard, as another program's text comes in: UTF-8 with CR LF, whatever
// the line breaks were.
void BoxTextTest::pastedTextTakesTheBoxsForm()
{
    QFETCH(QString, content);
    QFETCH(QByteArray, text);
    EditBox &box = m_window.box(Box::Source);
    box.clear();
    QGuiApplication::clipboard()->setText(content);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // fromStdString keeps the length, so bytes after a NUL are compared too.
    QCOMPARE(QByteArray::fromStdString(m_window.textOf(Box::Source)), text);
}

void BoxTextTest::appendPutsBackWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::addRow("lines") << QByteArray("one\r\ntwo\r\n");
    QTest::addRow("empty lines") << QByteArray("\r\n\r\na\r\n\r\n");
    QTest::addRow("no-break space") << QByteArray("a\xC2\xA0 b");
    QTest::addRow("chinese and emoji") << QByteArray("原始文本\r\n\xF0\x9F\x98\x80");
    QTest::addRow("nul") << QByteArray("a\0b\r\nc", 6);
    // Far wider than the box: wrapping must put no break into the text.
    QTest::addRow("long line") << QByteArray(100000, 'x');
}

void BoxTextTest::appendPutsBackWhatWasRead()
{
    QFETCH(QByteArray, text);
    EditBox &box = m_window.box(Box::Result);
    box.clear();
    box.append(text.toStdString());
    QCOMPARE(QByteArray::fromStdString(m_window.textOf(Box::Result)), text);
}

void BoxTextTest::typedLineBreaksReadAsCrLf()
{
    EditBox &box = m_window.box(Box::Source);
    box.clear();
    box.setFocus();
    QTest::keyClicks(&box, u"a"_s);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, u"b"_s);
    // Shift+Return must give the same CR LF as Return, not a line separator.
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&box, u"c\u00a0"_s);
    QCOMPARE(m_window.textOf(Box::Source), "a\r\nb\r\nc\xC2\xA0");
}

// Ctrl+Z cannot take an append back; it takes back what was typed before it, which the
// appended lines leave where it was.
void BoxTextTest::appendMovesCaretToEndAndIsNoUndoStep()
{
    EditBox &box = m_window.box(Box::Result);
    box.clear();
    box.setFocus();
    QTest::keyClicks(&box, u"typed"_s);
    // Away from the end, so that the check below shows append() itself moving the caret.
    box.setSelection(0, 0);

    box.append("appended");
    QCOMPARE(box.selection().position, box.text().size());
    QVERIFY(box.selection().empty());
    QCOMPARE(m_window.textOf(Box::Result), "typed\r\nappended");

    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window.textOf(Box::Result), "\r\nappended");
    // Holds only if neither append() nor the clear() above left a step behind.
    QVERIFY(!box.canUndo());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_window.textOf(Box::Result), "typed\r\nappended");

    // Typing after the append can be undone as usual.
    box.setSelection(box.text().size(), box.text().size());
    // The undo must take back the "!" alone: joined to the redone step, it would take "typed" with
    // it.
    QTest::keyClicks(&box, u"!"_s);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window.textOf(Box::Result), "typed\r\nappended");
}

// A break goes in first only when the box's last line has text: "x" and "a" give two lines, while
// "x", a break and "a" gain no further one. Appending nothing still ends an unfinished line, so
// "x" becomes "x" and CR LF, but leaves an empty box empty.
void BoxTextTest::appendNeverContinuesALine_data()
{
    QTest::addColumn<QString>("held"); // typed
    QTest::addColumn<QByteArray>("appended");
    QTest::addColumn<QByteArray>("text");

    QTest::addRow("empty box") << QString() << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::addRow("after a line break") << u"x\n"_s << QByteArray("a") << QByteArray("x\r\na");
    QTest::addRow("after one empty line") << u"\n"_s << QByteArray("a") << QByteArray("\r\na");
    QTest::addRow("inside a line") << u"x"_s << QByteArray("a\r\n") << QByteArray("x\r\na\r\n");
    QTest::addRow("inside a line, text starting with a break")
        << u"x"_s << QByteArray("\r\na") << QByteArray("x\r\n\r\na");
    QTest::addRow("empty line inside a line") << u"x"_s << QByteArray() << QByteArray("x\r\n");
    QTest::addRow("empty line after a line break") << u"x\n"_s << QByteArray() << QByteArray("x\r\n");
    QTest::addRow("empty line, empty box") << QString() << QByteArray() << QByteArray();
}

void BoxTextTest::appendNeverContinuesALine()
{
    QFETCH(QString, held);
    QFETCH(QByteArray, appended);
    QFETCH(QByteArray, text);
    EditBox &box = m_window.box(Box::Result);
    box.clear();
    box.setFocus();
    // The rows write a break as LF; it is typed as CR, the character a Return key press carries.
    QTest::keyClicks(&box, QString(held).replace(u'\n', u'\r'));
    box.append(appended.toStdString());
    QCOMPARE(QByteArray::fromStdString(m_window.textOf(Box::Result)), text);
}

QTEST_MAIN(BoxTextTest)
#include "tst_boxtext.moc"
