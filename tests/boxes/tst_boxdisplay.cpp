#include "boxtext.h"
#include "numberedlines.h"
#include "plainwindow.h"
#include "platformkeys.h"
#include "testwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::StringLiterals;

// The boxes in the window as a user sees them: long lines and words of megabytes wrapped on the
// screen only, no scroll bars, texts of megabytes, and the selection shown in the focused box.
class BoxDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void longLinesWrapOnScreenOnly();
    void aWordOfMegabytesWrapsAnywhere_data();
    void aWordOfMegabytesWrapsAnywhere();
    void wordWrappingComesBackWhenTheLongWordGoes();
    void boxesScrollToTheCaretWithoutScrollBars();
    void boxesTakeMegabytes();
    void selectionShowsOnlyInTheFocusedBox();
};

void BoxDisplayTest::longLinesWrapOnScreenOnly()
{
    TestWindow window(PlainWindowDefinition());
    std::string line;
    while (line.size() < 400)
        line += "word ";
    line += std::string(300, 'x');
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        window.setText(box, line);
        QPlainTextEdit &edit = window.box(box);
        QCOMPARE(edit.document()->blockCount(), 1);
        QVERIFY(edit.document()->firstBlock().layout()->lineCount() > 10);
        QCOMPARE(edit.horizontalScrollBar()->maximum(), 0);
        QCOMPARE(window.textOf(box), line);
    }
}

void BoxDisplayTest::aWordOfMegabytesWrapsAnywhere_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("appended"); // by a run into the result box, else pasted into 编辑框1
    QTest::addColumn<bool>("anywhere");

    const QByteArray word(qsizetype{2} * 1024 * 1024, 'x');
    QByteArray words;
    while (words.size() < word.size())
        words += "word ";
    QTest::addRow("word pasted") << word << false << true;
    QTest::addRow("word appended") << word << true << true;
    QTest::addRow("line of words pasted") << words << false << false;
}

// Wrapped at word boundaries, one word of two megabytes would take Qt a quarter of an hour to
// lay out; wrapped anywhere it takes a second, and the box still wraps it at its edge.
void BoxDisplayTest::aWordOfMegabytesWrapsAnywhere()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, appended);
    QFETCH(bool, anywhere);
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    const Box box = appended ? Box::Result : Box::Source;
    QPlainTextEdit &edit = window.box(box);
    const std::string text = "short words before\r\n" + line.toStdString() + "\r\nand after";
    if (appended) {
        AppendToBox(edit, text);
    } else {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text).replace(u"\r\n"_s, u"\n"_s));
        edit.setFocus();
        Key(window.window(), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(window.textOf(box), text);
    edit.repaint();
    QCOMPARE(edit.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(edit.document()->blockCount(), 3);
    QVERIFY(edit.document()->findBlockByNumber(1).layout()->lineCount() > 1000);
    QCOMPARE(edit.horizontalScrollBar()->maximum(), 0);
}

void BoxDisplayTest::wordWrappingComesBackWhenTheLongWordGoes()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    QPlainTextEdit &edit = window.box(Box::Source);
    const std::string word(std::size_t{100} * 1024, 'x');
    window.setText(Box::Source, "before\r\n" + word + word + "\r\nafter");
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);

    // Typing into the text before the word moves it; it is still there, still long.
    edit.setFocus();
    Key(window.window(), Qt::Key_Home, Qt::ControlModifier);
    Type(window.window(), "ab");
    Key(window.window(), Qt::Key_Backspace);
    QTest::qWait(0);
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);

    // A space typed into its middle leaves two words, each still long.
    QTextCursor middle(edit.document()->findBlockByNumber(1));
    middle.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, int(word.size()));
    edit.setTextCursor(middle);
    Type(window.window(), " ");
    QTest::qWait(0);
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);

    // Deleting the line that held them: no long word is left.
    const int wordAt = edit.document()->findBlockByNumber(1).position();
    QTextCursor line(edit.document()->findBlockByNumber(1));
    line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    edit.setTextCursor(line);
    Key(window.window(), Qt::Key_Delete);
    QTRY_COMPARE(edit.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(window.textOf(Box::Source), "abefore\r\nafter");

    // Two words of 6,000 characters, joined into one long word when the space between them
    // is deleted.
    const QString half(6000, u'y');
    QTextCursor join(edit.document());
    join.setPosition(wordAt);
    join.insertText(half + u' ' + half + u'\n');
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    join.setPosition(wordAt + int(half.size()));
    edit.setTextCursor(join);
    Key(window.window(), Qt::Key_Delete);
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);
}

void BoxDisplayTest::boxesScrollToTheCaretWithoutScrollBars()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        QPlainTextEdit &edit = window.box(box);
        edit.setFocus();
        for (int i = 0; i < 40; ++i) {
            Type(window.window(), "n");
            Key(window.window(), Qt::Key_Return);
        }
        QVERIFY(!edit.verticalScrollBar()->isVisible());
        QVERIFY(!edit.horizontalScrollBar()->isVisible());
        QVERIFY(edit.verticalScrollBar()->value() > 0);
        QVERIFY(edit.viewport()->rect().contains(edit.cursorRect()));
    }
}

void BoxDisplayTest::boxesTakeMegabytes()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    const std::string big = NumberedLines(400000, "\r\n"); // about 5.4 MB
    QVERIFY(big.size() > 5'000'000);

    // Pasted with Ctrl+V into the source box, appended to the result box; typing goes on after.
    QGuiApplication::clipboard()->setText(QString::fromStdString(big).replace(u"\r\n"_s, u"\n"_s));
    window.box(Box::Source).setFocus();
    Key(window.window(), Qt::Key_V, Qt::ControlModifier);
    AppendToBox(window.box(Box::Result), big);
    for (Box box : {Box::Source, Box::Result}) {
        window.box(box).setFocus();
        Key(window.window(), Qt::Key_End, Qt::ControlModifier);
        Type(window.window(), "z");
        QCOMPARE(window.textOf(box).size(), big.size() + 1);
        QCOMPARE(window.textOf(box), big + "z");
    }
}

void BoxDisplayTest::selectionShowsOnlyInTheFocusedBox()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    QPlainTextEdit &source = window.box(Box::Source);
    window.setText(Box::Source, "selected text");
    source.setFocus();
    source.selectAll();
    const QRgb highlight = source.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const auto showsSelection = [&] {
        const QImage picture = source.grab().toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == highlight)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(showsSelection());
    window.box(Box::Removal).setFocus();
    QVERIFY(source.textCursor().hasSelection());
    QVERIFY(!showsSelection());
}

QTEST_MAIN(BoxDisplayTest)
#include "tst_boxdisplay.moc"
