#include "byteordermark.h"
#include "editbox.h"
#include "filetesting.h"
#include "iconvbytes.h"
#include "numberedlines.h"
#include "plainwindow.h"
#include "platformkeys.h"
#include "testwindow.h"
#include "xclient.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace std::literals;

namespace {

// As root, permissions bind only a thread without the capabilities that override them. The
// suite's UI thread, which reads and writes the files, gives those up, so that a file or a
// folder without permission is as closed to it as to any other user.
void GiveUpPermissionOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    QVERIFY(syscall(SYS_capget, &header, data) == 0);
    data[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
    QVERIFY(syscall(SYS_capset, &header, data) == 0);
}

QPoint PointOf(const EditBox &box, std::size_t offset)
{
    return box.characterRect(offset).topLeft() + QPoint(0, box.characterRect(offset).height() / 2);
}

// Lines enough that reading them takes the box many turns of the event loop: 16 MB.
QByteArray ManyLines()
{
    return QByteArray::fromStdString(NumberedLines(1'200'000, "\r\n"));
}

// The same in UTF-16 with its mark, which is decoded and goes in block by block, so that a
// test can act between two of the blocks; a UTF-8 file that big goes in at once.
QByteArray ManyLinesInSteps()
{
    return Bytes(std::string(MarkOf(Encoding::Utf16LE))
                 + IconvBytes(NumberedLines(1'200'000, "\r\n"), Encoding::Utf16LE));
}

// Whether a widget was shown at some point, however briefly: a fast open may have ended, and
// its progress gone, by the time a test looks.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QWidget &widget) { widget.installEventFilter(this); }

    bool shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_shown = m_shown || event->type() == QEvent::Show;
        return false;
    }

private:
    bool m_shown = false;
};

} // namespace

using FileChange = std::function<void(const QString &path)>;
Q_DECLARE_METATYPE(FileChange)

// Files in and out of the real boxes of a main window loaded as the program loads it: drops
// as the platform delivers them, the boxes' menu with its file dialogs, Ctrl+S and Ctrl+O, and
// the messages for what cannot be read or written.
class FilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First, before any file is chosen in this run of the suite.
    void dialogsStartInTheFolderOfTheLastFile();

    void dropInsertsTheDecodedText_data();
    void dropInsertsTheDecodedText();
    void dropGoesInAtTheDropPointInOrderAsOneUndoStep();
    void cancelTakesBackWhatWentIn();
    void aRunStartedMeanwhileReadsTheWholeFile_data();
    void aRunStartedMeanwhileReadsTheWholeFile();
    void closingTheWindowWhileAFileIsReadEndsTheRead();
    void refusedFilesLeaveTheBoxAsItWas_data();
    void refusedFilesLeaveTheBoxAsItWas();
    void aFileChangedWhileReadIsRefused_data();
    void aFileChangedWhileReadIsRefused();
    void aFifoSwappedInAfterTheDialogDoesNotBlock();

    void menuHasQtsEntriesAndOpensAFileAtTheCaret();
    void saveWritesTheChosenForm_data();
    void saveWritesTheChosenForm();
    void failedSaveLeavesTheOldFile();
    void ctrlSInTheResultBoxSavesTheResult();
    void ctrlSWhileAFileGoesInSavesTheWholeText();
    void ctrlOOpensAFileInTheFocusedBox_data();
    void ctrlOOpensAFileInTheFocusedBox();

    // Last, as the only test that starts other programs: under ThreadSanitizer, once QProcess
    // has started one, this process's next new thread (a run's worker, a file dialog's) stops it
    // ("starting new threads after multi-threaded fork").
    void realDragFromAnotherProgram();

private:
    EditBox &source() const { return m_window->box(Box::Source); }
    QString path(const QString &name) const { return m_files.filePath(name); }
    // The box's 另存为 dialog, as Ctrl+S opens it.
    QFileDialog *saveDialog(EditBox &box) const;

    QTemporaryDir m_files;
    std::unique_ptr<TestWindow> m_window;
};

void FilesTest::initTestCase()
{
    QVERIFY(m_files.isValid());
    if (geteuid() == 0)
        GiveUpPermissionOverrides();
}

void FilesTest::init()
{
    m_window = std::make_unique<TestWindow>(PlainWindowDefinition());
    WaitUntilActive(*m_window);
}

void FilesTest::cleanup()
{
    m_window.reset();
}

QFileDialog *FilesTest::saveDialog(EditBox &box) const
{
    SendCtrlS(m_window->window(), box);
    auto *dialog = WaitForChild<QFileDialog>(box);
    if (dialog && dialog->windowTitle() != u"另存为"_s)
        qWarning("not the save dialog: %s", qPrintable(dialog->windowTitle()));
    return dialog;
}

// The working directory is where the program happened to start; the home folder comes first,
// then the folder of the file last opened or saved, from whichever box.
void FilesTest::dialogsStartInTheFolderOfTheLastFile()
{
    QDir(m_files.path()).mkpath(u"home"_s);
    QDir(m_files.path()).mkpath(u"elsewhere"_s);
    QDir(m_files.path()).mkpath(u"opened"_s);
    QDir(m_files.path()).mkpath(u"saved"_s);
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(path(u"home"_s)));
    const QString workingDirectory = QDir::currentPath();
    QDir::setCurrent(path(u"elsewhere"_s));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        QDir::setCurrent(workingDirectory);
    });

    QMenu *menu = OpenMenu(source());
    QVERIFY(menu);
    Entry(*menu, u"打开文件…"_s)->trigger();
    menu->close();
    auto *open = WaitForChild<QFileDialog>(source());
    QVERIFY(open);
    QCOMPARE(open->directory().absolutePath(), path(u"home"_s));
    Answer(*open, WriteFile(path(u"opened/a.txt"_s), "a"));
    QVERIFY(Settled(source()));

    EditBox &removal = m_window->box(Box::Removal);
    QFileDialog *save = saveDialog(removal);
    QVERIFY(save);
    QCOMPARE(save->directory().absolutePath(), path(u"opened"_s));
    Answer(*save, path(u"saved/b.txt"_s));
    QTRY_VERIFY(QFile::exists(path(u"saved/b.txt"_s)));

    save = saveDialog(m_window->box(Box::Result));
    QVERIFY(save);
    QCOMPARE(save->directory().absolutePath(), path(u"saved"_s));
    save->reject();
}

void FilesTest::dropInsertsTheDecodedText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text"); // as a run reads the box: UTF-8, CR LF breaks

    QTest::addRow("utf-8, lf") << Bytes("第一行\nline 2\n") << Bytes("第一行\r\nline 2\r\n");
    QTest::addRow("utf-8, cr lf") << Bytes("第一行\r\nline 2\r\n") << Bytes("第一行\r\nline 2\r\n");
    QTest::addRow("utf-8, lone cr") << Bytes("a\rb\r") << Bytes("a\r\nb\r\n");
    QTest::addRow("utf-8, no final break") << Bytes("a\r\nb") << Bytes("a\r\nb");
    QTest::addRow("utf-8 with mark") << Bytes("\xEF\xBB\xBF第一行\r\n") << Bytes("第一行\r\n");
    QTest::addRow("utf-8, a second mark is text") << Bytes("\xEF\xBB\xBF\xEF\xBB\xBFx") << Bytes("\xEF\xBB\xBFx");
    QTest::addRow("utf-16 le with mark and emoji")
        << QByteArray::fromHex("fffe604f7d590d000a003dd800de0a00") << Bytes("你好\r\n😀\r\n");
    QTest::addRow("utf-16 be with mark and emoji")
        << QByteArray::fromHex("feff4f60597d000d000ad83dde00000a") << Bytes("你好\r\n😀\r\n");
    // As a box takes them from anywhere: each a line break. Other characters that begin as
    // they do (E2) stay as they are.
    QTest::addRow("utf-8, line and paragraph separators")
        << Bytes("a\u2028b\u2029\u2026c\u2028") << Bytes("a\r\nb\r\n\u2026c\r\n");
    QTest::addRow("empty") << QByteArray() << QByteArray();
    // At the reader's block size: a break or a character split between two blocks.
    const QByteArray block(128 * 1024 - 1, 'x');
    QTest::addRow("cr lf between blocks") << block + "\r\ny" << block + "\r\ny";
    QTest::addRow("character between blocks") << block + "你\r\n" << block + "你\r\n";
    QTest::addRow("separator between blocks") << block + "\u2028y" << block + "\r\ny";
    // Past the detector's first mebibyte, the rest is read on other threads.
    QTest::addRow("utf-8 read on other threads")
        << Bytes("第一行\nline 2\r\n\u2028").repeated(100'000) << Bytes("第一行\r\nline 2\r\n\r\n").repeated(100'000);
}

void FilesTest::dropInsertsTheDecodedText()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    const QString name = WriteFile(path(u"dropped.txt"_s), file);
    Drop(source(), {name}, Middle(source()));
    QVERIFY(Settled(source()));
    QCOMPARE(QByteArray::fromStdString(m_window->textOf(Box::Source)), text);
    QVERIFY(!source().findChild<QMessageBox *>());
}

void FilesTest::dropGoesInAtTheDropPointInOrderAsOneUndoStep()
{
    m_window->setText(Box::Source, "上\r\n下");
    const QString first = WriteFile(path(u"first.txt"_s), Bytes("甲\r\n"));
    const QString second = WriteFile(path(u"second.txt"_s), QByteArray::fromHex("fffe594e0d000a00")); // 乙, UTF-16
    // As file managers drag files: their addresses as text too, which is not what goes in.
    Drop(source(), {first, second}, PointOf(source(), "上\r\n"sv.size()), QUrl::fromLocalFile(first).toString());
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "上\r\n甲\r\n乙\r\n下");
    QVERIFY(QFile::exists(first) && QFile::exists(second));

    source().setFocus();
    Key(m_window->window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->textOf(Box::Source), "上\r\n下");
}

// 取消 once the first lines of a file are in, between two of the reading's turns.
void FilesTest::cancelTakesBackWhatWentIn()
{
    m_window->setText(Box::Source, "前\r\n");
    QString cancel;
    QTimer click;
    click.setSingleShot(true);
    const QMetaObject::Connection watch = connect(&source(), &EditBox::textChanged, this, [&] {
        const auto *progress = source().findChild<QProgressDialog *>();
        if (auto *button = progress ? progress->findChild<QPushButton *>() : nullptr; button && cancel.isEmpty()) {
            cancel = button->text();
            connect(&click, &QTimer::timeout, button, &QPushButton::click);
            click.start(0);
        }
    });
    Drop(source(), {WriteFile(path(u"big.txt"_s), ManyLinesInSteps())}, Middle(source()));
    QVERIFY(Settled(source()));
    disconnect(watch);
    QCOMPARE(cancel, u"取消"_s);
    QCOMPARE(m_window->textOf(Box::Source), "前\r\n");
    QVERIFY(!source().canUndo());
    QVERIFY(!source().canRedo());
}

void FilesTest::aRunStartedMeanwhileReadsTheWholeFile_data()
{
    QTest::addColumn<int>("lineCount");

    QTest::addRow("read in steps") << 50'000;
    QTest::addRow("read at once on other threads") << 300'000;
}

void FilesTest::aRunStartedMeanwhileReadsTheWholeFile()
{
    QFETCH(int, lineCount);
    std::string lines = NumberedLines(lineCount, "\r\n");
    lines.resize(lines.size() - 2); // a run keeps no break after the source's last line
    m_window->setText(Box::Removal, "none of them");
    Drop(source(), {WriteFile(path(u"lines.txt"_s), QByteArray::fromStdString(lines))}, Middle(source()));
    QVERIFY(source().isReadOnly());
    m_window->clickStart();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->textOf(Box::Result).size(), lines.size(), 60000);
    QCOMPARE(m_window->textOf(Box::Result), lines);
    QVERIFY(Settled(source()));
}

// The threads that read a big file stop with the box they read for, and nothing of the read
// outlives it.
void FilesTest::closingTheWindowWhileAFileIsReadEndsTheRead()
{
    Drop(source(), {WriteFile(path(u"big.txt"_s), ManyLines())}, Middle(source()));
    // The progress goes with the read's end.
    const QPointer<QProgressDialog> progress = source().findChild<QProgressDialog *>();
    QVERIFY(progress);
    QTRY_VERIFY(!progress || progress->value() > 0);
    m_window.reset();
    QCoreApplication::processEvents();
}

void FilesTest::refusedFilesLeaveTheBoxAsItWas_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("why");

    const QString good = WriteFile(path(u"good.txt"_s), Bytes("好\r\n"));
    const QString binary = WriteFile(path(u"binary.dat"_s), Bytes("ELF\0\1\2text\r\n"sv));
    QTest::addRow("binary") << QStringList{binary} << binary << u"这是二进制文件，不是文本：第 1 行有 NUL 字符"_s;
    // One rule with a mark and without.
    const QString markedBinary = WriteFile(path(u"marked.dat"_s), Bytes("\xEF\xBB\xBFline\r\nnul\0\r\n"sv));
    QTest::addRow("utf-8 with mark and nul")
        << QStringList{markedBinary} << markedBinary << u"这是二进制文件，不是文本：第 2 行有 NUL 字符"_s;
    const QString controls = WriteFile(path(u"controls.dat"_s), Bytes("\x01\x02\x03\x04\x05\x06\x07\x08\xFE text"));
    QTest::addRow("control characters") << QStringList{controls} << controls << u"控制字符"_s;
    const QString invalid = WriteFile(path(u"invalid.txt"_s), Bytes("\xEF\xBB\xBFok\r\nthen \xFF\r\n"));
    QTest::addRow("not utf-8 after its mark")
        << QStringList{invalid} << invalid << u"第 2 行有 UTF-8 编码中没有的字节（文件的第 13 个字节起）"_s;
    const QString halfCharacter = WriteFile(path(u"half.txt"_s), Bytes("\xEF\xBB\xBFok\r\n\xE4"));
    QTest::addRow("ends inside a character")
        << QStringList{halfCharacter} << halfCharacter << u"文件在第 2 行结束于一个不完整的 UTF-8 字符中间"_s;
    const QString oddUtf16 = WriteFile(path(u"odd.txt"_s), QByteArray::fromHex("fffe6100620063"));
    QTest::addRow("utf-16 of an odd length") << QStringList{oddUtf16} << oddUtf16 << u"不完整的 UTF-16 LE 字符"_s;
    const QString surrogate = WriteFile(path(u"surrogate.txt"_s), QByteArray::fromHex("fffe61000a003dd862000a00"));
    QTest::addRow("utf-16 with a lone surrogate")
        << QStringList{surrogate} << surrogate << u"第 2 行有 UTF-16 LE 编码中没有的字节"_s;
    // Found only as it goes in, far past what the detection reads: what went in is taken back.
    QByteArray lateFile = QByteArray::fromStdString(NumberedLines(100'000, "\r\n"));
    lateFile.prepend(QByteArray::fromHex("c4e3bac30d0a").repeated(20'000)); // 你好 in GB18030
    const QString late = WriteFile(path(u"late.txt"_s), lateFile + "\x81\x20\r\n");
    QTest::addRow("invalid far into a gb18030 file")
        << QStringList{late} << late << u"第 120001 行有 GB18030 编码中没有的字节"_s;
    const QString lateNul
        = WriteFile(path(u"late nul.txt"_s), QByteArray::fromStdString(NumberedLines(300'000, "\r\n") + "nul\0\r\n"s));
    QTest::addRow("nul far into a utf-8 file")
        << QStringList{lateNul} << lateNul << u"这是二进制文件，不是文本：第 300001 行有 NUL 字符"_s;
    QTest::addRow("directory") << QStringList{m_files.path()} << m_files.path() << u"这是文件夹，不是文件"_s;
    const QString closed = WriteFile(path(u"closed.txt"_s), Bytes("secret\r\n"));
    QFile::setPermissions(closed, {});
    QTest::addRow("no read permission") << QStringList{closed} << closed << u"无法读取：没有读取它的权限"_s;
    QTest::addRow("read fails") << QStringList{u"/proc/self/mem"_s} << u"/proc/self/mem"_s << u"读取时出错"_s;
    const QString fifo = path(u"fifo"_s);
    mkfifo(qPrintable(fifo), 0644);
    QTest::addRow("fifo") << QStringList{fifo} << fifo << u"这是管道（FIFO），不是普通文件"_s;
    QTest::addRow("device") << QStringList{u"/dev/zero"_s} << u"/dev/zero"_s << u"这是设备，不是普通文件"_s;
    const QString vanished = path(u"vanished.txt"_s);
    QTest::addRow("vanished") << QStringList{vanished} << vanished << u"文件已不存在"_s;
    QTest::addRow("the second of two") << QStringList{good, binary} << binary << u"一起拖入的 2 个文件都没有读入"_s;
    QTest::addRow("the second of two, found late")
        << QStringList{good, late} << late << u"一起拖入的 2 个文件都没有读入"_s;
}

void FilesTest::refusedFilesLeaveTheBoxAsItWas()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, refused);
    QFETCH(QString, why);
    if (refused.endsWith(u"closed.txt"_s))
        QVERIFY2(!QFile(refused).open(QIODevice::ReadOnly), "the suite can still read a file without permission");

    m_window->setText(Box::Source, "不变\r\n");
    Drop(source(), paths, Middle(source()));
    auto *message = WaitForChild<QMessageBox>(source());
    QVERIFY(message);
    QVERIFY2(message->text().contains(u"无法读入“"_s + refused + u"”"_s), qPrintable(message->text()));
    QVERIFY2(message->text().contains(why), qPrintable(message->text()));
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "不变\r\n");
    QVERIFY(!source().canUndo());
    QVERIFY(!source().canRedo());
}

void FilesTest::aFileChangedWhileReadIsRefused_data()
{
    QTest::addColumn<FileChange>("change");
    QTest::addColumn<QString>("why");

    QTest::addRow("grown") << FileChange([](const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append) && file.write("one more line\r\n") > 0);
    }) << u"文件在读入时变长了"_s;
    QTest::addRow("truncated") << FileChange([](const QString &path) {
        QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
    }) << u"文件在读入时变短了"_s;
    QTest::addRow("rewritten in place") << FileChange([](const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(file.size() - 3) && file.write("x") == 1);
    }) << u"文件在读入时被改动了"_s;
    QTest::addRow("replaced") << FileChange([](const QString &path) {
        const QString other = path + u".new"_s;
        WriteFile(other, ManyLines());
        QVERIFY(std::rename(qPrintable(other), qPrintable(path)) == 0);
    }) << u"文件在读入时被移走或替换了"_s;
    QTest::addRow("deleted") << FileChange([](const QString &path) { QVERIFY(QFile::remove(path)); })
                             << u"文件在读入时被移走或替换了"_s;
}

// The file changes once the box has begun to take in its text, between two of the reading's
// turns; the box is left as it was.
void FilesTest::aFileChangedWhileReadIsRefused()
{
    QFETCH(FileChange, change);
    QFETCH(QString, why);
    m_window->setText(Box::Source, "不变\r\n");
    const QString name = WriteFile(path(u"changing.txt"_s), ManyLinesInSteps());
    bool changed = false;
    QTimer changing;
    changing.setSingleShot(true);
    connect(&changing, &QTimer::timeout, this, [&] { change(name); });
    const QMetaObject::Connection watch
        = connect(&source(), &EditBox::textChanged, this, [&](std::size_t, std::size_t, std::size_t added) {
              if (!changed && added > 0) {
                  changed = true;
                  changing.start(0);
              }
          });
    Drop(source(), {name}, Middle(source()));
    auto *message = WaitForChild<QMessageBox>(source());
    disconnect(watch);
    QVERIFY(changed);
    QVERIFY(message);
    QVERIFY2(message->text().contains(u"无法读入“"_s + name + u"”"_s), qPrintable(message->text()));
    QVERIFY2(message->text().contains(why), qPrintable(message->text()));
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "不变\r\n");
    QVERIFY(!source().canUndo());
    QVERIFY(!source().canRedo());
}

// Between the dialog's answer and the reading's open, the file becomes a FIFO without a writer,
// which a plain open would wait on for good.
void FilesTest::aFifoSwappedInAfterTheDialogDoesNotBlock()
{
    const QString name = WriteFile(path(u"swapped.txt"_s), "text\r\n");
    QMenu *menu = OpenMenu(source());
    QVERIFY(menu);
    Entry(*menu, u"打开文件…"_s)->trigger();
    menu->close();
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    // After the box's own answer to the dialog, which starts the reading.
    connect(dialog, &QFileDialog::fileSelected, this, [](const QString &chosen) {
        QVERIFY(QFile::remove(chosen));
        QVERIFY(mkfifo(qPrintable(chosen), 0644) == 0);
    });
    int turns = 0;
    QTimer turning;
    connect(&turning, &QTimer::timeout, this, [&] { ++turns; });
    turning.start(1);
    Answer(*dialog, name);
    auto *message = WaitForChild<QMessageBox>(source());
    QVERIFY(message);
    QVERIFY2(message->text().contains(u"无法读入“"_s + name + u"”"_s), qPrintable(message->text()));
    QVERIFY2(message->text().contains(u"不是普通文件"_s), qPrintable(message->text()));
    QVERIFY(QTest::qWaitFor([&] { return turns > 10; }));
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "");
}

void FilesTest::realDragFromAnotherProgram()
{
    const QString first = WriteFile(path(u"dragged 1.txt"_s), Bytes("第一\r\n"));
    const QString second = WriteFile(path(u"dragged 2.txt"_s), QByteArray::fromHex("fffe8c4e0d000a00")); // 二
    QProcess dragSource;
    dragSource.start(QString::fromUtf8(LINESIFT_DRAGSOURCE), {first, second});
    const QString window = WaitForWindow(u"linesift drag source"_s);
    QVERIFY(!window.isEmpty());

    EditBox &removal = m_window->box(Box::Removal);
    const QPoint target = removal.mapToGlobal(Middle(removal));
    const QString x = QString::number(target.x());
    const QString y = QString::number(target.y());
    // Started, not waited for: the drop is delivered here while the pointer moves.
    QProcess pointer;
    pointer.start(u"xdotool"_s, {u"mousemove"_s,
                                 u"--window"_s,
                                 window,
                                 u"80"_s,
                                 u"60"_s,
                                 u"sleep"_s,
                                 u"0.3"_s,
                                 u"mousedown"_s,
                                 u"1"_s,
                                 u"sleep"_s,
                                 u"0.3"_s,
                                 u"mousemove"_s,
                                 x,
                                 y,
                                 u"sleep"_s,
                                 u"0.3"_s,
                                 u"mousemove"_s,
                                 QString::number(target.x() + 3),
                                 y,
                                 u"sleep"_s,
                                 u"0.3"_s,
                                 u"mouseup"_s,
                                 u"1"_s});
    QTRY_COMPARE_WITH_TIMEOUT(m_window->textOf(Box::Removal), "第一\r\n二\r\n", 30000);
    QVERIFY(Settled(removal));
    QTRY_COMPARE_WITH_TIMEOUT(pointer.state(), QProcess::NotRunning, 10000);
    dragSource.kill();
    dragSource.waitForFinished();
    QVERIFY(QFile::exists(first) && QFile::exists(second));
}

void FilesTest::menuHasQtsEntriesAndOpensAFileAtTheCaret()
{
    m_window->setText(Box::Source, "左右");
    const std::size_t between = "左"sv.size();
    source().setSelection(between, between);
    QStringList standard;
    {
        const std::unique_ptr<QMenu> qtsOwn(source().createStandardContextMenu());
        for (const QAction *action : qtsOwn->actions())
            standard.append(action->text());
    }

    QMenu *menu = OpenMenu(source());
    QVERIFY(menu);
    QStringList shown;
    for (const QAction *action : menu->actions())
        shown.append(action->text());
    QCOMPARE(shown.mid(0, standard.size()), standard);
    QCOMPARE(shown.mid(standard.size()), (QStringList{QString(), u"打开文件…"_s, u"重新以…编码读入"_s, u"另存为…"_s}));
    // No file went into the box yet.
    QVERIFY(!Entry(*menu, u"重新以…编码读入"_s)->isEnabled());

    Entry(*menu, u"打开文件…"_s)->trigger();
    menu->close();
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"打开文件"_s);
    QCOMPARE(Picked(*dialog, u"encoding"_s), u"自动检测"_s);
    Answer(*dialog, WriteFile(path(u"middle.txt"_s), Bytes("中")));
    QVERIFY(Settled(source()));
    QTRY_COMPARE(m_window->textOf(Box::Source), "左中右");
}

void FilesTest::saveWritesTheChosenForm_data()
{
    QTest::addColumn<QString>("encoding"); // as the dialog offers them; empty for the one it starts with
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QByteArray>("file"); // as the C library's iconv writes the text

    const std::string crLf = "第一行\r\n😀 a\xC2\xA0 b\r\n\r\nlast";
    const std::string lf = "第一行\n😀 a\xC2\xA0 b\n\nlast";
    const auto as = [](const std::string &text, Encoding encoding, bool marked = false) {
        return Bytes(std::string(marked ? MarkOf(encoding) : "") + IconvBytes(text, encoding));
    };
    QTest::addRow("the default: utf-8 without a mark, cr lf") << QString() << QString() << Bytes(crLf);
    QTest::addRow("utf-8, lf") << u"Unicode (UTF-8)"_s << u"LF（Linux、macOS）"_s << Bytes(lf);
    QTest::addRow("utf-8 with a mark") << u"Unicode (UTF-8)，带 BOM"_s << u"CR LF（Windows）"_s
                                       << as(crLf, Encoding::Utf8, true);
    QTest::addRow("utf-16 le with a mark, lf")
        << u"Unicode (UTF-16 LE)，带 BOM"_s << u"LF（Linux、macOS）"_s << as(lf, Encoding::Utf16LE, true);
    QTest::addRow("utf-32 be, cr lf") << u"Unicode (UTF-32 BE)"_s << u"CR LF（Windows）"_s
                                      << as(crLf, Encoding::Utf32BE);
    QTest::addRow("gb18030, cr lf") << u"简体中文 (GB18030)"_s << u"CR LF（Windows）"_s << as(crLf, Encoding::Gb18030);
}

// The box's own text, typed or pasted, written as the dialog's rows say.
void FilesTest::saveWritesTheChosenForm()
{
    QFETCH(QString, encoding);
    QFETCH(QString, lineBreak);
    QFETCH(QByteArray, file);
    m_window->setText(Box::Source, "第一行\r\n😀 a\xC2\xA0 b\r\n\r\nlast");
    QFileDialog *dialog = saveDialog(source());
    QVERIFY(dialog);
    if (encoding.isEmpty()) {
        QCOMPARE(Picked(*dialog, u"encoding"_s), u"Unicode (UTF-8)"_s);
        QCOMPARE(Picked(*dialog, u"lineBreak"_s), u"CR LF（Windows）"_s);
    } else {
        Pick(*dialog, u"encoding"_s, encoding);
        Pick(*dialog, u"lineBreak"_s, lineBreak);
    }
    const QString saved = path(u"saved %1.txt"_s.arg(QTest::currentDataTag()));
    Answer(*dialog, saved);
    QCOMPARE(ReadFile(saved).toHex(), file.toHex());
    QVERIFY(!source().findChild<QMessageBox *>());
}

void FilesTest::failedSaveLeavesTheOldFile()
{
    QDir(m_files.path()).mkdir(u"closed"_s);
    const QString folder = path(u"closed"_s);
    const QString old = WriteFile(folder + u"/old.txt"_s, Bytes("old\r\n"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    m_window->setText(Box::Source, "new\r\n");

    QFileDialog *dialog = saveDialog(source());
    QVERIFY(dialog);
    ConfirmReplacing(*dialog);
    Answer(*dialog, old);
    auto *message = WaitForChild<QMessageBox>(source());
    QVERIFY(message);
    QVERIFY2(message->text().contains(u"无法保存“"_s + old + u"”"_s), qPrintable(message->text()));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(ReadFile(old), Bytes("old\r\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"old.txt"_s});
}

void FilesTest::ctrlSInTheResultBoxSavesTheResult()
{
    m_window->setText(Box::Source, "甲\r\nb\r\n丙 c\r\nb\r\n\r\nlast");
    m_window->setText(Box::Removal, "b");
    m_window->clickStart();
    const std::string result = "甲\r\n丙 c\r\n\r\nlast";
    QTRY_COMPARE(m_window->textOf(Box::Result), result);

    EditBox &resultBox = m_window->box(Box::Result);
    QFileDialog *dialog = saveDialog(resultBox);
    QVERIFY(dialog);
    const QString saved = path(u"result.txt"_s);
    Answer(*dialog, saved);
    QCOMPARE(ReadFile(saved), QByteArray::fromStdString(result));
}

// Ctrl+S as soon as the file is dropped: the rest goes in first, its progress shown at once, and
// the dialog comes once the whole text is there to be saved. The key goes straight to the box:
// through the window, Ctrl and S would come with a turn of the event loop between them, in which
// the read's first turn may outlast the progress's second (under a sanitizer on a busy machine),
// and S would then go to the progress shown in front of the box, as a user's key would.
void FilesTest::ctrlSWhileAFileGoesInSavesTheWholeText()
{
    const QByteArray lines = ManyLines();
    Drop(source(), {WriteFile(path(u"going in.txt"_s), lines)}, Middle(source()));
    QVERIFY(source().isReadOnly());
    auto *progress = source().findChild<QProgressDialog *>();
    QVERIFY(progress);
    ShowWatch progressWatch(*progress);
    QTest::keyClick(&source(), Qt::Key_S, Qt::ControlModifier);
    const bool progressShown = progressWatch.shown();
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    const bool inserted = !source().isReadOnly();
    const QString saved = path(u"whole.txt"_s);
    Answer(*dialog, saved);
    QCOMPARE(ReadFile(saved).size(), lines.size());
    QVERIFY(ReadFile(saved) == lines);
    QVERIFY(inserted);
    QVERIFY(progressShown);
}

void FilesTest::ctrlOOpensAFileInTheFocusedBox_data()
{
    QTest::addColumn<int>("box");
    for (Box box : {Box::Source, Box::Removal, Box::Result})
        QTest::addRow("%s", qPrintable(BoxName(box))) << int(box);
}

void FilesTest::ctrlOOpensAFileInTheFocusedBox()
{
    QFETCH(int, box);
    for (Box each : {Box::Source, Box::Removal, Box::Result})
        m_window->setText(each, "左右");
    EditBox &focused = m_window->box(Box(box));
    // Between the two characters, three bytes each.
    focused.setSelection(3, 3);
    focused.setFocus();
    Key(m_window->window(), Qt::Key_O, Qt::ControlModifier);

    // The dialog of the menu's 打开文件…, the box's own; what it opens goes in at the caret.
    auto *dialog = WaitForChild<QFileDialog>(focused);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"打开文件"_s);
    Answer(*dialog, WriteFile(path(u"middle.txt"_s), Bytes("中")));
    QVERIFY(Settled(focused));
    for (Box each : {Box::Source, Box::Removal, Box::Result})
        QCOMPARE(m_window->textOf(each), each == Box(box) ? "左中右" : "左右");
}

QTEST_MAIN(FilesTest)
#include "tst_files.moc"
