#include "chineseinterface.h"
#include "plainwindow.h"
#include "testwindow.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
                               u"另存为…"_s};
    QCOMPARE(entries, expected);
}

void ChineseInterfaceTest::messageBoxButtonIsChinese()
{
    QMessageBox box(QMessageBox::Critical, u"Linesift"_s, u"消息"_s, QMessageBox::Ok);
    box.show();
    QCOMPARE(box.button(QMessageBox::Ok)->text(), u"确定"_s);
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
