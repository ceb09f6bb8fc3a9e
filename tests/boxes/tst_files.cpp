#include "numberedlines.h"
#include "plainwindow.h"
#include "platformkeys.h"
#include "testwindow.h"
#include "xclient.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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

QByteArray Bytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A drop as Qt delivers one from the platform: the drag enters the box, moves in it and drops
// there.
void Drop(EditBox &box, const QStringList &paths, QPoint at, const QString &text = {})
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    QVERIFY(drop.isAccepted());
    // A move would let the source delete the files.
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
}

QPoint PointOf(const EditBox &box, std::size_t offset)
{
    return box.characterRect(offset).topLeft() + QPoint(0, box.characterRect(offset).height() / 2);
}

// While files go in the box takes no input; once it does again they are in, or were refused.
bool Settled(const EditBox &box)
{
    return QTest::qWaitFor([&] { return !box.isReadOnly(); }, 60000);
}

template<typename Widget>
Widget *WaitForChild(const QObject &parent)
{
    Widget *found = nullptr;
    return QTest::qWaitFor(
               [&] { return (found = parent.findChild<Widget *>(QString(), Qt::FindDirectChildrenOnly)) != nullptr; },
               10000)
               ? found
               : nullptr;
}

// Answers a file dialog as a user would once it shows: a file type when one is given, the
// file's name typed into its name field, then its 打开 or 保存 button.
void Answer(QFileDialog &dialog, const QString &path, int fileType = -1)
{
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (fileType >= 0)
        dialog.selectNameFilter(dialog.nameFilters().at(fileType));
    auto *name = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
    QVERIFY(name);
    name->setText(path);
    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    for (QAbstractButton *button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->click();
    }
}

} // namespace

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

    void dropInsertsTheDecodedText_data();
    void dropInsertsTheDecodedText();
    void dropGoesInAtTheDropPointInOrderAsOneUndoStep();
    void cancelTakesBackWhatWentIn();
    void aRunStartedMeanwhileReadsTheWholeFile();
    void refusedFilesLeaveTheBoxAsItWas_data();
    void refusedFilesLeaveTheBoxAsItWas();

    void menuHasQtsEntriesAndOpensAFileAtTheCaret();
    void saveRoundTripsByteForByte_data();
    void saveRoundTripsByteForByte();
    void failedSaveLeavesTheOldFile();
    void ctrlSInTheResultBoxSavesTheResult();
    void ctrlOOpensAFileInTheFocusedBox_data();
    void ctrlOOpensAFileInTheFocusedBox();

    // Last, as the only test that starts other programs: under ThreadSanitizer, once QProcess
    // has started one, this process's next new thread (a run's worker, a file dialog's) stops it
    // ("starting new threads after multi-threaded fork").
    void realDragFromAnotherProgram();

private:
    EditBox &source() const { return m_window->box(Box::Source); }
    QString path(const QString &name) const { return m_files.filePath(name); }
    void sendCtrlS(EditBox &box) const;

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

void FilesTest::sendCtrlS(EditBox &box) const
{
    box.setFocus();
    Key(m_window->window(), Qt::Key_S, Qt::ControlModifier);
}

void FilesTest::dropInsertsTheDecodedText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text"); // as a run reads the box: UTF-8, CR LF breaks

    QTest::addRow("utf-8, lf") << Bytes("第一行\nline 2\n") << Bytes("第一行\r\nline 2\r\n");
    QTest::addRow("utf-8, cr lf") << Bytes("第一行\r\nline 2\r\n") << Bytes("第一行\r\nline 2\r\n");
    QTest::addRow("utf-8, no final break") << Bytes("a\r\nb") << Bytes("a\r\nb");
    QTest::addRow("utf-8 with mark") << Bytes("\xEF\xBB\xBF第一行\r\n") << Bytes("第一行\r\n");
    QTest::addRow("utf-8, a second mark is text") << Bytes("\xEF\xBB\xBF\xEF\xBB\xBFx") << Bytes("\xEF\xBB\xBFx");
    QTest::addRow("utf-16 le with mark, nul and emoji")
        << QByteArray::fromHex("fffe604f7d590d000a003dd800de00000a00") << Bytes("你好\r\n😀\0\r\n"sv);
    QTest::addRow("utf-16 be with mark, nul and emoji")
        << QByteArray::fromHex("feff4f60597d000d000ad83dde000000000a") << Bytes("你好\r\n😀\0\r\n"sv);
    QTest::addRow("gb18030, two and four bytes")
        << QByteArray::fromHex("c4e3bac30d0acac0bde79439fc36") << Bytes("你好\r\n世界😀");
    QTest::addRow("gbk, lf") << QByteArray::fromHex("b1b1bea90ac9cfbaa30a") << Bytes("北京\r\n上海\r\n");
    QTest::addRow("empty") << QByteArray() << QByteArray();
    // At the reader's block size: a break or a character split between two blocks.
    const QByteArray block(32767, 'x');
    QTest::addRow("cr lf between blocks") << block + "\r\ny" << block + "\r\ny";
    QTest::addRow("character between blocks") << block + "你\r\n" << block + "你\r\n";
}

void FilesTest::dropInsertsTheDecodedText()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    const QString name = WriteFile(path(u"dropped.txt"_s), file);
    Drop(source(), {name}, source().contentsRect().center());
    QVERIFY(Settled(source()));
    QCOMPARE(QByteArray::fromStdString(m_window->textOf(Box::Source)), text);
    QVERIFY(!source().findChild<QMessageBox *>());
}

void FilesTest::dropGoesInAtTheDropPointInOrderAsOneUndoStep()
{
    m_window->setText(Box::Source, "上\r\n下");
    const QString first = WriteFile(path(u"first.txt"_s), Bytes("甲\r\n"));
    const QString second = WriteFile(path(u"second.txt"_s), QByteArray::fromHex("d2d20d0a")); // 乙 in GBK
    // As file managers drag files: their addresses as text too, which is not what goes in.
    Drop(source(), {first, second}, PointOf(source(), std::string_view("上\r\n").size()),
         QUrl::fromLocalFile(first).toString());
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "上\r\n甲\r\n乙\r\n下");
    QVERIFY(QFile::exists(first) && QFile::exists(second));

    source().setFocus();
    Key(m_window->window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->textOf(Box::Source), "上\r\n下");
}

void FilesTest::cancelTakesBackWhatWentIn()
{
    m_window->setText(Box::Source, "前\r\n");
    const QString big = WriteFile(path(u"big.txt"_s), QByteArray::fromStdString(NumberedLines(400'000, "\r\n")));
    Drop(source(), {big}, source().contentsRect().center());
    QTRY_VERIFY(source().text().size() > 1000);
    auto *progress = source().findChild<QProgressDialog *>();
    QVERIFY(progress);
    auto *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), u"取消"_s);
    cancel->click();
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "前\r\n");
    QVERIFY(!source().canUndo());
    QVERIFY(!source().canRedo());
}

void FilesTest::aRunStartedMeanwhileReadsTheWholeFile()
{
    std::string lines = NumberedLines(50'000, "\r\n");
    lines.resize(lines.size() - 2); // a run keeps no break after the source's last line
    m_window->setText(Box::Removal, "none of them");
    Drop(source(), {WriteFile(path(u"lines.txt"_s), QByteArray::fromStdString(lines))},
         source().contentsRect().center());
    QVERIFY(source().isReadOnly());
    m_window->clickStart();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->textOf(Box::Result).size(), lines.size(), 60000);
    QCOMPARE(m_window->textOf(Box::Result), lines);
    QVERIFY(Settled(source()));
}

void FilesTest::refusedFilesLeaveTheBoxAsItWas_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("why");

    const QString good = WriteFile(path(u"good.txt"_s), Bytes("好\r\n"));
    const QString binary = WriteFile(path(u"binary.dat"_s), Bytes("ELF\0\1\2text\r\n"sv));
    QTest::addRow("binary") << QStringList{binary} << binary << u"二进制"_s;
    const QString invalid = WriteFile(path(u"invalid.txt"_s), Bytes("ok\r\n\x80\xFF\r\n"));
    QTest::addRow("undecodable") << QStringList{invalid} << invalid << u"无法识别"_s;
    const QString halfCharacter = WriteFile(path(u"half.txt"_s), Bytes("ok\xE4"));
    QTest::addRow("ends inside a character") << QStringList{halfCharacter} << halfCharacter << u"无法识别"_s;
    const QString oddUtf16 = WriteFile(path(u"odd.txt"_s), QByteArray::fromHex("fffe6100620063"));
    QTest::addRow("utf-16 of an odd length") << QStringList{oddUtf16} << oddUtf16 << u"无法识别"_s;
    QTest::addRow("directory") << QStringList{m_files.path()} << m_files.path() << u"文件夹"_s;
    const QString closed = WriteFile(path(u"closed.txt"_s), Bytes("secret\r\n"));
    QFile::setPermissions(closed, {});
    QTest::addRow("no read permission") << QStringList{closed} << closed << u"无法读取"_s;
    QTest::addRow("read fails") << QStringList{u"/proc/self/mem"_s} << u"/proc/self/mem"_s << u"读取时出错"_s;
    const QString fifo = path(u"fifo"_s);
    mkfifo(qPrintable(fifo), 0644);
    QTest::addRow("fifo") << QStringList{fifo} << fifo << u"不是普通文件"_s;
    const QString vanished = path(u"vanished.txt"_s);
    QTest::addRow("vanished") << QStringList{vanished} << vanished << u"不存在"_s;
    QTest::addRow("the second of two") << QStringList{good, binary} << binary << u"二进制"_s;
}

void FilesTest::refusedFilesLeaveTheBoxAsItWas()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, refused);
    QFETCH(QString, why);
    if (refused.endsWith(u"closed.txt"_s))
        QVERIFY2(!QFile(refused).open(QIODevice::ReadOnly), "the suite can still read a file without permission");

    m_window->setText(Box::Source, "不变\r\n");
    Drop(source(), paths, source().contentsRect().center());
    auto *message = WaitForChild<QMessageBox>(source());
    QVERIFY(message);
    QVERIFY2(message->text().contains(u"无法读入“"_s + refused + u"”"_s), qPrintable(message->text()));
    QVERIFY2(message->text().contains(why), qPrintable(message->text()));
    QVERIFY(Settled(source()));
    QCOMPARE(m_window->textOf(Box::Source), "不变\r\n");
    QVERIFY(!source().canUndo());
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
    const QPoint target = removal.mapToGlobal(removal.contentsRect().center());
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
    const std::size_t between = std::string_view("左").size();
    source().setSelection(between, between);
    QStringList standard;
    {
        const std::unique_ptr<QMenu> qtsOwn(source().createStandardContextMenu());
        for (const QAction *action : qtsOwn->actions())
            standard.append(action->text());
    }

    const QPoint at = source().contentsRect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, source().mapToGlobal(at));
    QApplication::sendEvent(&source(), &click);
    QMenu *menu = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
    QStringList shown;
    for (const QAction *action : menu->actions())
        shown.append(action->text());
    QCOMPARE(shown.mid(0, standard.size()), standard);
    QCOMPARE(shown.mid(standard.size()), (QStringList{QString(), u"打开文件…"_s, u"另存为…"_s}));

    menu->actions().at(shown.indexOf(u"打开文件…"_s))->trigger();
    menu->close();
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"打开文件"_s);
    Answer(*dialog, WriteFile(path(u"middle.txt"_s), Bytes("中")));
    QVERIFY(Settled(source()));
    QTRY_COMPARE(m_window->textOf(Box::Source), "左中右");
}

void FilesTest::saveRoundTripsByteForByte_data()
{
    QTest::addColumn<int>("fileType"); // as the dialog offers them; -1 for the one it starts with
    QTest::addColumn<QByteArray>("file");

    QTest::addRow("default: utf-8, cr lf") << -1 << Bytes("第一行\r\n😀 a\xC2\xA0 b\r\n\r\nlast");
    QTest::addRow("utf-8, cr lf") << 0 << Bytes("第一行\r\nend\r\n");
    QTest::addRow("utf-8, lf") << 1 << Bytes("第一行\n😀\n\nlast");
    QTest::addRow("gb18030, cr lf") << 2 << QByteArray::fromHex("c4e3bac30d0acac0bde79439fc360d0a");
    QTest::addRow("gb18030, lf") << 3 << QByteArray::fromHex("b1b1bea90ac9cfbaa3");
}

void FilesTest::saveRoundTripsByteForByte()
{
    QFETCH(int, fileType);
    QFETCH(QByteArray, file);
    Drop(source(), {WriteFile(path(u"original.txt"_s), file)}, source().contentsRect().center());
    QVERIFY(Settled(source()));

    sendCtrlS(source());
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"另存为"_s);
    QCOMPARE(dialog->nameFilters().size(), 4);
    const QString saved = path(u"saved %1.txt"_s.arg(QTest::currentDataTag()));
    Answer(*dialog, saved, fileType);
    QCOMPARE(ReadFile(saved), file);
    QVERIFY(!source().findChild<QMessageBox *>());
}

void FilesTest::failedSaveLeavesTheOldFile()
{
    QDir(m_files.path()).mkdir(u"closed"_s);
    const QString folder = path(u"closed"_s);
    const QString old = WriteFile(folder + u"/old.txt"_s, Bytes("old\r\n"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    m_window->setText(Box::Source, "new\r\n");

    sendCtrlS(source());
    auto *dialog = WaitForChild<QFileDialog>(source());
    QVERIFY(dialog);
    // The dialog asks whether to replace the old file; the answer is yes.
    QTimer answer;
    connect(&answer, &QTimer::timeout, dialog, [dialog] {
        if (auto *question = dialog->findChild<QMessageBox *>())
            question->button(QMessageBox::Yes)->click();
    });
    answer.start(10);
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
    sendCtrlS(resultBox);
    auto *dialog = WaitForChild<QFileDialog>(resultBox);
    QVERIFY(dialog);
    const QString saved = path(u"result.txt"_s);
    Answer(*dialog, saved);
    QCOMPARE(ReadFile(saved), QByteArray::fromStdString(result));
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
