/*
 * Drives a live box through reading and saving encoded files, and compares bytes and text at both
 * ends. The _data functions build files with iconv and state the text a box should hold; the tests
 * write such a file to a temporary directory and pass it through putIn. Where a question may come,
 * questionOrNone waits for it, and Settled has to follow before the box's text is compared. An
 * encoding travels as the label the dialogs and menus show, which EncodingLabelled turns back into
 * a value for ReadAs to decode independently of the box. The directory is shared by all rows,
 * while the window is new for each.
 */
#include "byteordermark.h"
#include "decoder.h"
#include "editbox.h"
#include "encodingquestion.h"
#include "filetesting.h"
#include "iconvbytes.h"
#include "numberedlines.h"
#include "plainwindow.h"
#include "platformkeys.h"
#include "sampletexts.h"
#include "testwindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace std::literals;

namespace {

// Appends whole copies, so the result may pass atLeast but never ends inside a character or a
// line: 7 bytes with atLeast 20 gives 21. The text must not be empty when atLeast is above zero,
// since the loop would then never end.
std::string Repeated(std::string_view text, std::size_t atLeast)
{
    std::string repeated;
    while (repeated.size() < atLeast)
        repeated += text;
    return repeated;
}

// Expects bare LF. A CR already there is copied as it is, so text with CR LF would come out as CR
// CR LF; callers therefore convert a text once.
std::string WithCrLf(std::string_view text)
{
    std::string crLf;
    for (const char c : text)
        crLf += c == '\n' ? "\r\n"sv : std::string_view(&c, 1);
    return crLf;
}

// Gives the whole file's text with its line breaks as they are, or nothing if the bytes do not fit
// the encoding. finish runs once the last byte is in, so that input that breaks off too early can
// fail as well.
std::optional<std::string> ReadAs(Encoding encoding, const QByteArray &file)
{
    Decoder decoder(encoding);
    std::string text;
    if (!decoder.decode(std::string_view(file.constData(), std::size_t(file.size())), text) || !decoder.finish(text))
        return std::nullopt;
    return text;
}

// The save dialog adds to a label, as in “，带 BOM”, so a label followed by the full-width comma
// counts as the same encoding. Requiring the comma keeps a label that merely begins another from
// matching it.
std::optional<Encoding> EncodingLabelled(const QString &label)
{
    for (const EncodingInfo &info : Encodings()) {
        if (LabelOf(info.encoding) == label || label.startsWith(LabelOf(info.encoding) + u"，"_s))
            return info.encoding;
    }
    return std::nullopt;
}

enum class Way { Dropped, Opened };

} // namespace

Q_DECLARE_METATYPE(Encoding)

// Files in every encoding that the boxes offer, made by the C library's iconv from known text,
// read into a real box and saved back; the question where detection cannot tell; reading a file
// again in another encoding; and saves that the chosen encoding cannot hold.
class FileEncodingsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the private slots itself: this one once at the start, init and cleanup around
    // each data row, and a _data function before the test of the same name to fill its table.
    void initTestCase();
    void init();
    void cleanup();

    void readsRealTextAndSavesItBackByteForByte_data();
    void readsRealTextAndSavesItBackByteForByte();
    void asksWhenDetectionCannotTell_data();
    void asksWhenDetectionCannotTell();
    void theEncodingChosenInTheDialogIsHonoured_data();
    void theEncodingChosenInTheDialogIsHonoured();
    void readsTheLastFileAgainInAnotherEncoding();
    void editsDecideWhetherTheLastFileCanBeReadAgain_data();
    void editsDecideWhetherTheLastFileCanBeReadAgain();
    void aCharacterTheEncodingLacksRefusesTheSave_data();
    void aCharacterTheEncodingLacksRefusesTheSave();

private:
    // The box belongs to m_window, so the reference must not be kept from one row to the next.
    EditBox &source() const { return m_window->box(Box::Source); }
    QString path(const QString &name) const { return m_files.filePath(name); }
    // Puts the file into the box as a user would, opened through the menu with the encoding
    // given (none: 自动检测) or dropped.
    void putIn(const QString &file, Way way, const QString &encoding = u"自动检测"_s);
    // Once the file is in, or a question about it shows.
    EncodingQuestion *questionOrNone();

    // Files written by one row are still there for the next, and go when the test object is
    // destroyed.
    QTemporaryDir m_files;
    std::unique_ptr<TestWindow> m_window;
};

void FileEncodingsTest::initTestCase()
{
    // If this fails, Qt Test runs none of the test functions.
    QVERIFY(m_files.isValid());
}

void FileEncodingsTest::init()
{
    // A new window for each row means no text, undo step or remembered file carries over. Keys and
    // focus need an active window, hence the wait.
    m_window = std::make_unique<TestWindow>(PlainWindowDefinition());
    WaitUntilActive(*m_window);
}

void FileEncodingsTest::cleanup()
{
    // Qt Test calls this after a failed row too, so a dialog or question left open goes with its
    // window.
    m_window.reset();
}

void FileEncodingsTest::putIn(const QString &file, Way way, const QString &encoding)
{
    // A drop has no place to name an encoding, so the encoding argument has no effect here.
    if (way == Way::Dropped) {
        Drop(source(), {file}, Middle(source()));
        return;
    }
    QMenu *menu = OpenMenu(source());
    // A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling
    // test goes on to its next line.
    QVERIFY(menu);
    Entry(*menu, u"打开文件…"_s)->trigger();
    menu->close();
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    // The encoding has to be picked before Answer, which gives the dialog its file and ends it.
    Pick(*dialog, u"encoding"_s, encoding);
    Answer(*dialog, file);
}

EncodingQuestion *FileEncodingsTest::questionOrNone()
{
    EncodingQuestion *question = nullptr;
    // The box is read-only while a file is being read, so the wait ends when a question appears or
    // the box can be edited again. Null means either no question or a minute gone by; callers tell
    // the two apart with Settled.
    const bool settled = QTest::qWaitFor(
        [&] {
            // The question is looked for among the box's own children, so one belonging to another
            // box is not taken for it.
            question = source().findChild<EncodingQuestion *>(QString(), Qt::FindDirectChildrenOnly);
            return question || !source().isReadOnly();
        },
        60000);
    return settled ? question : nullptr;
}

void FileEncodingsTest::readsRealTextAndSavesItBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("made");    // the text the file was made from
    QTest::addColumn<QByteArray>("boxText"); // as a run reads the box: UTF-8 with CR LF
    QTest::addColumn<Way>("way");

    // Adds three rows for one text and encoding. The dropped files have LF and the opened one CR
    // LF, so both ways in and both line breaks are covered without a row for every combination.
    const auto add = [](const std::string &language, Encoding encoding, bool marked, std::string_view text) {
        // Keeps the line break: for "ab\ncd" find gives 2 and the result is "ab\n". Without any
        // line break npos + 1 wraps to 0 and the line would be empty, so a sample needs at least
        // one.
        const std::string first(text.substr(0, text.find('\n') + 1));
        const std::string many = Repeated(text, 300'000);
        const std::string mark(marked ? MarkOf(encoding) : "");
        const std::string name
            = language + " in " + std::string(EncodingName(encoding)) + (marked ? " with its mark" : "");
        for (const auto &[length, lines, crLf, way] :
             {std::tuple{"one line", first, false, Way::Dropped}, std::tuple{"long, lf", many, false, Way::Dropped},
              std::tuple{"long, cr lf", many, true, Way::Opened}}) {
            // The box's text is made from lines and not from made, which may have CR LF already
            // and would get a second CR.
            const std::string made = crLf ? WithCrLf(lines) : lines;
            QTest::addRow("%s, %s", name.c_str(), length)
                << Bytes(mark + IconvBytes(made, encoding)) << Bytes(made) << Bytes(WithCrLf(lines)) << way;
        }
    };
    for (const SampleText &sample : SampleTexts()) {
        for (const Encoding encoding : sample.encodings)
            add(std::string(sample.language), encoding, false, sample.text);
    }
    // Relies on the Chinese sample being the first in the list.
    const SampleText &chinese = SampleTexts().front();
    add(std::string(chinese.language), Encoding::Utf8, false, chinese.text);
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16LE, Encoding::Utf32BE})
        add(std::string(chinese.language), encoding, true, chinese.text);
}

// Each file goes in, asked about if need be and answered with an encoding that reads it right;
// the box holds its text; 另存为 proposes the form it came in, which writes it back as it was.
void FileEncodingsTest::readsRealTextAndSavesItBackByteForByte()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, made);
    QFETCH(QByteArray, boxText);
    QFETCH(Way, way);
    const QString original = WriteFile(path(u"original.txt"_s), file);
    putIn(original, way);
    if (EncodingQuestion *question = questionOrNone()) {
        // A question has its first encoding selected from the start.
        QCOMPARE(question->findChild<QListWidget *>()->currentRow(), 0);
        QString right;
        for (const QString &label : Offered(*question)) {
            // Decoding without an error is not enough, as one file can be valid in several
            // encodings. The first label whose text equals the original is taken.
            if (right.isEmpty() && ReadAs(*EncodingLabelled(label), file) == made.toStdString())
                right = label;
        }
        QVERIFY2(!right.isEmpty(), qPrintable(Offered(*question).join(u", "_s)));
        AnswerQuestion(*question, right);
    }
    QVERIFY(Settled(source()));
    QVERIFY(!source().findChild<QMessageBox *>());
    const QByteArray held = QByteArray::fromStdString(m_window->textOf(Box::Source));
    // Compared by hand so that a failure prints two sizes and not texts of 300,000 bytes and more.
    // Equal sizes in the message mean that the contents differ.
    QVERIFY2(held == boxText, qPrintable(u"%1 bytes for %2"_s.arg(held.size()).arg(boxText.size())));

    SendCtrlS(m_window->window(), source());
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    const QString proposed = Picked(*dialog, u"encoding"_s);
    const std::optional<Encoding> encoding = EncodingLabelled(proposed);
    // The proposed encoding need not be the one the file was made in: any that reads the same text
    // from these bytes will do, because the final comparison checks the bytes written.
    QVERIFY2(encoding && ReadAs(*encoding, file) == made.toStdString(), qPrintable(proposed));
    // MarkOf is empty for an encoding without a mark, and every array starts with an empty one, so
    // that case is excluded first.
    const bool marked = !MarkOf(*encoding).empty() && file.startsWith(Bytes(MarkOf(*encoding)));
    QCOMPARE(proposed.endsWith(u"，带 BOM"_s), marked);
    QCOMPARE(Picked(*dialog, u"lineBreak"_s), made.contains("\r\n") ? u"CR LF（Windows）"_s : u"LF（Linux、macOS）"_s);
    const QString saved = path(u"saved.txt"_s);
    // saved.txt remains from earlier rows, so the dialog may ask about replacing it. The reply is
    // arranged before Answer sets the save going.
    ConfirmReplacing(*dialog);
    Answer(*dialog, saved);
    // No wait comes between Answer and this line, so the save has to be complete when Answer
    // returns.
    QVERIFY(ReadFile(saved) == file);
}

void FileEncodingsTest::asksWhenDetectionCannotTell_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("answer"); // empty: the first offered that reads it as it was made
    QTest::addColumn<QByteArray>("boxText");

    const QByteArray big5 = Bytes(IconvBytes("繁體中文\n", Encoding::Big5));
    // The test puts 前 and a line break into the box first, so an expected text is that line
    // followed by the file's, with CR LF whatever the file had.
    QTest::addRow("big5, answered big5") << big5 << Way::Dropped << LabelOf(Encoding::Big5)
                                         << Bytes("前\r\n繁體中文\r\n");
    // The user's answer is taken, even where it is not the file's.
    QTest::addRow("big5, answered gb18030")
        << big5 << Way::Dropped << LabelOf(Encoding::Gb18030) << Bytes("前\r\n羉砰いゅ\r\n");
    // 取消 stands for no encoding at all; the box must keep just what it had.
    QTest::addRow("big5, cancelled") << big5 << Way::Dropped << u"取消"_s << Bytes("前\r\n");
    // UTF-8 as far as the detector's first mebibyte goes: only the check of the rest, on other
    // threads, finds that it is not.
    const std::string ascii = NumberedLines(150'000, "\n");
    // A mebibyte is 1,048,576 bytes, so 150,000 lines pass it only if they average about seven
    // bytes, line break included. Fewer or shorter lines would let the detector see the Big5 part
    // at once.
    QTest::addRow("big5 after a mebibyte of ascii")
        << Bytes(ascii + IconvBytes("繁體中文\n", Encoding::Big5)) << Way::Dropped << LabelOf(Encoding::Big5)
        << Bytes("前\r\n" + NumberedLines(150'000, "\r\n") + "繁體中文\r\n");
    QTest::addRow("gb18030, opened") << Bytes(IconvBytes("你好\n", Encoding::Gb18030)) << Way::Opened
                                     << LabelOf(Encoding::Gb18030) << Bytes("前\r\n你好\r\n");
    QTest::addRow("shift_jis") << Bytes(IconvBytes("ファイル\r\n", Encoding::ShiftJis)) << Way::Dropped
                               << LabelOf(Encoding::ShiftJis) << Bytes("前\r\nファイル\r\n");
    // Some encodings read these alike; any of them is right.
    QTest::addRow("windows-1252") << Bytes(IconvBytes("café\n", Encoding::Windows1252)) << Way::Opened << QString()
                                  << Bytes("前\r\ncafé\r\n");
    // The € is byte A4 here, which Windows-1252 reads as ¤, so picking by the resulting text rules
    // that encoding out even though it can decode the file.
    QTest::addRow("iso-8859-15") << Bytes(IconvBytes("Le cœur de l'œuvre coûte 20 €.\n", Encoding::Iso8859_15))
                                 << Way::Dropped << QString() << Bytes("前\r\nLe cœur de l'œuvre coûte 20 €.\r\n");
    QTest::addRow("windows-1257") << Bytes(IconvBytes("Šis įrankis palygina eilutes.\n", Encoding::Windows1257))
                                  << Way::Dropped << QString() << Bytes("前\r\nŠis įrankis palygina eilutes.\r\n");
}

// Before anything goes in: the likely encodings, the first selected, each shown with the file's
// first lines read in it.
void FileEncodingsTest::asksWhenDetectionCannotTell()
{
    QFETCH(QByteArray, file);
    QFETCH(Way, way);
    QFETCH(QString, answer);
    QFETCH(QByteArray, boxText);
    m_window->setText(Box::Source, "前\r\n");
    source().setSelection(source().text().size(), source().text().size());
    // A drop is aimed at the middle of the box, while the rows expect the file after 前. The
    // selection is therefore put back at the end once the drop is made and before the question is
    // answered.
    putIn(WriteFile(path(u"unsure.txt"_s), file), way);
    if (way == Way::Dropped)
        source().setSelection(source().text().size(), source().text().size());
    EncodingQuestion *question = questionOrNone();
    QVERIFY(question);
    // Nothing of the file may be in the box while the question is open.
    QCOMPARE(m_window->box(Box::Source).text().text(), "前\r\n");
    const auto *list = question->findChild<QListWidget *>();
    QCOMPARE(list->currentRow(), 0);
    // An item is the label with the preview on the lines below it, so an item without a line break
    // has no preview.
    for (int row = 0; row < list->count(); ++row)
        QVERIFY2(list->item(row)->text().count(u'\n') >= 1, qPrintable(list->item(row)->text()));
    if (answer.isEmpty()) {
        // Recovers the file's text from the expected box text by cutting off the first 5 bytes, 3
        // for 前 and 2 for CR LF, and turning CR LF into LF. This fits rows whose file has LF; one
        // with CR LF and no answer would match no label.
        const std::string made = boxText.mid(std::string_view("前\r\n").size()).replace("\r\n", "\n").toStdString();
        for (const QString &label : Offered(*question)) {
            if (answer.isEmpty() && ReadAs(*EncodingLabelled(label), file) == made)
                answer = label;
        }
    }
    // If no label read the file rightly, answer is still empty and fails here, with the offered
    // labels in the message.
    QVERIFY2(answer == u"取消"_s || Offered(*question).contains(answer), qPrintable(Offered(*question).join(u", "_s)));
    // An empty string tells AnswerQuestion to cancel.
    AnswerQuestion(*question, answer == u"取消"_s ? QString() : answer);
    QVERIFY(Settled(source()));
    QCOMPARE(QByteArray::fromStdString(m_window->textOf(Box::Source)), boxText);
}

void FileEncodingsTest::theEncodingChosenInTheDialogIsHonoured_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("boxText");

    QTest::addRow("big5, which detection would ask about")
        << Bytes(IconvBytes("繁體中文\n", Encoding::Big5)) << LabelOf(Encoding::Big5) << Bytes("繁體中文\r\n");
    // In UTF-8 é is the two bytes C3 A9, which Windows-1252 reads as Ã and ©. A box that trusted
    // detection over the choice would show héllo.
    QTest::addRow("utf-8 read as windows-1252")
        << Bytes("héllo\n") << LabelOf(Encoding::Windows1252) << Bytes("hÃ©llo\r\n");
    QTest::addRow("utf-16 be without a mark")
        << Bytes(IconvBytes("中文\n", Encoding::Utf16BE)) << LabelOf(Encoding::Utf16BE) << Bytes("中文\r\n");
}

// 打开文件… with an encoding chosen: no question, the file read in it.
void FileEncodingsTest::theEncodingChosenInTheDialogIsHonoured()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, boxText);
    putIn(WriteFile(path(u"chosen.txt"_s), file), Way::Opened, encoding);
    // Null could also mean that the wait ran out, which the next line rules out.
    QVERIFY(!questionOrNone());
    QVERIFY(Settled(source()));
    QCOMPARE(QByteArray::fromStdString(m_window->textOf(Box::Source)), boxText);
}

// A Big5 file taken for GB18030, read again in Big5 from the box's menu: one step, which one
// Ctrl+Z takes back to the first reading.
void FileEncodingsTest::readsTheLastFileAgainInAnotherEncoding()
{
    m_window->setText(Box::Source, "前\r\n");
    source().setSelection(source().text().size(), source().text().size());
    putIn(WriteFile(path(u"big5.txt"_s), Bytes(IconvBytes("繁體中文\n", Encoding::Big5))), Way::Opened,
          LabelOf(Encoding::Gb18030));
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "前\r\n羉砰いゅ\r\n");

    QMenu *menu = OpenMenu(source());
    QVERIFY(menu);
    QAction *again = Entry(*menu, u"重新以…编码读入"_s);
    QVERIFY(again && again->isEnabled() && again->menu());
    QStringList encodings;
    QStringList checked;
    for (const QAction *encoding : again->menu()->actions()) {
        encodings.append(encoding->text());
        if (encoding->isChecked())
            checked.append(encoding->text());
    }
    // The submenu offers the full set of encodings, UTF-8 first, and checks just the one the file
    // was last read in.
    QCOMPARE(encodings.size(), qsizetype(EncodingCount));
    QCOMPARE(encodings.front(), LabelOf(Encoding::Utf8));
    QCOMPARE(checked, QStringList{LabelOf(Encoding::Gb18030)});
    Entry(*again->menu(), LabelOf(Encoding::Big5))->trigger();
    menu->close();
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "前\r\n繁體中文\r\n");

    // The key has to reach the box, so focus returns to it after the menu.
    source().setFocus();
    Key(m_window->window(), Qt::Key_Z, Qt::ControlModifier);
    // The first reading is back whole. Two steps, a removal and an insertion, would leave just 前
    // here.
    QCOMPARE(m_window->textOf(Box::Source), "前\r\n羉砰いゅ\r\n");
}

void FileEncodingsTest::editsDecideWhetherTheLastFileCanBeReadAgain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("at");               // a byte offset of the box's text after the file went in
    QTest::addColumn<QByteArray>("readAgain"); // empty: the entry is disabled

    // The box: "前\r\n" and the file's "羉砰いゅ\r\n" after it.
    QTest::addRow("before it") << u"ab"_s << 0 << Bytes("ab前\r\n繁體中文\r\n");
    // 前 and CR LF take bytes 0 to 5, the file's four characters and CR LF 12 + 2 more, so its text
    // spans 5 to 19. Typing at either edge counts as outside it.
    QTest::addRow("right at its start") << u"ab"_s << 5 << Bytes("前\r\nab繁體中文\r\n");
    QTest::addRow("right after its end") << u"ab"_s << 19 << Bytes("前\r\n繁體中文\r\nab");
    // Offset 8 is just after the file's first character, 5 + 3. Once its text has been edited,
    // reading again would discard the typing, so the entry is disabled.
    QTest::addRow("inside it") << u"ab"_s << 8 << QByteArray();
}

void FileEncodingsTest::editsDecideWhetherTheLastFileCanBeReadAgain()
{
    QFETCH(QString, typed);
    QFETCH(int, at);
    QFETCH(QByteArray, readAgain);
    m_window->setText(Box::Source, "前\r\n");
    // Byte 5 is the end of 前 and its CR LF, which is where the file goes in and what the rows'
    // offsets count on.
    source().setSelection(5, 5);
    putIn(WriteFile(path(u"big5.txt"_s), Bytes(IconvBytes("繁體中文\n", Encoding::Big5))), Way::Opened,
          LabelOf(Encoding::Gb18030));
    QVERIFY(Settled(source()));
    source().setFocus();
    source().setSelection(std::size_t(at), std::size_t(at));
    QTest::keyClicks(&source(), typed);
    QMenu *menu = OpenMenu(source());
    QVERIFY(menu);
    QAction *again = Entry(*menu, u"重新以…编码读入"_s);
    QVERIFY(again);
    QCOMPARE(again->isEnabled(), !readAgain.isEmpty());
    if (!readAgain.isEmpty()) {
        Entry(*again->menu(), LabelOf(Encoding::Big5))->trigger();
        QVERIFY(Settled(source()));
        // Typing at offset 0 moved the file's text from 5 to 7, so the replaced range must have
        // moved with it and left the typed letters alone.
        QCOMPARE(QByteArray::fromStdString(m_window->textOf(Box::Source)), readAgain);
    }
    menu->close();
}

void FileEncodingsTest::aCharacterTheEncodingLacksRefusesTheSave_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("why");

    // The emoji lies outside the Basic Multilingual Plane and takes two UTF-16 units, yet the
    // message must show it as one character.
    QTest::addRow("an emoji in big5") << Bytes("第一行\r\n第二行 😀\r\n") << LabelOf(Encoding::Big5)
                                      << u"第 2 行的“😀”无法用 Big5 编码保存"_s;
    QTest::addRow("chinese in windows-1252")
        << Bytes("line\r\n中\r\n") << LabelOf(Encoding::Windows1252) << u"第 2 行的“中”无法用 Windows-1252 编码保存"_s;
    // Shift_JIS holds 日本, so the first character it lacks is 한; 국 after it is not the one named.
    // Lines count from 1.
    QTest::addRow("korean in shift_jis") << Bytes("a\r\nb\r\n日本 한국\r\n") << LabelOf(Encoding::ShiftJis)
                                         << u"第 3 行的“한”无法用 Shift_JIS 编码保存"_s;
    QTest::addRow("accented latin in koi8-r")
        << Bytes("é") << LabelOf(Encoding::Koi8R) << u"第 1 行的“é”无法用 KOI8-R 编码保存"_s;
}

// The save is refused with the line and the character, and the old file stays as it was.
void FileEncodingsTest::aCharacterTheEncodingLacksRefusesTheSave()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, encoding);
    QFETCH(QString, why);
    // A directory of its own keeps the files of other tests out of the listing at the end. mkpath
    // also succeeds when an earlier row has made it.
    QDir(m_files.path()).mkpath(u"saves"_s);
    const QString old = WriteFile(path(u"saves/old.txt"_s), "old\r\n");
    m_window->setText(Box::Source, text.toStdString());
    SendCtrlS(m_window->window(), source());
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    Pick(*dialog, u"encoding"_s, encoding);
    ConfirmReplacing(*dialog);
    Answer(*dialog, old);
    auto *message = WaitForChild<QMessageBox>(source());
    QVERIFY(message);
    QVERIFY2(message->text().contains(u"无法保存“"_s + old + u"”"_s), qPrintable(message->text()));
    QVERIFY2(message->text().contains(why), qPrintable(message->text()));
    QCOMPARE(ReadFile(old), "old\r\n");
    // Hidden files are listed too, so a temporary file left behind by the refused save would show
    // up.
    QCOMPARE(QDir(path(u"saves"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"old.txt"_s});
}

// Supplies main with the application object that widgets need. The moc output is included below it
// because a class with Q_OBJECT declared in a source file must be complete before that code is
// compiled.
QTEST_MAIN(FileEncodingsTest)
#include "tst_fileencodings.moc"
