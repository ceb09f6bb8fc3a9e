#include "numberedlines.h"
#include "plainwindow.h"
#include "platformkeys.h"
#include "testwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The places where the rows of the line that starts at lineStart begin, as the caret finds them
// going down from its start with the key, up to rows of them.
std::vector<std::size_t> RowStarts(const TestWindow &window, EditBox &box, std::size_t lineStart, int rows)
{
    box.setFocus();
    box.setSelection(lineStart, lineStart);
    std::vector<std::size_t> starts{lineStart};
    for (int row = 1; row < rows; ++row) {
        Key(window.window(), Qt::Key_Down);
        Key(window.window(), Qt::Key_Home);
        if (box.selection().position == starts.back())
            break;
        starts.push_back(box.selection().position);
    }
    return starts;
}

} // namespace

// The boxes in the window as a user sees them: long lines and words of megabytes wrapped on the
// screen only, no scroll bars, texts of megabytes, and the selection shown in the focused box.
class BoxDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void longLinesWrapOnScreenOnly();
    void aWordOfMegabytesWrapsAnywhere_data();
    void aWordOfMegabytesWrapsAnywhere();
    void aLongWordWrapsAnywhere_data();
    void aLongWordWrapsAnywhere();
    void boxesScrollToTheCaretWithoutScrollBars();
    void boxesTakeMegabytes();
    void selectionShowsOnlyInTheFocusedBox();
};

void BoxDisplayTest::longLinesWrapOnScreenOnly()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    std::string line;
    while (line.size() < 400)
        line += "word ";
    line += std::string(300, 'x');
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        window.setText(box, line);
        EditBox &edit = window.box(box);
        QCOMPARE(edit.text().lineCount(), std::size_t(1));
        QVERIFY(RowStarts(window, edit, 0, 20).size() > 10);
        // Each row ends inside the box: nothing to scroll sideways to.
        for (int row = 0; row < 20; ++row) {
            Key(window.window(), Qt::Key_End);
            QVERIFY(edit.contentsRect().contains(edit.caretRect()));
            Key(window.window(), Qt::Key_Down);
        }
        QCOMPARE(window.textOf(box), line);
    }
}

void BoxDisplayTest::aWordOfMegabytesWrapsAnywhere_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("appended"); // by a run into the result box, else pasted into 编辑框1

    const QByteArray word(qsizetype{2} * 1024 * 1024, 'x');
    QByteArray words;
    while (words.size() < word.size())
        words += "word ";
    QTest::addRow("word pasted") << word << false;
    QTest::addRow("word appended") << word << true;
    QTest::addRow("line of words pasted") << words << false;
}

// Wrapped at the box's edge, at word boundaries, and anywhere in a word wider than the box.
void BoxDisplayTest::aWordOfMegabytesWrapsAnywhere()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, appended);
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    const Box box = appended ? Box::Result : Box::Source;
    EditBox &edit = window.box(box);
    const std::string text = "short words before\r\n" + line.toStdString() + "\r\nand after";
    if (appended) {
        edit.append(text);
    } else {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text).replace(u"\r\n"_s, u"\n"_s));
        edit.setFocus();
        Key(window.window(), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(window.textOf(box), text);
    QCOMPARE(edit.text().lineCount(), std::size_t(3));
    const std::size_t lineStart = edit.text().lineStart(1);
    const std::vector<std::size_t> starts = RowStarts(window, edit, lineStart, 8);
    QCOMPARE(starts.size(), std::size_t(8));
    const bool ofWords = line.contains(' ');
    for (std::size_t row = 1; row < starts.size(); ++row) {
        const std::size_t length = starts[row] - starts[row - 1];
        QVERIFY2(length > 5 && length < 30, qPrintable(QString::number(length)));
        QVERIFY(!ofWords || line[qsizetype(starts[row] - lineStart - 1)] == ' ');
    }
}

void BoxDisplayTest::aLongWordWrapsAnywhere_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("rowAtTheSecondWord");
    QTest::addRow("two words of 1,500 characters") << QByteArray(1500, 'y') + ' ' + QByteArray(1500, 'y') << true;
    QTest::addRow("one word of 3,001 characters") << QByteArray(3001, 'y') << false;
}

// Where a word longer than a few thousand characters is, rows break anywhere, even where another
// word could start a row: Qt lays out such a word in time of its length squared.
void BoxDisplayTest::aLongWordWrapsAnywhere()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, rowAtTheSecondWord);
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    window.setText(Box::Source, line.toStdString());
    EditBox &edit = window.box(Box::Source);
    edit.setFocus();
    edit.setSelection(1501, 1501);
    Key(window.window(), Qt::Key_Home);
    QCOMPARE(edit.selection().position == 1501, rowAtTheSecondWord);
}

void BoxDisplayTest::boxesScrollToTheCaretWithoutScrollBars()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    for (Box box : {Box::Source, Box::Removal, Box::Result}) {
        EditBox &edit = window.box(box);
        edit.setFocus();
        for (int i = 0; i < 40; ++i) {
            Type(window.window(), "n");
            Key(window.window(), Qt::Key_Return);
        }
        QVERIFY(edit.findChildren<QScrollBar *>().isEmpty());
        QVERIFY(edit.topOffset() > 0);
        QVERIFY(edit.contentsRect().contains(edit.caretRect()));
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
    window.box(Box::Result).append(big);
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
    EditBox &source = window.box(Box::Source);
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
    QVERIFY(!source.selection().empty());
    QVERIFY(!showsSelection());
}

QTEST_MAIN(BoxDisplayTest)
#include "tst_boxdisplay.moc"
