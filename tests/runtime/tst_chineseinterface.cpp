#include "chineseinterface.h"
#include "filedialogfolder.h"
#include "filedialogs.h"
#include "plainwindow.h"
#include "testwindow.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The texts of a menu's entries, separators left out.
QStringList EntryTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace

// Qt's own texts in the programs' windows, on a desktop whose language is English.
class ChineseInterfaceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boxMenuIsChinese();
    void messageBoxButtonIsChinese();
    void fileDialogListsInChinese();
};

void ChineseInterfaceTest::initTestCase()
{
    QCOMPARE(QLocale::system().language(), QLocale::C);
    UseChineseInterface();
}

// A right click as the platform delivers it, which opens the box's own menu.
void ChineseInterfaceTest::boxMenuIsChinese()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &box = window.box(Box::Source);
    window.setText(Box::Source, "text");
    box.selectAll();
    // The menu runs an event loop of its own; it is read and closed from there.
    QStringList entries;
    QTimer readMenu;
    QObject::connect(&readMenu, &QTimer::timeout, &readMenu, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            entries = EntryTexts(*menu);
            menu->close();
        }
    });
    readMenu.start(0);
    const QPoint inBox = box.mapTo(&window.window(), box.rect().center());
    QTest::mouseClick(window.window().windowHandle(), Qt::RightButton, {}, inBox);
    QTRY_VERIFY(!entries.isEmpty());
    const QStringList expected{u"撤消(&U)\tCtrl+Z"_s, u"重做(&R)\tCtrl+Shift+Z"_s,
                               u"剪切(&T)\tCtrl+X"_s, u"复制(&C)\tCtrl+C"_s,
                               u"粘贴(&P)\tCtrl+V"_s, u"删除"_s,
                               u"全选\tCtrl+A"_s,     u"打开文件…"_s,
                               u"重新以…编码读入"_s,  u"另存为…"_s};
    QCOMPARE(entries, expected);
}

void ChineseInterfaceTest::messageBoxButtonIsChinese()
{
    QMessageBox box(QMessageBox::Critical, u"Linesift"_s, u"消息"_s, QMessageBox::Ok);
    box.show();
    QCOMPARE(box.button(QMessageBox::Ok)->text(), u"确定"_s);
}

// The boxes' file dialog, as 打开文件… opens it: its type column from Qt's catalogue, its sizes and
// dates in the program's locale.
void ChineseInterfaceTest::fileDialogListsInChinese()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"folder"_s));
    QFile file(folder.filePath(u"twelve.txt"_s));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("twelve bytes") == 12);
    file.close();
    RememberFileFolder(file.fileName());

    TestWindow window(PlainWindowDefinition());
    ChooseFileToOpen(window.window(), [](const QString &, std::optional<Encoding>) {});
    auto *dialog = window.window().findChild<QFileDialog *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *files = dialog->findChild<QFileSystemModel *>();
    QVERIFY(files);
    // What the dialog's list of details shows, through whatever model stands between.
    const auto *details = dialog->findChild<QTreeView *>(u"treeView"_s);
    QVERIFY(details);
    const auto shown = [&](const QString &name, int column) {
        const QModelIndex index = files->index(folder.filePath(name)).siblingAtColumn(column);
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(details->model());
        return (proxy ? proxy->mapFromSource(index) : index).data().toString();
    };
    const QLocale chinese;
    QTRY_COMPARE(shown(u"folder"_s, 2), u"文件夹"_s);
    QCOMPARE(shown(u"folder"_s, 3),
             chinese.toString(QFileInfo(folder.filePath(u"folder"_s)).lastModified(), QLocale::ShortFormat));
    QCOMPARE(shown(u"twelve.txt"_s, 1), u"12 字节"_s);
    dialog->reject();
}

// The desktop's language is English before the application starts, as a user's might be.
int main(int argc, char **argv)
{
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    qputenv("LANGUAGE", "en");
    QApplication application(argc, argv);
    ChineseInterfaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chineseinterface.moc"
