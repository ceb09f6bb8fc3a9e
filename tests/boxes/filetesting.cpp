#include "filetesting.h"

#include "editbox.h"
#include "platformkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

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

void Drop(EditBox &box, const QStringList &paths, QPoint at, const QString &text)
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

QPoint Middle(const EditBox &box)
{
    return box.contentsRect().center();
}

bool Settled(const EditBox &box)
{
    return QTest::qWaitFor([&] { return !box.isReadOnly(); }, 60000);
}

void SendCtrlS(const MainWindow &window, EditBox &box)
{
    box.setFocus();
    Key(window, Qt::Key_S, Qt::ControlModifier);
}

QMenu *OpenMenu(EditBox &box)
{
    const QPoint at = Middle(box);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box.mapToGlobal(at));
    QApplication::sendEvent(&box, &click);
    QMenu *menu = nullptr;
    return QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; })
               ? menu
               : nullptr;
}

QAction *Entry(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void Answer(QFileDialog &dialog, const QString &path)
{
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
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

void ConfirmReplacing(QFileDialog &dialog)
{
    auto *answer = new QTimer(&dialog);
    QObject::connect(answer, &QTimer::timeout, &dialog, [&dialog] {
        if (auto *question = dialog.findChild<QMessageBox *>())
            question->button(QMessageBox::Yes)->click();
    });
    answer->start(10);
}

void Pick(QFileDialog &dialog, const QString &row, const QString &entry)
{
    auto *choice = dialog.findChild<QComboBox *>(row);
    QVERIFY(choice);
    const int index = choice->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    choice->setCurrentIndex(index);
}

QString Picked(const QFileDialog &dialog, const QString &row)
{
    const auto *choice = dialog.findChild<QComboBox *>(row);
    return choice ? choice->currentText() : QString();
}

QStringList Offered(const QDialog &question)
{
    QStringList labels;
    if (const auto *list = question.findChild<QListWidget *>()) {
        for (int row = 0; row < list->count(); ++row)
            labels.append(list->item(row)->text().section(u'\n', 0, 0));
    }
    return labels;
}

void AnswerQuestion(QDialog &question, const QString &label)
{
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    auto *list = question.findChild<QListWidget *>();
    QVERIFY(list);
    const auto *buttons = question.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    if (label.isEmpty()) {
        buttons->button(QDialogButtonBox::Cancel)->click();
        return;
    }
    const int row = int(Offered(question).indexOf(label));
    QVERIFY2(row >= 0, qPrintable(label));
    list->setCurrentRow(row);
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), u"确定"_s);
    buttons->button(QDialogButtonBox::Ok)->click();
}

QString LabelOf(Encoding encoding)
{
    return QString::fromUtf8(InfoOf(encoding).label);
}
